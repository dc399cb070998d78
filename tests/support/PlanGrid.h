// A problem's loads with a grid of settlement points over their extent in place of its own
// points, as the command line's --grid analyses it for the plan view's contours.
#pragma once

#include <cstdint>

#include "morvex/problem.hpp"
#include "export/PlanGeometry.h"

namespace morvex::testing {

// nx x ny points (nx, ny >= 2) from corner to corner of the loads' extent, row by row from
// the south-west, numbered from 1, each starting at the first layer; no points without loads.
inline Problem gridOverLoads(const Problem& problem, int nx, int ny) {
    Problem grid = problem;
    grid.points.clear();
    const PlanExtent extent = loadsExtent(problem);
    if (extent.empty) return grid;
    std::int32_t number = 1;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const double x = extent.xMin + (extent.xMax - extent.xMin) * i / (nx - 1);
            const double y = extent.yMin + (extent.yMax - extent.yMin) * j / (ny - 1);
            grid.points.push_back({number++, static_cast<float>(x), static_cast<float>(y), 1});
        }
    }
    return grid;
}

}  // namespace morvex::testing
