// morvex for C++: the problem as plain data, read from the input data file or from JSON,
// analysed in process on every core, the results as arrays.
//
//     morvex::ProblemRead read = morvex::readLegacyProblem("warehouse.dat");
//     if (!read.ok()) { /* read.errors: line, field and message of each data error */ }
//     morvex::Results results = morvex::analyse(read.problem);  // on every core
//     float largest = *std::max_element(results.totalSettlements().begin(), results.totalSettlements().end());
//
// Units follow the problem's unit system: U.S. (feet, ksf, lb/ft3, kips; settlements in
// inches) or S.I. (metres, kPa, kN/m3, kN; settlements in millimetres). Depths are measured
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
#include "morvex/lint.hpp"
#include "morvex/problem.hpp"
#include "morvex/problem_io.hpp"
#include "morvex/results.hpp"
#include "morvex/soil_profile.hpp"
#include "morvex/visibility.hpp"

namespace morvex {

// The library's version, "1.0.0".
MORVEX_CXX_API std::string_view version();

}  // namespace morvex
