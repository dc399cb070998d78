// Where the loads lie in plan: the outline of each loaded area and pile group, and the
// rectangle along the axes that holds them all.
#pragma once

#include <array>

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

}  // namespace morvex
