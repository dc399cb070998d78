// One load's stress added to one point's column at every level: the scalar loops, one level
// at a time, and their lane versions, 4, 8 or 16 levels at a time on the vector registers of
// an instruction set. Every lane performs the scalar loop's IEEE operations in its order, so
// every set gives the same bits; InstructionSet::Scalar runs the scalar loops themselves.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "morvex/problem.hpp"
#include "platform/InstructionSet.h"
#include "stress/RectangleArea.h"

namespace morvex {

// Distances this close (compared in double) count as equal where a load meets a level or a
// point: a circle's rim, a circle's or pile group's base.
inline constexpr double kSnapDistance = 1e-5;

// A rectangle's or circle's factor enters the stress with five decimals cut toward zero:
// (0.00001 x loading) x trunc(factor x 100000), in single precision. Inline: the circle
// loop calls it once a level.
inline float truncatedIncrement(float scaledFactor, float loading) {
    const float whole = std::trunc(scaledFactor);
    return (0.00001f * loading) * whole;
}

// Adds a rectangle's stress at every level at or below its base, z = depth - elevation >= 0:
// truncatedIncrement(rectangleFactor(position, z) x 100000, loading), the product formed in
// double and rounded once to float. Levels above the base keep their cells.
// Preconditions: the spans have one size, `set` is supported.
void addRectangleLevels(InstructionSet set, const PointPosition& position, float elevation, float loading,
                        std::span<const float> levelDepth, std::span<float> column);

// Adds a pile group's stress, loading x pileGroupFactor, at every level more than 1e-5 below
// the group's elevation (compared in double); the first of those levels, from the top, with
// a positive factor receives nothing (adds 0). Preconditions as above.
void addPileGroupLevels(InstructionSet set, const PileGroup& group, PileType pileType,
                        std::span<const float> levelDepth, PlanPoint point, std::span<float> column);

}  // namespace morvex
