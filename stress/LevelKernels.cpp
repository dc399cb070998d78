/*
 * Adds the stress of a loaded rectangle or a pile group to one point's column at every level. It
 * uses either a scalar loop or lane kernels that the included sources compile once per instruction
 * set under GCC target options on x86. addRectangleLevels and addPileGroupLevels check their
 * preconditions and take the scalar loop for Scalar. Otherwise they hand the lanes values formed
 * once per call: the surface factor and a scale for the rectangle, the pile transfer and
 * kSnapFloat for the group. Builds without the kernels take the scalar loops for every set.
 */
#include "stress/LevelKernels.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "numeric/AtanTable.h"
#include "numeric/Lanes.h"
#include "numeric/LogSeries.h"
#include "numeric/PortableMath.h"
#include "stress/InfluenceKernels.h"
#include "stress/PileGroup.h"

namespace morvex {
namespace {


// The least float not below kSnapDistance: for a float z, static_cast<double>(z) <
// kSnapDistance exactly when z < kSnapFloat, so the lanes compare in float.
constexpr float kSnapFloat = 0x1.4f8b5ap-17f;
// Both bounds are checked: kSnapFloat is not below kSnapDistance, and the float one step down (its
// bit pattern less one, the next lower value for a positive float) is below it. So no float lies
// between the threshold and kSnapFloat.
static_assert(static_cast<double>(kSnapFloat) >= kSnapDistance &&
                  static_cast<double>(std::bit_cast<float>(std::bit_cast<std::uint32_t>(kSnapFloat) - 1u)) < kSnapDistance,
              "kSnapFloat is the least float not below kSnapDistance");

// Levels above the base (z < 0) are skipped; a level exactly at the base gets the factor at z = 0.
// Each increment goes through truncatedIncrement with the loading before it is added to the cell.
void addRectangleScalar(const PointPosition& position, float elevation, float loading, std::span<const float> levelDepth,
                        std::span<float> column) {
    for (std::size_t k = 0; k < levelDepth.size(); ++k) {
        const float z = levelDepth[k] - elevation;
        if (z < 0.0f) continue;
        const double factor = rectangleFactor(position, z);
        // the double factor times 100000 is formed in double and rounded once to float
        column[k] = column[k] + truncatedIncrement(static_cast<float>(factor * 100000.0), loading);
    }
}

void addPileGroupScalar(const PileGroup& group, PileType pileType, std::span<const float> levelDepth,
                        PlanPoint point, std::span<float> column) {
    // The first level, from the top, that the spread footprint reaches with a positive
    // factor receives nothing from this group; deeper levels receive the full value.
    bool reached = false;
    // The transfer depends only on the group and pile type, so it is formed once, before the level
    // loop.
    const PileTransfer transfer = pileTransfer(group, pileType);
    for (std::size_t k = 0; k < levelDepth.size(); ++k) {
        const float depth = levelDepth[k];
        const float z = depth - group.elevation;
        // Levels above the base, and those less than kSnapDistance below it, get nothing; the
        // difference is compared as a double against the double constant.
        if (static_cast<double>(z) < kSnapDistance) continue;
        const float factor = pileGroupFactor(group, transfer, depth, point);
        float stress = group.loading * factor;
        // Example: factors 0, 0.2, 0.3 at three levels add 0, 0 and loading x 0.3. A zero factor
        // does not count as reaching the footprint.
        if (!reached && factor > 0.0f) {
            reached = true;
            stress = 0.0f;
        }
        column[k] = column[k] + stress;
    }
}

}  // namespace
}  // namespace morvex

#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))

#pragma GCC push_options
#pragma GCC target("sse2")
namespace morvex::sse2 {
namespace {
#include "numeric/FloatLanes.inc"
#include "stress/LevelKernels.inc"
}  // namespace
}  // namespace morvex::sse2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")
namespace morvex::avx2 {
namespace {
#include "numeric/FloatLanes.inc"
#include "stress/LevelKernels.inc"
}  // namespace
}  // namespace morvex::avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl")
namespace morvex::avx512 {
namespace {
#include "numeric/FloatLanes.inc"
#include "stress/LevelKernels.inc"
}  // namespace
}  // namespace morvex::avx512
#pragma GCC pop_options

#endif

namespace morvex {

void addRectangleLevels(InstructionSet set, const PointPosition& position, float elevation, float loading,
                        std::span<const float> levelDepth, std::span<float> column) {
    assert(levelDepth.size() == column.size());
    assert(isSupported(set));
    if (set == InstructionSet::Scalar) return addRectangleScalar(position, elevation, loading, levelDepth, column);
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
    // The loaded surface's factor is the same at every level there: the scalar kernel's.
    const auto surfaceScaled = static_cast<float>(rectangleFactor(position, 0.0f) * 100000.0);
    const float scale = 0.00001f * loading;
    const float* depth = levelDepth.data();
    float* cells = column.data();
    const std::size_t count = levelDepth.size();
    // Scalar has already returned above, so each case here returns and the Scalar case only breaks
    // to the fallback.
    switch (set) {
        case InstructionSet::SSE2:
            return sse2::addRectangleLevelsLanes(position, elevation, surfaceScaled, scale, depth, cells, count);
        case InstructionSet::AVX2:
            return avx2::addRectangleLevelsLanes(position, elevation, surfaceScaled, scale, depth, cells, count);
        case InstructionSet::AVX512:
            return avx512::addRectangleLevelsLanes(position, elevation, surfaceScaled, scale, depth, cells, count);
        case InstructionSet::Scalar: break;
    }
#endif
    // Reached only where the lane kernels are not compiled; every set then takes the scalar loop.
    addRectangleScalar(position, elevation, loading, levelDepth, column);
}

void addPileGroupLevels(InstructionSet set, const PileGroup& group, PileType pileType,
                        std::span<const float> levelDepth, PlanPoint point, std::span<float> column) {
    assert(levelDepth.size() == column.size());
    assert(isSupported(set));
    if (set == InstructionSet::Scalar) return addPileGroupScalar(group, pileType, levelDepth, point, column);
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
    // Formed once here, as the scalar loop does, and passed to the lanes with kSnapFloat so that
    // they compare depths in float.
    const PileTransfer transfer = pileTransfer(group, pileType);
    const float* depth = levelDepth.data();
    float* cells = column.data();
    const std::size_t count = levelDepth.size();
    switch (set) {
        case InstructionSet::SSE2:
            return sse2::addPileGroupLevelsLanes(group, transfer, point, kSnapFloat, depth, cells, count);
        case InstructionSet::AVX2:
            return avx2::addPileGroupLevelsLanes(group, transfer, point, kSnapFloat, depth, cells, count);
        case InstructionSet::AVX512:
            return avx512::addPileGroupLevelsLanes(group, transfer, point, kSnapFloat, depth, cells, count);
        case InstructionSet::Scalar: break;
    }
#endif
    // As above, reached only in builds without the lane kernels.
    addPileGroupScalar(group, pileType, levelDepth, point, column);
}

}  // namespace morvex
