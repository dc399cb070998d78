// Stress below a pile group by the equivalent footing: the load acts at a transfer depth set
// by the pile type and spreads one horizontal to two vertical below it.
#pragma once

#include <cstdint>

#include "model/Problem.h"
#include "stress/RectangleArea.h"

namespace morvex {

// Stress at `depth` below `point` per unit of the group's load (reciprocal square length),
// for a group of type 1, 2 or 3; 0 above the transfer depth and outside the spread
// footprint, and for any other type. Single precision.
float pileGroupFactor(const PileGroup& group, std::int32_t pileType, float depth, PlanPoint point);

}  // namespace morvex
