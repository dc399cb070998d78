#include "differential/PointGrid.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace morvex {

namespace {

template <typename Coordinate>
std::vector<double> distinctSorted(std::span<const SettlementPoint> points, Coordinate coordinate) {
    std::vector<double> values;
    values.reserve(points.size());
    for (const SettlementPoint& point : points) values.push_back(coordinate(point));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

std::size_t indexOf(const std::vector<double>& sorted, double value) {
    return static_cast<std::size_t>(std::distance(sorted.begin(), std::lower_bound(sorted.begin(), sorted.end(), value)));
}

}  // namespace

std::optional<PointGrid> pointGrid(std::span<const SettlementPoint> points) {
    for (const SettlementPoint& point : points) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
    }
    PointGrid grid;
    grid.xs = distinctSorted(points, [](const SettlementPoint& p) { return static_cast<double>(p.x); });
    grid.ys = distinctSorted(points, [](const SettlementPoint& p) { return static_cast<double>(p.y); });
    const std::size_t nx = grid.xs.size();
    const std::size_t ny = grid.ys.size();
    if (nx < 2 || ny < 2 || nx * ny != points.size()) return std::nullopt;
    // With as many points as nodes, every node is taken once exactly when none is taken twice.
    std::vector<bool> taken(nx * ny, false);
    grid.nodes.assign(nx * ny, 0);
    for (std::size_t p = 0; p < points.size(); ++p) {
        const std::size_t node = indexOf(grid.ys, static_cast<double>(points[p].y)) * nx +
                                 indexOf(grid.xs, static_cast<double>(points[p].x));
        if (taken[node]) return std::nullopt;
        taken[node] = true;
        grid.nodes[node] = p;
    }
    return grid;
}

}  // namespace morvex
