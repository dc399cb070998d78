#include "soil/SublayerBuilder.h"

#include <cassert>
#include <cmath>

namespace morvex {
namespace {

// Whole half-units in a layer: n = 2t + 1 when the fraction r is at least 0.5, else 2t,
// with t the thickness truncated toward zero. A thickness past the capacity (or NaN)
// answers kMaxSublayers + 1 before the truncation could overflow an integer.
std::int32_t halfUnits(float thickness) {
    if (std::isnan(thickness) || thickness >= static_cast<float>(kMaxSublayers)) return kMaxSublayers + 1;
    if (thickness <= 0.0f) return 0;  // n would be 0 or negative: no sublayer
    const auto t = static_cast<std::int32_t>(thickness);
    const float r = thickness - static_cast<float>(t);
    return r >= 0.5f ? 2 * t + 1 : 2 * t;
}

float layerThickness(const ProblemData& problem, std::int32_t i) {
    return problem.layers[static_cast<std::size_t>(i)].bottomDepth -
           problem.layers[static_cast<std::size_t>(i - 1)].bottomDepth;
}

}  // namespace

std::int32_t countSublayers(const ProblemData& problem) {
    std::int32_t total = 0;
    for (std::int32_t i = 1; i <= problem.layerCount; ++i) {
        const std::int32_t n = halfUnits(layerThickness(problem, i));
        if (n > 0) total += n;
        if (total > kMaxSublayers) return kMaxSublayers + 1;
    }
    return total;
}

void buildSublayers(ProblemData& problem) {
    assert(countSublayers(problem) <= kMaxSublayers);
    // first sublayer generated for each layer, or the next layer's when it gets none
    std::array<std::int32_t, kMaxLayers + 2> firstSublayer{};
    std::int32_t count = 0;
    problem.sublayers[0].bottomDepth = 0.0f;
    for (std::int32_t i = 1; i <= problem.layerCount; ++i) {
        const SoilLayer& layer = problem.layers[static_cast<std::size_t>(i)];
        const std::int32_t n = halfUnits(layerThickness(problem, i));
        firstSublayer[static_cast<std::size_t>(i)] = count + 1;
        for (std::int32_t j = 0; j < n; ++j) {
            const std::int32_t k = count + 1 + j;
            Sublayer& sub = problem.sublayers[static_cast<std::size_t>(k)];
            sub.bottomDepth = problem.sublayers[static_cast<std::size_t>(k - 1)].bottomDepth + 0.5f;
            sub.number = k;
            sub.unitWeight = layer.unitWeight;
            sub.curveNumber = layer.curveNumber;
            sub.thicknessFactor = layer.thicknessFactor;
        }
        if (n > 0) count += n;
    }
    problem.sublayerCount = count;
    problem.levelCount = 2 * count + 1;

    auto& level = problem.grid.levelDepth;
    for (std::int32_t k = 1; k <= count; ++k) {
        Sublayer& sub = problem.sublayers[static_cast<std::size_t>(k)];
        const float top = problem.sublayers[static_cast<std::size_t>(k - 1)].bottomDepth;
        sub.thickness = sub.bottomDepth - top;
        level[static_cast<std::size_t>(2 * k - 1)] = top;
        level[static_cast<std::size_t>(2 * k)] = (top + sub.bottomDepth) * 0.5f;
        level[static_cast<std::size_t>(2 * k + 1)] = sub.bottomDepth;
    }
    level[static_cast<std::size_t>(2 * count + 1)] = problem.sublayers[static_cast<std::size_t>(count)].bottomDepth;

    // A point starts at the first sublayer of its starting layer: one more than the
    // sublayers of the layers above it, which also covers layers that got none.
    for (std::int32_t p = 1; p <= problem.pointCount; ++p) {
        SettlementPoint& point = problem.points[static_cast<std::size_t>(p)];
        const std::int32_t layer = point.startLayer;
        point.startSublayer = (layer >= 1 && layer <= problem.layerCount)
                                  ? firstSublayer[static_cast<std::size_t>(layer)]
                                  : count + 1;
    }
}

}  // namespace morvex
