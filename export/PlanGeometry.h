// Where the loads lie in plan: the outline of each loaded area and pile group, the rectangle
// along the axes that holds them all, and grids of settlement points in plan.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "morvex/problem.hpp"

namespace morvex {

struct PlanXY {
    double x = 0.0;  // ft / m
    double y = 0.0;
};

// The smallest rectangle along the plan axes holding every point included; empty until then.
struct PlanExtent {
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    bool empty = true;

    // Points that are no finite number are left out: they have no place in the plan.
    void include(double x, double y);
    void include(const PlanExtent& other);
};

// A rectangle's corners, counter-clockwise from the one at its own (-xLength/2, -yLength/2):
// its xLength side turned from the x axis by the angle whose tangent is the slope.
std::array<PlanXY, 4> rectangleOutline(const LoadedArea& area);

// A pile group's footprint, xLength by yLength along the axes, counter-clockwise from its
// lower left corner.
std::array<PlanXY, 4> footprintOutline(const PileGroup& group);

// Every loaded area (rectangles by their corners, circles by their rims; xLength is a
// circle's diameter) and every pile group footprint.
PlanExtent loadsExtent(const Problem& problem);

// The outline of a loaded area or pile group footprint, for questions of where a plan position
// lies: a circle by its centre and radius, else a convex quadrilateral by its corners.
struct LoadOutline {
    bool circle = false;
    PlanXY centre;
    double radius = 0.0;            // a circle's, ft / m
    std::array<PlanXY, 4> corners;  // a rectangle's or footprint's, counter-clockwise
    double size = 0.0;              // the load's smaller width: a circle's diameter, a rectangle's shorter side

    bool contains(PlanXY at) const;
    // The distance from `at` to the rim (inside or outside); to the outline's nearest corner
    // or side for a quadrilateral.
    double rimDistance(PlanXY at) const;
    // 0 inside, else the distance to the rim.
    double distanceOutside(PlanXY at) const { return contains(at) ? 0.0 : rimDistance(at); }
};

// Every loaded area and pile group footprint with a finite place and a size above zero, in
// input order (the areas first).
std::vector<LoadOutline> loadOutlines(const Problem& problem);

// The loads' extent widened on each side by a fifth of its larger side (at least 1 ft or m):
// where the plan view's contour grid lies. Empty without loads.
PlanExtent contourGridExtent(const Problem& problem);

// Settlement points at every pair of xs and ys, x varying fastest: point j * xs.size() + i
// lies at (xs[i], ys[j]). Numbered from 1, each starting at `startLayer`; the coordinates
// rounded once to the engine's float.
std::vector<SettlementPoint> gridPoints(std::span<const double> xs, std::span<const double> ys,
                                        std::int32_t startLayer);

// The problem with, in place of its points, nx x ny points (nx, ny >= 2) evenly from corner to
// corner of the loads' extent widened on each side by a fifth of its larger side (at least
// 1 ft or m), x varying fastest from the south-west, each starting at the first layer: the
// grid the plan view's contours come from (the command line's --grid). No points without loads.
Problem gridOverLoads(const Problem& problem, std::uint32_t nx, std::uint32_t ny);

}  // namespace morvex
