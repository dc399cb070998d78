// The check of an input data file as a command line shows it, the way compilers list their
// findings: for each, "PATH:LINE:COLUMN: error: MESSAGE" (or "warning:"), the line of the file,
// and a caret under the column; then one summary line. LF line ends.
//
//     tanks.dat:5:8: error: LINE 5 OF THE INPUT DATA FILE: THE CURVE NUMBER OF SOIL LAYER 1 IS NOT A VALID INTEGER: '115.0'
//     1 14,5 115.0 1 1.0
//            ^~~~~
//     tanks.dat:5:3: warning: '14,5' LOOKS LIKE A DECIMAL COMMA: ... [decimal-comma]
//     1 14,5 115.0 1 1.0
//       ^~~~
//     tanks.dat: 1 data error, 1 warning
#pragma once

#include <string>
#include <string_view>

#include "check/InputCheck.h"

namespace morvex {

// Findings in file order, a data error before a warning at the same place; those without a
// line come first, without a quote. A data error's message is the report's, followed by the
// offending text; a warning ends with its name in brackets. `text` is the file checked.
std::string formatCheck(std::string path, std::string_view text, const InputCheck& check);

// Text from an input (or a file name) as it may reach a terminal: every control byte (an
// escape sequence would otherwise act on the user's terminal) written as \xNN.
std::string printable(std::string_view text);

}  // namespace morvex
