// One circle's stress added to one point's column at every level. The scalar loop takes one
// level at a time; the batched form takes the levels in blocks, a level in each lane of the
// chosen instruction set's vectors, arctangents and node sines included. Both evaluate
// circleFactor's stages in the same order, so every set gives the same bits.
#pragma once

#include <span>

#include "platform/InstructionSet.h"

namespace morvex {

// factors[i] = circleFactor(a, r, z[i]) for every i, to the bit, z[i] >= 0: every level a lane
// of `set` (supported by this processor), in batches; Scalar calls circleFactor.
// Precondition: the spans have one size.
void circleFactors(InstructionSet set, double a, double r, std::span<const double> z, std::span<double> factors);

// One circle as it loads one point.
struct CircleLoad {
    float radius;     // ft / m
    float offset;     // the point's distance from the centre, ft / m
    float elevation;  // depth of the base, ft / m
    float loading;    // pressure on the circle, ksf / kPa
};

// Adds truncatedIncrement(circleFactor(radius, offset, z) x 100000, loading) at every level
// at or below the base, z = depth - elevation (a level within kSnapDistance of the base is at
// it). An offset within kSnapDistance of the rim is taken as the radius.
// Preconditions: the spans have one size, `set` is supported.
void addCircleLevels(InstructionSet set, CircleLoad circle, std::span<const float> levelDepth,
                     std::span<float> column);

}  // namespace morvex
