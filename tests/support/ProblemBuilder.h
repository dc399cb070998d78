// Small ProblemData fixtures for unit tests. ProblemData is several megabytes: always on
// the heap.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "input/ProblemData.h"

namespace morvex::testing {

inline std::unique_ptr<ProblemData> makeProblem() { return std::make_unique<ProblemData>(); }

// Layers with the given bottom depths, one unit weight, curve 1 and factor 1.
inline void setLayers(ProblemData& problem, std::initializer_list<float> bottoms, float unitWeight = 120.0f) {
    problem.layerCount = static_cast<std::int32_t>(bottoms.size());
    std::size_t i = 1;
    for (float bottom : bottoms) {
        SoilLayer& layer = problem.layers[i];
        layer.number = static_cast<std::int32_t>(i);
        layer.bottomDepth = bottom;
        layer.unitWeight = unitWeight;
        layer.curveNumber = 1;
        layer.thicknessFactor = 1.0f;
        ++i;
    }
}

// A table curve from (strain fraction, pressure) pairs.
inline void setTableCurve(CompressibilityCurve& curve, std::initializer_list<std::pair<float, float>> points) {
    curve.pointCount = static_cast<std::int32_t>(points.size());
    std::size_t j = 1;
    for (const auto& [strain, pressure] : points) {
        curve.strain[j] = strain;
        curve.pressure[j] = pressure;
        ++j;
    }
}

}  // namespace morvex::testing
