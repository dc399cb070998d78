#include "soil/SublayerBuilder.h"

#include <cassert>
#include <cmath>

namespace morvex {

// Whole half-units in a layer: n = 2t + 1 when the fraction r is at least 0.5, else 2t,
// with t the thickness truncated toward zero. A thickness of `limit` or more (or NaN)
// answers limit + 1 before the truncation could overflow.
std::int64_t halfUnits(float thickness, std::int64_t limit) {
    if (std::isnan(thickness) || static_cast<double>(thickness) >= static_cast<double>(limit)) return limit + 1;
    if (thickness <= 0.0f) return 0;  // n would be 0 or negative: no sublayer
    const auto t = static_cast<std::int64_t>(thickness);
    const float r = thickness - static_cast<float>(t);
    return r >= 0.5f ? 2 * t + 1 : 2 * t;
}

namespace {

// The layer's bottom less the bottom of the layer above it, the ground surface (0.0) for the first.
float layerThickness(const Problem& problem, std::size_t i) {
    const float top = i == 0 ? 0.0f : problem.layers[i - 1].bottomDepth;
    return problem.layers[i].bottomDepth - top;
}

}  // namespace

std::int64_t countSublayers(const Problem& problem, std::int64_t limit) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < problem.layers.size(); ++i) {
        total += halfUnits(layerThickness(problem, i), limit);
        if (total > limit) return limit + 1;
    }
    return total;
}

std::int64_t layerSublayers(const Problem& problem, std::size_t i, std::int64_t limit) {
    return halfUnits(layerThickness(problem, i), limit);
}

SoilProfile buildSublayers(const Problem& problem) {
    SoilProfile profile;
    constexpr std::int64_t kIndexLimit = (INT32_MAX - 1) / 2;
    const std::int64_t count = countSublayers(problem, kIndexLimit);
    assert(count <= kIndexLimit);
    profile.sublayers.reserve(static_cast<std::size_t>(count));
    profile.firstSublayer.reserve(problem.layers.size());
    float bottom = 0.0f;  // Z(0), the ground surface
    for (std::size_t i = 0; i < problem.layers.size(); ++i) {
        const SoilLayer& layer = problem.layers[i];
        const std::int64_t n = halfUnits(layerThickness(problem, i), kIndexLimit);
        profile.firstSublayer.push_back(profile.sublayerCount());
        for (std::int64_t j = 0; j < n; ++j) {
            Sublayer sub;
            const float top = bottom;
            bottom = top + 0.5f;  // Z(k) = Z(k-1) + 0.5: one grid from the surface
            sub.bottomDepth = bottom;
            sub.thickness = bottom - top;
            sub.unitWeight = storedUnitWeight(problem.unitSystem, layer.unitWeight);
            sub.curveNumber = layer.curveNumber;
            sub.thicknessFactor = layer.thicknessFactor;
            profile.sublayers.push_back(sub);
        }
    }

    profile.levelDepth.reserve(2 * profile.sublayers.size() + 1);
    float top = 0.0f;
    for (const Sublayer& sub : profile.sublayers) {
        profile.levelDepth.push_back(top);
        profile.levelDepth.push_back((top + sub.bottomDepth) * 0.5f);
        top = sub.bottomDepth;
    }
    profile.levelDepth.push_back(top);  // the last bottom, or the surface without sublayers
    return profile;
}

}  // namespace morvex
