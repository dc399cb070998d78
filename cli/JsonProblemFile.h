// JSON problem files on the command line: which inputs are JSON problems, and how their data
// errors are listed, each with the JSON pointer of its item.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "morvex/diagnostic.hpp"
#include "morvex/problem_io.hpp"

namespace morvex {

// An input named *.json (any case) is a JSON problem (docs/problem-json.md); every other file
// is an input data file, so the run of an input data file never depends on its content.
bool isJsonProblemName(const std::string& path);

// Whether a file's text opens as a JSON document does (a brace after any blanks and byte order
// mark): said to the user of an input data file that fails to read, never used to choose.
bool looksLikeJson(std::string_view text);

// One data error of a JSON problem in a line: the item's JSON pointer, then the error as the
// report words it (once: a rule of the format already names its item first).
std::string jsonErrorLine(const Diagnostic& error);

// The lint of a JSON problem read whole (morvex/lint.hpp): none when the document could not be
// read as a problem (not JSON, or a rule of the format broken), whose items are then unknown.
std::vector<Diagnostic> lintJsonProblem(const ProblemRead& read);

// `morvex check` of a JSON problem: "PATH: error: LINE" for each data error, then
// "PATH: warning: POINTER: MESSAGE [name]" for each warning (its lint's and its soil
// parameters'), `details` as given, then the closing line of every check, "PATH: 2 data
// errors, 1 warning". LF line ends; control bytes shown as \xNN.
std::string formatJsonCheck(const std::string& path, const std::vector<Diagnostic>& errors,
                            const std::vector<Diagnostic>& warnings = {}, const std::string& details = {});

}  // namespace morvex
