/*
 * Turns the problem's loaded areas and pile groups into plan shapes and grids. rectangleOutline
 * and footprintOutline give a shape's corners. loadsExtent and loadOutlines gather these shapes,
 * circles included, over the whole problem. contourGridExtent widens that extent, and
 * gridOverLoads lays gridPoints evenly over the result. PlanExtent grows a bounding box one point
 * at a time and leaves out non-finite points, so each extent here is built from corners, not from
 * sizes.
 */
#include "export/PlanGeometry.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "model/RectangleGeometry.h"

namespace morvex {

void PlanExtent::include(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    // The first finite point sets all four bounds; comparing it with the default zeros would pull
    // the box out to the origin.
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
    // Two opposite corners are enough: every point of other lies between them, so including both
    // makes this box cover all of other.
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
    // No slope is applied, unlike rectangleOutline: a footprint's sides follow the axes.
    return {{{x - hx, y - hy}, {x + hx, y - hy}, {x + hx, y + hy}, {x - hx, y + hy}}};
}

PlanExtent loadsExtent(const Problem& problem) {
    PlanExtent extent;
    for (const LoadedArea& area : problem.areas) {
        if (area.shape == kShapeCircle) {
            // A circle's extent is its bounding square, and fabs keeps a negative diameter from
            // turning it inside out. For example, x = 10 and xLength = -4 give 8 to 12.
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

bool LoadOutline::contains(PlanXY at) const {
    // hypot avoids overflow when squaring, and a point exactly on the rim counts as inside.
    if (circle) return std::hypot(at.x - centre.x, at.y - centre.y) <= radius;
    // Convex and counter-clockwise: inside is left of (or on) every side.
    for (std::size_t k = 0; k < 4; ++k) {
        const PlanXY& a = corners[k];
        const PlanXY& b = corners[(k + 1) % 4];
        // The cross product of side a→b with a→at is negative only when at lies right of that
        // side, which is outside a counter-clockwise outline. For corners (0,0),(2,0),(2,2),(0,2)
        // and at = (1,-1), the first side gives 2·(-1) − 0·1 = −2, so the point is outside.
        if ((b.x - a.x) * (at.y - a.y) - (b.y - a.y) * (at.x - a.x) < 0.0) return false;
    }
    return true;
}

double LoadOutline::rimDistance(PlanXY at) const {
    if (circle) return std::fabs(std::hypot(at.x - centre.x, at.y - centre.y) - radius);
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < 4; ++k) {
        const PlanXY& a = corners[k];
        const PlanXY& b = corners[(k + 1) % 4];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        // t is at's projection onto the side as a share of the side's length, clamped to the
        // segment so the nearest point can be a corner. A side of zero length uses its start
        // corner. For side (0,0)-(2,0) and at = (3,1), t = 6/4 clamps to 1, and the distance is
        // hypot(1,1).
        const double t = length2 > 0.0 ? std::clamp(((at.x - a.x) * dx + (at.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, std::hypot(at.x - (a.x + t * dx), at.y - (a.y + t * dy)));
    }
    return nearest;
}

std::vector<LoadOutline> loadOutlines(const Problem& problem) {
    std::vector<LoadOutline> outlines;
    const auto finite = [](const LoadOutline& outline) {
        // A NaN size fails every comparison, so !(size > 0) drops it along with zero and negative
        // sizes.
        if (!(outline.size > 0.0) || !std::isfinite(outline.size)) return false;
        if (outline.circle) return std::isfinite(outline.centre.x) && std::isfinite(outline.centre.y);
        return std::all_of(outline.corners.begin(), outline.corners.end(),
                           [](const PlanXY& c) { return std::isfinite(c.x) && std::isfinite(c.y); });
    };
    for (const LoadedArea& area : problem.areas) {
        LoadOutline outline;
        if (area.shape == kShapeCircle) {
            outline.circle = true;
            outline.centre = {double(area.x), double(area.y)};
            outline.radius = 0.5 * std::fabs(double(area.xLength));
            outline.size = 2.0 * outline.radius;
        } else {
            outline.corners = rectangleOutline(area);
            // The centre is set for rectangles too, though contains and rimDistance read only the
            // corners.
            outline.centre = {double(area.x), double(area.y)};
            outline.size = std::min(std::fabs(double(area.xLength)), std::fabs(double(area.yLength)));
        }
        if (finite(outline)) outlines.push_back(outline);
    }
    for (const PileGroup& group : problem.pileGroups) {
        LoadOutline outline;
        outline.corners = footprintOutline(group);
        outline.centre = {double(group.x), double(group.y)};
        outline.size = std::min(std::fabs(double(group.xLength)), std::fabs(double(group.yLength)));
        if (finite(outline)) outlines.push_back(outline);
    }
    return outlines;
}

PlanExtent contourGridExtent(const Problem& problem) {
    PlanExtent extent = loadsExtent(problem);
    if (extent.empty) return extent;
    // Room for the contours around the loads to close.
    const double margin = std::max(1.0, 0.2 * std::max(extent.xMax - extent.xMin, extent.yMax - extent.yMin));
    extent.xMin -= margin;
    extent.yMin -= margin;
    extent.xMax += margin;
    extent.yMax += margin;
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
    // This is a precondition: with nx or ny of 1, the spacing below would divide by zero.
    assert(nx >= 2 && ny >= 2);
    // The copy keeps every other part of the problem; only the points are replaced, and they stay
    // empty when there are no loads.
    Problem grid = problem;
    grid.points.clear();
    const PlanExtent extent = contourGridExtent(problem);
    if (extent.empty) return grid;
    const double x0 = extent.xMin;
    const double y0 = extent.yMin;
    const double width = extent.xMax - extent.xMin;
    const double height = extent.yMax - extent.yMin;
    // Each a fraction of the whole width from the first, not a sum of steps, so that no error
    // accumulates and the last lies on the far side.
    std::vector<double> xs(nx);
    std::vector<double> ys(ny);
    // For an extent from 0 to 10 with nx = 3, this gives 0, 5 and 10.
    for (std::uint32_t i = 0; i < nx; ++i) xs[i] = x0 + width * static_cast<double>(i) / static_cast<double>(nx - 1);
    for (std::uint32_t j = 0; j < ny; ++j) ys[j] = y0 + height * static_cast<double>(j) / static_cast<double>(ny - 1);
    grid.points = gridPoints(xs, ys, 1);
    return grid;
}

}  // namespace morvex
