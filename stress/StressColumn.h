// The stress increase below one settlement point: every load added to the point's own column
// of levels in input order (loaded areas first, then pile groups), and its average over each
// sublayer. A cell's sum runs over the loads in the same order whatever the point order or
// thread, so a point gives the same bits anywhere.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "morvex/problem.hpp"
#include "morvex/soil_profile.hpp"
#include "platform/InstructionSet.h"
#include "stress/LevelKernels.h"
#include "stress/RectangleArea.h"

namespace morvex {

// What a load needs that does not depend on the point: a rectangle's corners, a circle's radius.
struct PreparedArea {
    const LoadedArea* area = nullptr;
    RectangleCorners corners{};
    float radius = 0.0f;
};

struct PreparedLoads {
    std::vector<PreparedArea> areas;
    const std::vector<PileGroup>* pileGroups = nullptr;
    PileType pileType{};
    InstructionSet instructionSet = InstructionSet::Scalar;  // the kernels' vector width
};

// Precondition: every area is a rectangle or a circle, and `set` is supported. Keeps
// pointers into `problem`.
PreparedLoads prepareLoads(const Problem& problem, InstructionSet set = InstructionSet::Scalar);

// Sets `column` (one cell per level of `profile`) to the stress increase of every load below `point`.
void accumulatePointStress(const PreparedLoads& loads, std::span<const float> levelDepth, PlanPoint point,
                           std::span<float> column);

// Simpson's rule over each sublayer: ((4 G(mid) + G(top)) + G(bottom)) / 6; zero above
// `startSublayer` (0-based).
void averagePointStress(std::span<const float> column, std::int32_t startSublayer, std::span<float> averages);

}  // namespace morvex
