// The inputs of one command: files as given, folders replaced by the input data files in them,
// and the names of each input's outputs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "engine/RunStatus.h"

namespace morvex {

// Why `input` cannot be read as an input data file (missing, or not a regular file): the
// status and message of the legacy run; nullopt when it can.
struct InputRefusal {
    RunStatus status = RunStatus::InputMissing;
    std::string message;
};
std::optional<InputRefusal> inputRefusal(const std::string& input);

// One input and where its outputs go ("-": standard output).
struct InputJob {
    std::string input;
    std::string report;
    std::string plot;
    std::string log;
    std::string stem;  // the outputs' common name without extension: DIR/NAME
    bool jsonProblem = false;  // a JSON problem (named *.json), not an input data file
    // Set for a folder inside a folder input that could not be read: `input` names it, and
    // the job fails with this without running.
    std::optional<InputRefusal> unreadable;
};

struct InputListError {
    std::string message;
};

// The input data files found in a folder tree, and the folders in it that could not be read
// (with the system's reason), each sorted by path.
struct UnreadableFolder {
    std::string folder;
    std::string reason;
};
struct FolderInputs {
    std::vector<std::string> files;
    std::vector<UnreadableFolder> unreadable;
};

// Every *.dat file (any case) in `folder` and its subfolders but names.dat. Links to folders
// are not followed.
FolderInputs inputFilesIn(const std::string& folder);

// The jobs of the command line's inputs, in the order given (a folder's files sorted: input
// data files only; JSON problems are named one by one). Output
// names come from the input's (its extension replaced), in --outdir when given. Fails for a
// folder holding no input data file, or two inputs whose outputs would share names. Folders
// that could not be read come last, as jobs that fail.
std::vector<InputJob> listInputs(const CommandLine& line, InputListError& error);

}  // namespace morvex
