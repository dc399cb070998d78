// Settlement points that stand on a full rectangular grid, as the grid's nodes: which point is
// at each node, so that the neighbours of a point along x and along y can be found.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "morvex/problem.hpp"

namespace morvex {

struct PointGrid {
    std::vector<double> xs;          // distinct, ascending; ft / m
    std::vector<double> ys;          // distinct, ascending
    std::vector<std::size_t> nodes;  // row by row: the point at (xs[i], ys[j]) is nodes[j * xs.size() + i]

    std::size_t point(std::size_t i, std::size_t j) const { return nodes[j * xs.size() + i]; }
};

// The points as a grid when they are every pair of at least two distinct xs and at least two
// distinct ys, each pair exactly once, in any order (the plan view's contour grids are found so
// too); otherwise nothing. Coordinates are compared exactly: a grid is made by a program, not
// measured, and a point that is no finite number belongs to no grid. Nothing either when
// `cancel` is set and becomes true on the way.
std::optional<PointGrid> pointGrid(std::span<const SettlementPoint> points,
                                   const std::atomic<bool>* cancel = nullptr);

}  // namespace morvex
