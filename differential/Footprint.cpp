/*
 * Tests whether a plan point lies under a load by measuring its offset from the load's centre. A
 * circle is tested by distance against half of xLength. A rectangle is tested after the offset is
 * turned into its own axes. A pile group is tested along the plan axes. Every outline is widened
 * by a small slack from tolerance.
 */
#include "differential/Footprint.h"

#include <algorithm>
#include <cmath>

namespace morvex {

namespace {

// The slack grows with the load's distance from the origin and its size: a radius of 2 centred at
// (1000, 50) gives 1e-6 * (1000 + 2), about 0.001.
double tolerance(double centreX, double centreY, double size) {
    return 1e-6 * (std::max(std::fabs(centreX), std::fabs(centreY)) + size);
}

}  // namespace

bool underArea(const LoadedArea& area, double x, double y) {
    const auto cx = static_cast<double>(area.x);
    const auto cy = static_cast<double>(area.y);
    const double dx = x - cx;
    const double dy = y - cy;
    if (area.shape == kShapeCircle) {
        const double radius = 0.5 * std::fabs(static_cast<double>(area.xLength));
        const double reach = radius + tolerance(cx, cy, radius);
        return dx * dx + dy * dy <= reach * reach;
    }
    if (area.shape != kShapeRectangle) return false;
    // Into the rectangle's own axes: its xLength side at the angle whose tangent is the slope.
    const auto slope = static_cast<double>(area.slope);
    // A slope of 1 gives a root of √2, so cosine and sine are both about 0.707 and the xLength
    // side runs at 45 degrees.
    const double root = std::sqrt(slope * slope + 1.0);
    const double cosine = 1.0 / root;
    const double sine = slope / root;
    const double along = dx * cosine + dy * sine;
    const double across = -dx * sine + dy * cosine;
    const double halfX = 0.5 * std::fabs(static_cast<double>(area.xLength));
    const double halfY = 0.5 * std::fabs(static_cast<double>(area.yLength));
    const double slack = tolerance(cx, cy, std::max(halfX, halfY));
    return std::fabs(along) <= halfX + slack && std::fabs(across) <= halfY + slack;
}

bool underPileGroup(const PileGroup& group, double x, double y) {
    const auto cx = static_cast<double>(group.x);
    const auto cy = static_cast<double>(group.y);
    const double halfX = 0.5 * std::fabs(static_cast<double>(group.xLength));
    const double halfY = 0.5 * std::fabs(static_cast<double>(group.yLength));
    const double slack = tolerance(cx, cy, std::max(halfX, halfY));
    return std::fabs(x - cx) <= halfX + slack && std::fabs(y - cy) <= halfY + slack;
}

}  // namespace morvex
