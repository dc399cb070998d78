// Whether a point in plan lies under a load: inside or on the outline of a loaded area (a
// rectangle turned by its slope, a circle of diameter xLength) or of a pile group's footprint
// (xLength by yLength along the axes).
#pragma once

#include "morvex/problem.hpp"

namespace morvex {

// Inside or on the outline, give or take a millionth of the load's size and distance from the
// origin, so that a point put on an edge by its own program counts as on it after the rounding
// of a turned rectangle's sides. A shape other than a rectangle or a circle covers nothing.
bool underArea(const LoadedArea& area, double x, double y);
bool underPileGroup(const PileGroup& group, double x, double y);

}  // namespace morvex
