// The `run` command: every input data file through the legacy run sequence, every JSON problem
// through the analysis and the same renderers (inputs in parallel, each with its own state),
// outputs under temporary names until complete, and what each run gave.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/InputList.h"
#include "cli/OutputCommit.h"
#include "cli/ProgressBar.h"
#include "engine/RunStatus.h"

namespace morvex {

struct InputOutcome {
    std::string input;
    RunStatus status = RunStatus::Done;
    std::string message;          // for a status other than 0
    std::size_t points = 0;
    std::optional<std::size_t> largest;  // index of the point of the largest finite total
    float largestTotal = 0.0f;
    std::int32_t largestPoint = 0;       // its number
    std::string unit;                    // "in" or "mm"
    std::size_t warnings = 0;
    std::vector<std::string> written;    // final names of the outputs written
    std::vector<OutputFailure> unwritten;  // outputs not written whole, an earlier file kept
    std::string echo;                    // the console echo, when asked for
    bool interrupted = false;
    bool jsonProblem = false;            // the input is a JSON problem: its messages name their items
    std::vector<std::string> moreErrors;  // a JSON problem's data errors after the first (in `message`)
};

// Why `name` cannot take an output: a device, FIFO, socket, symbolic link or folder stands
// there (left as it is); nullopt for a regular file or nothing.
std::optional<std::string> notAFileToWrite(const std::string& name);

// Runs the jobs on up to `line.threads` threads in all (0: one per core): several inputs at
// once, the threads shared among them. Outcomes in the jobs' order. `stop` cancels the runs
// still going; their outputs are discarded.
std::vector<InputOutcome> runInputs(const std::vector<InputJob>& jobs, const CommandLine& line, ProgressBar& progress,
                                    const std::atomic<bool>& stop);

}  // namespace morvex
