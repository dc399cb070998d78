// The soil column as 0.5-unit sublayers on one grid from the ground surface, the stress
// levels at their tops, midpoints and bottoms, and each point's starting sublayer.
#pragma once

#include <cstdint>

#include "input/ProblemData.h"

namespace morvex {

// Number of sublayers the layers need; more than kMaxSublayers is returned as
// kMaxSublayers + 1 (the count stops there, so absurd depths cannot overflow).
std::int32_t countSublayers(const ProblemData& problem);

// Fills sublayers, sublayerCount, levelCount, the level depths and every point's
// starting sublayer. Precondition: countSublayers(problem) <= kMaxSublayers.
void buildSublayers(ProblemData& problem);

}  // namespace morvex
