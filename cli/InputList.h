// The inputs of one command: files as given, folders replaced by the input data files in them,
// and the names of each input's outputs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "engine/RunStatus.h"

namespace morvex {

// One input and where its outputs go ("-": standard output).
struct InputJob {
    std::string input;
    std::string report;
    std::string plot;
    std::string log;
    std::string stem;  // the outputs' common name without extension: DIR/NAME
};

struct InputListError {
    std::string message;
};

// Why `input` cannot be read as an input data file (missing, or not a regular file): the
// status and message of the legacy run; nullopt when it can.
struct InputRefusal {
    RunStatus status = RunStatus::InputMissing;
    std::string message;
};
std::optional<InputRefusal> inputRefusal(const std::string& input);

// Every *.dat file (any case) in `folder` and its subfolders but names.dat, sorted by path.
std::vector<std::string> inputFilesIn(const std::string& folder);

// The jobs of the command line's inputs, in the order given (a folder's files sorted). Output
// names come from the input's (its extension replaced), in --outdir when given. Fails for a
// folder holding no input data file, or two inputs whose outputs would share names.
std::vector<InputJob> listInputs(const CommandLine& line, InputListError& error);

}  // namespace morvex
