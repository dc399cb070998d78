// The soil column of a problem cut into 0.5-unit sublayers, numbered from the top, with the
// stress levels at their tops, midpoints and bottoms, each sublayer's overburden pressure at
// its midpoint and its initial strain. Derived from a problem once and never changed.
#pragma once

#include <cstdint>
#include <vector>

#include "morvex/visibility.hpp"

namespace morvex {

struct Sublayer {
    float bottomDepth = 0.0f;       // ft / m
    float thickness = 0.0f;
    float unitWeight = 0.0f;        // the generating layer's, as stored: lb/ft3 or kg/m3 (S.I.)
    std::int32_t curveNumber = 0;   // 1..NC, as the layer gives it
    float thicknessFactor = 0.0f;
    float overburden = 0.0f;        // at the midpoint, ksf / kPa
    float initialStrain = 0.0f;     // fraction; 0 on slope curves
};

struct MORVEX_CXX_API SoilProfile {
    std::vector<Sublayer> sublayers;
    // Level 2s is the top of sublayer s (0-based), 2s+1 its midpoint, 2s+2 its bottom; the
    // profile without sublayers still has the one level at the ground surface.
    std::vector<float> levelDepth;
    // Per layer (0-based): the index of its first sublayer, or of the next layer's when it gets
    // none (the sublayer count below the last one).
    std::vector<std::int32_t> firstSublayer;

    std::int32_t sublayerCount() const { return static_cast<std::int32_t>(sublayers.size()); }
    std::int32_t levelCount() const { return static_cast<std::int32_t>(levelDepth.size()); }
    float midpointDepth(std::size_t sublayer) const { return levelDepth[2 * sublayer + 1]; }
    // The first sublayer of a point starting at layer `startLayer` (1-based); a layer outside
    // the profile starts below the last sublayer.
    std::int32_t startSublayer(std::int32_t startLayer) const;
};

}  // namespace morvex
