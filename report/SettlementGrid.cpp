/*
 * Turns scattered settlement points into a rectangular grid. The distinct sorted x and y
 * coordinates become the axes, and each point's total goes to its node, stored row by row with y
 * as the row. It returns nothing if a coordinate is not finite, if either axis has fewer than two
 * values, or if the points do not fill every node exactly once.
 */
#include "report/SettlementGrid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

namespace morvex {

namespace {

std::vector<double> distinctSorted(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

std::size_t indexOf(const std::vector<double>& sorted, double value) {
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), value);
    return static_cast<std::size_t>(std::distance(sorted.begin(), at));
}

}  // namespace

std::optional<SettlementGrid> settlementGrid(std::span<const SettlementPoint> points, std::span<const float> totals) {
    assert(points.size() == totals.size());
    std::vector<double> xs;
    std::vector<double> ys;
    for (const SettlementPoint& point : points) {
        // A coordinate that is no number has no place in any grid.
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
        xs.push_back(static_cast<double>(point.x));
        ys.push_back(static_cast<double>(point.y));
    }
    SettlementGrid grid{distinctSorted(std::move(xs)), distinctSorted(std::move(ys)), {}};
    const std::size_t nx = grid.xs.size();
    const std::size_t ny = grid.ys.size();
    // E.g. xs {0, 1, 2} and ys {0, 5} need exactly 6 points; if one of them had x = 3 instead, nx
    // = 4 and 8 ≠ 6 rejects the set.
    if (nx < 2 || ny < 2 || nx * ny != points.size()) return std::nullopt;

    // With as many points as nodes, every node is taken once exactly when none is taken twice.
    std::vector<bool> taken(nx * ny, false);
    grid.values.assign(nx * ny, 0.0);
    for (std::size_t p = 0; p < points.size(); ++p) {
        // Row-major index: on those axes, point (2, 5) lands at 1 × 3 + 2 = 5.
        const std::size_t node = indexOf(grid.ys, static_cast<double>(points[p].y)) * nx +
                                 indexOf(grid.xs, static_cast<double>(points[p].x));
        if (taken[node]) return std::nullopt;
        taken[node] = true;
        grid.values[node] = static_cast<double>(totals[p]);
    }
    return grid;
}

}  // namespace morvex
