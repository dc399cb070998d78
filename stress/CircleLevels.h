// One circle's stress added to one point's column at every level. The scalar loop takes one
// level at a time; the batched form takes the levels in blocks, a level in each lane of the
// chosen instruction set's vectors, arctangents and node sines included. Both evaluate
// circleFactor's stages in the same order, so every set gives the same bits.
#pragma once

#include <cstddef>
#include <span>

#include "platform/InstructionSet.h"

namespace morvex {

// factors[i] = circleFactor(a, r, z[i]) for i < n, to the bit, z[i] >= 0: every level a lane
// of `set` (supported by this processor), in batches; Scalar calls circleFactor.
void circleFactors(InstructionSet set, double a, double r, const double* z, double* factors, std::size_t n);

// Adds truncatedIncrement(circleFactor(radius, offset, z) x 100000, loading) at every level
// at or below the base, z = depth - elevation (a level within kSnapDistance of the base is at
// it). `offset` is the point's distance from the centre; within kSnapDistance of the rim it
// is taken as the radius.
// Preconditions: the spans have one size, `set` is supported.
void addCircleLevels(InstructionSet set, float radius, float offset, float elevation, float loading,
                     std::span<const float> levelDepth, std::span<float> column);

}  // namespace morvex
