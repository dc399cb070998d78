#include "export/PlanGeometry.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "model/RectangleGeometry.h"

namespace morvex {

void PlanExtent::include(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (empty) {
        xMin = xMax = x;
        yMin = yMax = y;
        empty = false;
        return;
    }
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
}

void PlanExtent::include(const PlanExtent& other) {
    if (other.empty) return;
    include(other.xMin, other.yMin);
    include(other.xMax, other.yMax);
}

std::array<PlanXY, 4> rectangleOutline(const LoadedArea& area) {
    // Turned as the stress computation turns the corners, in double.
    const std::array<CornerXY<double>, 4> c =
        rectangleCornersOf(double(area.x), double(area.y), double(area.xLength), double(area.yLength), double(area.slope));
    return {{{c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y}}};
}

std::array<PlanXY, 4> footprintOutline(const PileGroup& group) {
    const double hx = 0.5 * double(group.xLength);
    const double hy = 0.5 * double(group.yLength);
    const auto x = static_cast<double>(group.x);
    const auto y = static_cast<double>(group.y);
    return {{{x - hx, y - hy}, {x + hx, y - hy}, {x + hx, y + hy}, {x - hx, y + hy}}};
}

PlanExtent loadsExtent(const Problem& problem) {
    PlanExtent extent;
    for (const LoadedArea& area : problem.areas) {
        if (area.shape == kShapeCircle) {
            const double radius = 0.5 * std::fabs(double(area.xLength));
            const auto x = static_cast<double>(area.x);
            const auto y = static_cast<double>(area.y);
            extent.include(x - radius, y - radius);
            extent.include(x + radius, y + radius);
        } else {
            for (const PlanXY& corner : rectangleOutline(area)) extent.include(corner.x, corner.y);
        }
    }
    for (const PileGroup& group : problem.pileGroups) {
        for (const PlanXY& corner : footprintOutline(group)) extent.include(corner.x, corner.y);
    }
    return extent;
}

std::vector<SettlementPoint> gridPoints(std::span<const double> xs, std::span<const double> ys,
                                        std::int32_t startLayer) {
    std::vector<SettlementPoint> points;
    points.reserve(xs.size() * ys.size());
    std::int32_t number = 1;
    for (const double y : ys) {
        for (const double x : xs) points.push_back({number++, static_cast<float>(x), static_cast<float>(y), startLayer});
    }
    return points;
}

Problem gridOverLoads(const Problem& problem, std::uint32_t nx, std::uint32_t ny) {
    assert(nx >= 2 && ny >= 2);
    Problem grid = problem;
    grid.points.clear();
    const PlanExtent extent = loadsExtent(problem);
    if (extent.empty) return grid;
    // Room for the contours around the loads to close.
    const double margin = std::max(1.0, 0.2 * std::max(extent.xMax - extent.xMin, extent.yMax - extent.yMin));
    const double x0 = extent.xMin - margin;
    const double y0 = extent.yMin - margin;
    const double width = extent.xMax - extent.xMin + 2.0 * margin;
    const double height = extent.yMax - extent.yMin + 2.0 * margin;
    // Each a fraction of the whole width from the first, not a sum of steps, so that no error
    // accumulates and the last lies on the far side.
    std::vector<double> xs(nx);
    std::vector<double> ys(ny);
    for (std::uint32_t i = 0; i < nx; ++i) xs[i] = x0 + width * static_cast<double>(i) / static_cast<double>(nx - 1);
    for (std::uint32_t j = 0; j < ny; ++j) ys[j] = y0 + height * static_cast<double>(j) / static_cast<double>(ny - 1);
    grid.points = gridPoints(xs, ys, 1);
    return grid;
}

}  // namespace morvex
