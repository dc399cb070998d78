// Settlement points from what a Python script has at hand: SettlementPoint records, (x, y,
// start_layer) sequences, or an (n, 3) array. Points given by coordinates are numbered 1..n.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "morvex/problem.hpp"

namespace morvex {

// Raises TypeError or ValueError (with the offending row) for anything else. Needs the GIL.
std::vector<SettlementPoint> pointsFrom(const pybind11::handle& points);

// One point to be put at `row` (0-based) of a list: a SettlementPoint (a copy), or an (x, y,
// start_layer) sequence numbered row + 1. Needs the GIL.
SettlementPoint pointFromItem(const pybind11::handle& item, std::size_t row);

// A starting layer given as a float (a column of a float array) must be a whole number:
// ValueError naming point `row` + 1 otherwise.
std::int32_t startLayerFrom(double value, std::size_t row);

}  // namespace morvex
