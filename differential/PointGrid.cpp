#include "differential/PointGrid.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace morvex {

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;

bool stopped(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }

void sortDistinct(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// The distinct values of `count` coordinates, ascending, made block by block: a grid repeats
// its few coordinates, so every sort stays small, and a cancellation is seen between blocks.
template <typename Coordinate>
std::optional<std::vector<double>> distinctSorted(std::size_t count, Coordinate coordinate,
                                                  const std::atomic<bool>* cancel) {
    std::vector<double> distinct;
    std::vector<double> block;
    for (std::size_t start = 0; start < count; start += kBlock) {
        if (stopped(cancel)) return std::nullopt;
        block.clear();
        for (std::size_t p = start; p < std::min(count, start + kBlock); ++p) block.push_back(coordinate(p));
        sortDistinct(block);
        distinct.insert(distinct.end(), block.begin(), block.end());
        if (distinct.size() > 4 * kBlock) sortDistinct(distinct);
    }
    sortDistinct(distinct);
    return distinct;
}

std::size_t indexOf(const std::vector<double>& sorted, double value) {
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), value);
    return static_cast<std::size_t>(std::distance(sorted.begin(), at));
}

}  // namespace

std::optional<PointGrid> pointGrid(std::span<const SettlementPoint> points, const std::atomic<bool>* cancel) {
    // A coordinate that is no number has no place in any grid.
    for (const SettlementPoint& point : points) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
    }
    std::optional<std::vector<double>> xs =
        distinctSorted(points.size(), [&](std::size_t p) { return static_cast<double>(points[p].x); }, cancel);
    if (!xs) return std::nullopt;
    std::optional<std::vector<double>> ys =
        distinctSorted(points.size(), [&](std::size_t p) { return static_cast<double>(points[p].y); }, cancel);
    if (!ys) return std::nullopt;
    PointGrid grid{std::move(*xs), std::move(*ys), {}};
    const std::size_t nx = grid.xs.size();
    const std::size_t ny = grid.ys.size();
    if (nx < 2 || ny < 2 || nx * ny != points.size()) return std::nullopt;
    // With as many points as nodes, every node is taken once exactly when none is taken twice.
    std::vector<bool> taken(nx * ny, false);
    grid.nodes.assign(nx * ny, 0);
    for (std::size_t p = 0; p < points.size(); ++p) {
        if (p % kBlock == 0 && stopped(cancel)) return std::nullopt;
        const std::size_t node = indexOf(grid.ys, static_cast<double>(points[p].y)) * nx +
                                 indexOf(grid.xs, static_cast<double>(points[p].x));
        if (taken[node]) return std::nullopt;
        taken[node] = true;
        grid.nodes[node] = p;
    }
    return grid;
}

}  // namespace morvex
