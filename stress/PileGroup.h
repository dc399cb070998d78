// Stress below a pile group by the equivalent footing: the load acts at a transfer depth set
// by the pile type and spreads one horizontal to two vertical below it.
#pragma once

#include <cstdint>

namespace morvex {

// Stress at depth `depth` below (px, py) per unit of the group's load (reciprocal square
// length), for a group of type 1, 2 or 3 centred at (xCenter, yCenter) with footprint
// xLength by yLength; 0 above the transfer depth and outside the spread footprint.
// Single precision.
float pileGroupFactor(std::int32_t pileType, float pileValue1, float pileValue2, float yLength,
                      float xLength, float depth, float xCenter, float yCenter, float px,
                      float py);

}  // namespace morvex
