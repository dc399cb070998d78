// Small problem fixtures for unit tests.
#pragma once

#include <initializer_list>
#include <utility>

#include "morvex/problem.hpp"

namespace morvex::testing {

// Layers with the given bottom depths, one unit weight, curve 1 and factor 1.
inline void setLayers(Problem& problem, std::initializer_list<float> bottoms, float unitWeight = 120.0f) {
    problem.layers.clear();
    for (float bottom : bottoms) {
        SoilLayer layer;
        layer.number = static_cast<std::int32_t>(problem.layers.size() + 1);
        layer.bottomDepth = bottom;
        layer.unitWeight = unitWeight;
        layer.curveNumber = 1;
        layer.thicknessFactor = 1.0f;
        problem.layers.push_back(layer);
    }
}

// A table curve from (strain fraction, pressure) pairs.
inline void setTableCurve(CompressibilityCurve& curve, std::initializer_list<std::pair<float, float>> points) {
    curve.table.clear();
    for (const auto& [strain, pressure] : points) curve.table.push_back({strain, pressure});
}

}  // namespace morvex::testing
