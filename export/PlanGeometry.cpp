#include "export/PlanGeometry.h"

#include <algorithm>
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

}  // namespace morvex
