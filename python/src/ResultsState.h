// A Results' pickled state: its layout's version, then everything it holds (the soil profile,
// the points, the outcome, the unit system, every row, the output times, the errors and the
// warnings), the rows as float32 arrays, so that a worker's results come back bit for bit.
#pragma once

#include <pybind11/pybind11.h>

#include "morvex/results.hpp"

namespace morvex {

pybind11::tuple resultsState(const Results& results);
// Raises ValueError for a state that is not a Results' (or of another version).
Results resultsFromState(const pybind11::tuple& state);

}  // namespace morvex
