// Pile-group factor: the group's load over the area of its footprint spread by half the depth
// below the transfer depth on every side. Single precision in the written order.
#include "stress/PileGroup.h"

#include <cmath>

namespace morvex {

namespace {

// A level counts for types 1 and 3 from this depth (the float 9.99999975e-6) below the
// transfer depth on, so the level at the transfer depth itself receives nothing.
constexpr float kBelowTransferDepth = 1e-5f;
// Type 2's transfer depth is a multiple of 0.5 and so always a level; this (the float
// -9.99999972e-10) lets that level itself count.
constexpr float kAtTransferDepth = -1e-9f;

// Type 2: two thirds of the way from the upper pile depth down to the lower, formed as
// d = lower - upper, d + d, / 3, + upper, then cut down to a multiple of 0.5 (for t >= 0).
float typeTwoTransferDepth(float upper, float lower) {
    float d = lower - upper;
    d = d + d;
    d = d / 3.0f;
    const float t = upper + d;
    const float whole = std::trunc(t);  // toward zero
    const float fraction = t - whole;
    return fraction >= 0.5f ? whole + 0.5f : whole;
}

}  // namespace

PileTransfer pileTransfer(const PileGroup& group, PileType pileType) {
    switch (pileType) {
        case PileType::LoadAtUpperDepth: return {true, group.upperPileDepth, kBelowTransferDepth};
        case PileType::LoadAtLowerDepth: return {true, group.lowerPileDepth, kBelowTransferDepth};
        case PileType::LoadTwoThirdsDown:
            return {true, typeTwoTransferDepth(group.upperPileDepth, group.lowerPileDepth), kAtTransferDepth};
        default:
            // Reading the input refuses any other type when there are pile groups; should one
            // get here all the same, the group adds nothing.
            return {};
    }
}

float pileGroupFactor(const PileGroup& group, PileType pileType, float depth, PlanPoint point) {
    return pileGroupFactor(group, pileTransfer(group, pileType), depth, point);
}

float pileGroupFactor(const PileGroup& group, const PileTransfer& transfer, float depth, PlanPoint point) {
    const float xLength = group.xLength;
    const float yLength = group.yLength;
    const float xCenter = group.x;
    const float yCenter = group.y;
    const float px = point.x;
    const float py = point.y;
    if (!transfer.spreads) return 0.0f;
    const float h = depth - transfer.depth;  // depth below the transfer depth
    if (h < transfer.leastDepthBelow) return 0.0f;
    // The spread footprint grows by h/2 on every side; a point exactly on its edge is inside.
    // The four tests keep their written form: the edges are rounded as written.
    if (xCenter + 0.5f * (h + xLength) < px) return 0.0f;
    if (px < xCenter + ((-xLength) - h) * 0.5f) return 0.0f;
    if (yCenter + 0.5f * (h + yLength) < py) return 0.0f;
    if (py < yCenter + ((-yLength) - h) * 0.5f) return 0.0f;
    return 1.0f / ((h + yLength) * (h + xLength));
}

}  // namespace morvex
