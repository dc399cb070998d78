// `morvex study`: studies of uncertain soil items run on Dask, which is Python's; the command
// hands its arguments to the Python package's study module, on the interpreter the package
// was built for.
#pragma once

#include <string>
#include <vector>

namespace morvex {

// Where the Python package is: the interpreter, and the folders that may hold the package
// `morvex` (the build tree's, then the installed one's), tried in order.
struct StudyHost {
    std::string interpreter;
    std::vector<std::string> packageFolders;
};

// The first of the host's folders that holds the package's study module; empty when none does.
std::string studyPackageFolder(const StudyHost& host);

// Replaces this process with `INTERPRETER -m morvex.study ARGUMENTS...`, the package's folder
// first on PYTHONPATH. Returns only when that cannot be done: the exit status, with the
// reason printed on standard error.
int runStudyCommand(const std::vector<std::string>& arguments, const StudyHost& host);

}  // namespace morvex
