// morvex for C++: the problem as plain data, read from the input data file or from JSON,
// analysed in process on every core, the results as arrays.
//
//     morvex::ProblemRead read = morvex::readLegacyProblem("warehouse.dat");
//     if (!read.ok()) { /* read.errors: line, field and message of each data error */ }
//     morvex::Results results = morvex::analyse(read.problem);  // on every core
//     float largest = *std::max_element(results.totalSettlements().begin(), results.totalSettlements().end());
//
// Units follow the problem's unit system: U.S. (feet, ksf, lb/ft3, kips; settlements in
// inches) or S.I. (metres, kPa, kg/m3, kN; settlements in millimetres). Depths are measured
// down from the ground surface; x and y are plan coordinates.
//
// Thread safety: every function here is reentrant; distinct problems and results may be used
// on any threads at once, and one problem may be analysed by many threads at once.
// On Windows the C++ interface is in the static library; the DLLs export the C interface
// (morvex/morvex_api.h) and the legacy entry (morvex/morvex.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "morvex/analysis.hpp"
#include "morvex/diagnostic.hpp"
#include "morvex/instruction_set.hpp"
#include "morvex/problem.hpp"
#include "morvex/results.hpp"
#include "morvex/soil_profile.hpp"
#include "morvex/visibility.hpp"

namespace morvex {

// A problem read from a file, and what was wrong with it. When `errors` is not empty the
// problem holds what was read before the first error and should not be analysed.
struct ProblemRead {
    Problem problem;
    std::vector<Diagnostic> errors;  // each with the line, the item and a one-line message

    bool ok() const { return errors.empty(); }
};

// The input data file of the legacy run (title, unit system, layers, curves, points, loaded
// areas, pile groups), with its data errors and capacities (100 layers, 50 curves of up to
// 48 points, 250 points, 256 loaded areas and pile groups), then the checks of the whole
// problem (curve and layer references, table strains and pressures). Writes nothing; a file
// that cannot be read is an error too.
MORVEX_CXX_API ProblemRead readLegacyProblem(const std::filesystem::path& path);
// The same from the file's text.
MORVEX_CXX_API ProblemRead readLegacyProblemText(std::string_view text);

// The JSON problem format (docs/problem-json.md): no capacities; errors name the JSON
// pointer of the item and, for syntax errors, the line.
MORVEX_CXX_API ProblemRead readProblemJson(std::string_view json);
MORVEX_CXX_API ProblemRead readProblemJsonFile(const std::filesystem::path& path);
// The problem as a JSON document (LF line ends, 2-space indentation); every float is written
// with the fewest digits that read back to the same value, so reading it back gives the
// same problem bit for bit.
MORVEX_CXX_API std::string writeProblemJson(const Problem& problem);

// The library's version, "1.0.0".
MORVEX_CXX_API std::string_view version();

}  // namespace morvex
