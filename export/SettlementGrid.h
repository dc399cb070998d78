// Settlement points that form a full rectangular grid, their totals (or any value per point)
// as a field to contour.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "morvex/problem.hpp"

namespace morvex {

struct SettlementGrid {
    std::vector<double> xs;      // distinct, ascending; ft / m
    std::vector<double> ys;      // distinct, ascending
    std::vector<double> values;  // row by row: the value at (xs[i], ys[j]) is values[j * xs.size() + i]

    double value(std::size_t i, std::size_t j) const { return values[j * xs.size() + i]; }
};

// The totals of `points` as a grid when the points are every pair of at least two distinct
// xs and at least two distinct ys, each pair exactly once, in any order; otherwise nothing.
// Coordinates are compared exactly: a grid is made by its own program, not measured. Nothing
// either when `cancel` is set and becomes true on the way.
std::optional<SettlementGrid> settlementGrid(std::span<const SettlementPoint> points, std::span<const float> totals,
                                             const std::atomic<bool>* cancel = nullptr);
// The same of a value per point given in double.
std::optional<SettlementGrid> settlementGrid(std::span<const SettlementPoint> points, std::span<const double> values,
                                             const std::atomic<bool>* cancel = nullptr);

}  // namespace morvex
