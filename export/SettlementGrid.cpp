/*
 * Turns points that pointGrid recognises as a full grid into a SettlementGrid: the grid's xs and
 * ys plus one value per node, for float totals and double values alike.
 */
#include "export/SettlementGrid.h"

#include <cassert>
#include <utility>

#include "differential/PointGrid.h"

namespace morvex {

namespace {

template <typename Value>
std::optional<SettlementGrid> gridOf(std::span<const SettlementPoint> points, std::span<const Value> values,
                                     const std::atomic<bool>* cancel) {
    assert(points.size() == values.size());
    // The grid's nodes as the differential settlement finds its neighbours, then each one's value.
    std::optional<PointGrid> nodes = pointGrid(points, cancel);
    if (!nodes) return std::nullopt;
    // xs and ys are moved out, while the node list, left intact, picks each node's value by the
    // index of the point at that node. Float totals widen to double exactly.
    SettlementGrid grid{std::move(nodes->xs), std::move(nodes->ys), {}};
    grid.values.reserve(nodes->nodes.size());
    for (const std::size_t p : nodes->nodes) grid.values.push_back(static_cast<double>(values[p]));
    return grid;
}

}  // namespace

std::optional<SettlementGrid> settlementGrid(std::span<const SettlementPoint> points, std::span<const float> totals,
                                             const std::atomic<bool>* cancel) {
    return gridOf(points, totals, cancel);
}

std::optional<SettlementGrid> settlementGrid(std::span<const SettlementPoint> points, std::span<const double> values,
                                             const std::atomic<bool>* cancel) {
    return gridOf(points, values, cancel);
}

}  // namespace morvex
