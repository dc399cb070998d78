// The results as CSV tables for spreadsheets and scripts: one of the points and their totals,
// one of every point's sublayers. A header row names each column with its unit in brackets;
// numbers are written with the fewest digits that read back to the same float, so a value
// read from the file is the computed value bit for bit. Records end with LF.
#pragma once

#include <string>

#include "morvex/problem.hpp"
#include "morvex/results.hpp"

namespace morvex {

// point, x, y, start layer, total settlement, unit (of the settlement): one row per point
// computed, in input order; only the header when nothing was computed. With a time analysis,
// t50 and t90 (days; inf when never reached) come before the unit.
std::string pointsCsv(const Problem& problem, const Results& results);

// point, sublayer (from 1 at the top), top, bottom, mid depth, overburden at the midpoint,
// stress increase (the sublayer's average), initial strain, final strain (fractions) and
// settlement: per point, its sublayers from its starting layer's first one down.
std::string sublayersCsv(const Problem& problem, const Results& results);

// point, x, y, time (days), settlement (primary and secondary) and degree of primary
// consolidation (a fraction): per point in input order, a row for each output time. Only the
// header for results without times.
std::string timeCsv(const Problem& problem, const Results& results);

}  // namespace morvex
