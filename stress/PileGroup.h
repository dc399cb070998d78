// Stress below a pile group by the equivalent footing: the load acts at a transfer depth set
// by the pile type and spreads one horizontal to two vertical below it.
#pragma once


#include "morvex/problem.hpp"
#include "stress/RectangleArea.h"

namespace morvex {

// Where a group's load starts to spread, by pile type: a level receives stress only where
// its depth below the transfer depth, h = depth - transfer depth, is at least
// `leastDepthBelow`. A type that is not one of the three spreads nothing.
struct PileTransfer {
    bool spreads = false;
    float depth = 0.0f;
    float leastDepthBelow = 0.0f;
};
PileTransfer pileTransfer(const PileGroup& group, PileType pileType);

// Stress at `depth` below `point` per unit of the group's load (reciprocal square length);
// 0 above the transfer depth and outside the spread footprint, and for a type that is not one
// of the three. Single precision.
float pileGroupFactor(const PileGroup& group, PileType pileType, float depth, PlanPoint point);
// The same with the group's transfer taken once (it does not change from level to level).
float pileGroupFactor(const PileGroup& group, const PileTransfer& transfer, float depth, PlanPoint point);

}  // namespace morvex
