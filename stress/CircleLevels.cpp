#include "stress/CircleLevels.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "numeric/DoubleLanes.h"
#include "stress/InfluenceKernels.h"
#include "stress/LevelKernels.h"

namespace morvex {
namespace {

constexpr double kSnap = 1e-5;  // a circle's base snapping, compared in double

// Levels a batch holds: their stages and node angles live on the stack (about 20 KiB).
constexpr std::size_t kBatchLevels = 64;

// The depth below the base, snapped to 0 within kSnap; negative above the base.
float depthBelowBase(float depth, float elevation) {
    float z = depth - elevation;
    if (std::fabs(static_cast<double>(z)) < kSnap) z = 0.0f;  // a level this close is the base
    return z;
}

float scaledIncrement(double factor, float loading) {
    return truncatedIncrement(static_cast<float>(factor) * 100000.0f, loading);
}

void addCircleScalar(float radius, float offset, float elevation, float loading, std::span<const float> levelDepth,
                     std::span<float> column) {
    for (std::size_t k = 0; k < levelDepth.size(); ++k) {
        const float z = depthBelowBase(levelDepth[k], elevation);
        if (z < 0.0f) continue;
        const double factor =
            circleFactor(static_cast<double>(radius), static_cast<double>(offset), static_cast<double>(z));
        column[k] = column[k] + scaledIncrement(factor, loading);
    }
}

// The levels first..first+count-1, batched: stages, then every arctangent, then every node sine.
void addCircleBatch(InstructionSet set, float radius, float offset, float elevation, float loading,
                    std::span<const float> levelDepth, std::span<float> column, std::size_t first, std::size_t count) {
    CircleStage stages[kBatchLevels];
    std::size_t levels[kBatchLevels];
    std::size_t live = 0;
    double sines[kBatchLevels] = {};
    double cosines[kBatchLevels] = {};
    double phis[kBatchLevels];
    std::size_t arctangentStage[kBatchLevels];
    std::size_t arctangents = 0;
    for (std::size_t k = first; k < first + count; ++k) {
        const float z = depthBelowBase(levelDepth[k], elevation);
        if (z < 0.0f) continue;
        stages[live] = circleStage(static_cast<double>(radius), static_cast<double>(offset), static_cast<double>(z));
        levels[live] = k;
        if (stages[live].needsAtan2) {
            sines[arctangents] = stages[live].sine;
            cosines[arctangents] = stages[live].cosine;
            arctangentStage[arctangents++] = live;
        }
        ++live;
    }
    atan2DoubleLanes(set, sines, cosines, phis, arctangents);
    for (std::size_t i = 0; i < arctangents; ++i) stages[arctangentStage[i]].phi = phis[i];

    double angles[kBatchLevels * kWeddleAngles];
    std::size_t angleStart[kBatchLevels];
    std::size_t angleCount = 0;
    for (std::size_t i = 0; i < live; ++i) {
        if (stages[i].done || !stages[i].needsLambda) continue;
        angleStart[i] = angleCount;
        weddleAngles(stages[i].phi, angles + angleCount);
        angleCount += kWeddleAngles;
    }
    double nodeSines[kBatchLevels * kWeddleAngles];
    sinDoubleLanes(set, angles, nodeSines, angleCount);

    for (std::size_t i = 0; i < live; ++i) {
        const CircleStage& stage = stages[i];
        const double* stageSines = !stage.done && stage.needsLambda ? nodeSines + angleStart[i] : nullptr;
        const double factor = circleFactorFinish(stage, stageSines);
        const std::size_t k = levels[i];
        column[k] = column[k] + scaledIncrement(factor, loading);
    }
}

}  // namespace

void addCircleLevels(InstructionSet set, float radius, float offset, float elevation, float loading,
                     std::span<const float> levelDepth, std::span<float> column) {
    assert(levelDepth.size() == column.size());
    assert(isSupported(set));
    if (set == InstructionSet::Scalar) return addCircleScalar(radius, offset, elevation, loading, levelDepth, column);
    for (std::size_t first = 0; first < levelDepth.size(); first += kBatchLevels) {
        const std::size_t count = std::min(kBatchLevels, levelDepth.size() - first);
        addCircleBatch(set, radius, offset, elevation, loading, levelDepth, column, first, count);
    }
}

}  // namespace morvex
