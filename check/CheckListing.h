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
#include "soil/SoilParameters.h"

namespace morvex {

// Findings in file order, a data error before a warning at the same place; those without a
// line come first, without a quote. A data error's message is the report's, followed by the
// offending text; a warning ends with its name in brackets. `text` is the file checked.
std::string formatCheck(std::string path, std::string_view text, const InputCheck& check);

// What a problem's soil parameters and water table become, for the check of a JSON problem:
// each layer the engine takes (its depths, the unit weight it computes with, buoyant below the
// water table, and its curve; the parts of a layer with a curve a sublayer on one line) and
// each curve made, one line each. Empty for a problem that needs no conversion. `given` is the
// problem as read, `engine` its conversion. LF line ends.
//
//     site.json: the soil as the engine takes it (water 9.81 kN/m3 below the water table at 2 m):
//       layer 1 from 0 to 2 m: 19 kN/m3, curve 1
//       layer 1 from 2 to 3 m: 9.19 kN/m3 buoyant, curve 1
//       layer 2 from 3 to 5 m: 8.19 kN/m3 buoyant, curves 2 to 5, one a sublayer
//       curve 2: LAYER 2 SUBLAYER 7: SIGMA'V0 49.24, SIGMA'P 90: strain -0.02105, 0, 0.005515, 0.1186 at 4.924, 49.24, 90, 468.5 kPa
std::string formatEngineProblem(const std::string& path, const Problem& given, const EngineProblem& engine);

// Text from an input (or a file name) as it may reach a terminal: every control byte (an
// escape sequence would otherwise act on the user's terminal) written as \xNN.
std::string printable(std::string_view text);

}  // namespace morvex
