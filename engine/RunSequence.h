// The legacy run as one front end of the analysis: the run manifest, the file set and its
// opening rule, the reader of the input data file with its console echo, the analysis, and
// the renderers of the report, the plot output file and the run log, in the run's order.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/RunManifest.h"
#include "analysis/Analysis.h"
#include "engine/RunStatus.h"
#include "input/ProblemReader.h"
#include "morvex/problem.hpp"
#include "morvex/results.hpp"
#include "textio/RecordSink.h"

namespace morvex {

enum class ManifestSource : std::uint8_t {
    NamesFile,  // read names.dat from the current directory (the library's way)
    Given,      // use the manifest as the caller filled it (the command-line host's way)
};

// What the legacy run keeps from one run to the next: the manifest as last read, and the
// bottom-depth table that the console echo of the layers shows whole (deeper entries keep
// what an earlier run read there). Nothing else of a run outlives it.
struct LegacyState {
    RunManifest manifest;
    std::array<float, kMaxLayers + 1> depthTable{};
};

// An output file the run could not write whole: its name in the manifest, and the errno of
// the first failure (a full disk: ENOSPC).
struct OutputFault {
    std::string path;
    int error = 0;
};

// What a legacy run did: its status and message, the outputs it could not write whole, and the
// problem and results it got to.
struct LegacyRunOutcome {
    RunStatus status = RunStatus::Done;
    std::string message;  // for a status other than 0: what went wrong, in one line
    std::vector<OutputFault> outputFaults;  // the outputs not written whole (status 28)
    Problem problem;      // the problem as read (as far as it was read)
    Results results;      // the computed results, when the run got that far
};

// The status the legacy run ends with for a data error of this kind (InternalFailure for a
// warning, which ends no run).
RunStatus runStatusOf(DiagnosticKind kind);

// Where a front end has the report, plot file and run log really written, when not under the
// manifest's names (which the report still prints and the same-file rule still compares): the
// command line writes to temporary names and renames them once the run is complete.
struct WriteTargets {
    std::string outputPath;
    std::string plotPath;
    std::string logPath;
};

// Runs the whole sequence. Every file it opens is closed before it returns; it throws
// only on failures it cannot describe (memory), which the entry point catches.
// `options` decides how the points are computed (threads, vector width), never a byte of
// the outputs.
LegacyRunOutcome runLegacyAnalysis(LegacyState& state, RecordSink& console, ManifestSource source,
                            const Options& options = {}, const WriteTargets* targets = nullptr);

}  // namespace morvex
