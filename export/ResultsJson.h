// The problem and its results as one JSON document, for programs: the problem in the JSON
// problem format, then the units, the soil profile, every point's total and sublayer rows,
// and the warnings or data errors. Floats are written with the fewest digits that read back
// to the same float (an infinity or NaN as null); LF line ends, 2-space indentation.
#pragma once

#include <string>

#include "differential/DifferentialSettlement.h"
#include "morvex/problem.hpp"
#include "morvex/results.hpp"

namespace morvex {

// {"problem": <the JSON problem format>, "results": {units, computed, cancelled, profile,
// points (number, x, y, startLayer, total, sublayers from the point's first one down),
// warnings, errors}}; with a time analysis also the times, each point's settlement and degree
// at them, its t50 and t90 (null when never reached) and, when kept, each sublayer's pore
// pressures. docs/outputs.md lists every item.
std::string resultsJson(const Problem& problem, const Results& results);

// The same with, when `differential` is given, a `differential` item in the results: the
// limits, the grid's pairs of neighbours and their distortions, the sections' samples and
// pairs, and every load's rigid fit (docs/outputs.md).
std::string resultsJson(const Problem& problem, const Results& results, const DifferentialSettlement* differential);

}  // namespace morvex
