// Which points to analyse for the plan view's contours: a grid over the loads whose cells are
// split, quadtree fashion, near the loads' rims and corners (where the settlement changes
// fast) and over the loads themselves, so that a tank's contours come out round. The plan is
// made before any analysis: the caller analyses its points (one more analysis, as for --grid)
// and gives their values back to make the triangles the contours are traced on.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "export/ContourMesh.h"
#include "export/PlanGeometry.h"
#include "morvex/problem.hpp"

namespace morvex {

// Cells are split at most this many times: a cell of the grid holds at most 16 x 16 cells.
inline constexpr int kMaxRefinement = 4;

struct RefinedGrid {
    std::uint32_t columns = 0;  // the grid before refinement: columns x rows points
    std::uint32_t rows = 0;
    PlanExtent extent;          // where it lies (contourGridExtent)
    // The points to analyse, row by row from the south-west (x fastest), numbered from 1, each
    // starting at the first layer.
    std::vector<SettlementPoint> points;
    // Per cell of the grid (row by row), whether it was split; the cells it was split into that
    // were not split further, each as (splits << 56 | i << 28 | j) with i and j counted in cells
    // of its size from the south-west, ascending. What contourMesh triangulates.
    std::vector<std::uint8_t> split;
    std::vector<std::uint64_t> finerCells;
};

// The refined grid over the problem's loads, starting from `columns` x `rows` points (>= 2
// each) evenly from corner to corner of contourGridExtent. A cell is split while it is larger
// than a 32nd of a load's smaller width (a circle's diameter) and its centre lies within a
// cell's diagonal of that load's rim, or larger than a 16th of it and on the load; neighbouring
// cells then differ by at most one split. No points without loads.
RefinedGrid refinedGridOverLoads(const Problem& problem, std::uint32_t columns, std::uint32_t rows);

// The problem with the refined grid's points in place of its own: the analysis to contour.
Problem withRefinedGrid(const Problem& problem, const RefinedGrid& grid);

// The triangles the contours are traced on, with the analysed values (one per point of the
// grid, in its order): each cell a fan from its centre (whose value is the mean of its four
// corners, not analysed) to its corners and to the middles of its sides where a finer cell put
// a point. Made after the analysis, so that a grid too large to analyse costs no triangles.
ContourMesh contourMesh(const RefinedGrid& grid, std::span<const float> values);

}  // namespace morvex
