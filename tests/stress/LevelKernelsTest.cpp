#include "stress/LevelKernels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "stress/PileGroup.h"

namespace morvex {
namespace {

constexpr InstructionSet kVectorSets[] = {InstructionSet::SSE2, InstructionSet::AVX2, InstructionSet::AVX512};
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Column lengths around the widths 4, 8 and 16, so every tail length is met, and the profile
// limit of 1551 levels.
constexpr std::size_t kLengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 13, 15, 16, 17, 31, 33, 47, 64, 65, 1551};

// Levels every 0.25 from the top, as a soil profile has them.
std::vector<float> levels(std::size_t count) {
    std::vector<float> depth(count);
    for (std::size_t k = 0; k < count; ++k) depth[k] = 0.25f * static_cast<float>(k);
    return depth;
}

// Depths no profile has but the kernels must take as the scalar loop does: out of order,
// negative, huge, infinite, and NaN where the kernel allows it (the rectangle factor asserts
// z >= 0, which a NaN z fails).
std::vector<float> oddDepths(bool withNaN) {
    return {3.0f, -1.0f, 0.0f, 1e30f, kInfinity, -kInfinity, withNaN ? kNaN : 5.5f, 0.5f, 1e-30f, -0.0f, 7.25f,
            2.0f, 3e38f, 0.75f, withNaN ? kNaN : 0.0f, 1.0f, 40.0f, 0.25f, 12.0f};
}

// Cells as earlier loads leave them: random values, the same for both runs.
std::vector<float> initialCells(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-5.0f, 50.0f);
    std::vector<float> cells(count);
    for (float& cell : cells) cell = value(random);
    return cells;
}

// The first cell whose bits differ, or -1. A NaN must meet a NaN, of any sign and payload:
// x86 gives the product or sum of two NaNs the first operand's, and which operand of a
// commutative operation comes first is the compiler's choice, in the scalar code as much as
// in the lanes. No output shows more of a NaN than that it is one.
std::ptrdiff_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (std::isnan(a[k]) && std::isnan(b[k])) continue;
        if (std::bit_cast<std::uint32_t>(a[k]) != std::bit_cast<std::uint32_t>(b[k])) return static_cast<std::ptrdiff_t>(k);
    }
    return -1;
}

// --- rectangles ---------------------------------------------------------------------------

struct RectangleCase {
    PointPosition position;
    float elevation;
    float loading;
};

// Points around rectangles turned by several slopes: the corners, the middles of the sides,
// and a grid in the area's own axes reaching two sizes beyond it on every side (every
// position case); then projection distances no real point gives: zero, tiny, huge, infinite,
// NaN.
std::vector<PointPosition> rectanglePositions() {
    std::vector<PointPosition> positions;
    struct Rectangle { float x, y, xLength, yLength; };
    const Rectangle rectangles[] = {{10.0f, 5.0f, 6.0f, 4.0f}, {-3.0f, 2.5f, 0.04f, 9.0f}, {0.0f, 0.0f, 1e-3f, 1e-3f}};
    for (const Rectangle& r : rectangles) {
        for (const float slope : {0.0f, 0.5f, -1.2f, 3.0f, 1e-3f, -250.0f}) {
            const RectangleCorners corners =
                rectangleCorners({.centre = {r.x, r.y}, .xLength = r.xLength, .yLength = r.yLength, .slope = slope});
            std::vector<PlanPoint> points = {corners.a, corners.b, corners.c, corners.d};
            points.push_back({(corners.a.x + corners.b.x) * 0.5f, (corners.a.y + corners.b.y) * 0.5f});
            points.push_back({(corners.b.x + corners.c.x) * 0.5f, (corners.b.y + corners.c.y) * 0.5f});
            const float root = std::sqrt(slope * slope + 1.0f);
            const float cosine = 1.0f / root;
            const float sine = slope / root;
            for (int i = -4; i <= 4; ++i) {
                for (int j = -4; j <= 4; ++j) {
                    const float xi = 0.5f * static_cast<float>(i) * r.xLength;
                    const float eta = 0.5f * static_cast<float>(j) * r.yLength;
                    points.push_back({r.x + xi * cosine - eta * sine, r.y + xi * sine + eta * cosine});
                }
            }
            points.push_back({r.x + 1e8f, r.y - 3e8f});  // far enough for the corner factor to overflow
            for (const PlanPoint& point : points) positions.push_back(classifyPoint(corners, slope, point));
        }
    }
    const float odd[] = {0.0f, 1e-30f, 0.05f, 0.75f, 1e15f, 3e38f, kInfinity, kNaN};
    std::mt19937 random(7u);
    for (int positionCase = 1; positionCase <= 9; ++positionCase) {
        for (int i = 0; i < 12; ++i) {
            PointPosition position{};
            position.a1 = odd[random() % std::size(odd)];
            position.a2 = odd[random() % std::size(odd)];
            position.b1 = odd[random() % std::size(odd)];
            position.b2 = i % 3 == 0 ? 2.5f : odd[random() % std::size(odd)];
            position.positionCase = positionCase;
            positions.push_back(position);
        }
    }
    return positions;
}

TEST(LevelKernels, RectangleLanesMatchTheScalarLoop) {
    const std::vector<PointPosition> positions = rectanglePositions();
    std::set<int> casesMet;
    for (const PointPosition& position : positions) casesMet.insert(position.positionCase);
    ASSERT_EQ(casesMet.size(), 9u) << "the fixture must place points in every position case";

    // The base: at the top, exactly at a level (z = 0 there, a plane of the loaded surface),
    // between levels, above the profile, below all of it.
    const float elevations[] = {0.0f, 1.25f, 0.3f, -2.0f, 1e6f, 0.5f};
    const float loadings[] = {1.5f, -2.0f, 0.0f, 3e38f, kInfinity, kNaN, 250.0f};
    for (const InstructionSet set : kVectorSets) {
        if (!isSupported(set)) continue;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // Each position meets a length, a base and a loading in turn, so all of them meet
            // every position case without the full product.
            const std::size_t length = kLengths[i % std::size(kLengths)];
            const float elevation = elevations[(i / 3) % std::size(elevations)];
            const float loading = loadings[(i / 5) % std::size(loadings)];
            for (const std::vector<float>& depth : {levels(length), oddDepths(false)}) {
                const std::vector<float> initial = initialCells(depth.size(), static_cast<std::uint32_t>(i));
                std::vector<float> scalar = initial;
                std::vector<float> lanes = initial;
                addRectangleLevels(InstructionSet::Scalar, positions[i], elevation, loading, depth, scalar);
                addRectangleLevels(set, positions[i], elevation, loading, depth, lanes);
                const std::ptrdiff_t k = firstDifference(scalar, lanes);
                ASSERT_EQ(k, -1) << instructionSetName(set) << ", position " << i << " (case "
                                 << positions[i].positionCase << "), " << depth.size() << " levels, elevation "
                                 << elevation << ", loading " << loading << ": level " << k << " scalar "
                                 << scalar[static_cast<std::size_t>(k)] << " lanes " << lanes[static_cast<std::size_t>(k)];
            }
        }
    }
}

// --- pile groups --------------------------------------------------------------------------

TEST(LevelKernels, PileGroupLanesMatchTheScalarLoop) {
    PileGroup base;
    base.xLength = 2.0f;
    base.yLength = 3.0f;
    base.loading = 100.0f;
    std::vector<PileGroup> groups;
    // Transfer depths on every level from 0 to 12.5: the first level reached, the one that
    // receives nothing, falls in every lane position of the first groups of 4, 8 and 16.
    for (int k = 0; k <= 50; ++k) {
        PileGroup group = base;
        group.upperPileDepth = 0.25f * static_cast<float>(k);
        group.lowerPileDepth = 0.25f * static_cast<float>(k) + 1.3f;
        groups.push_back(group);
    }
    // Odd footprints and loads: negative sides (an area of exactly 0 at one level, 1/0), zero
    // sides, huge and infinite values, NaN.
    const float oddLengths[] = {0.0f, -2.0f, -3.0f, 1e30f, kInfinity, kNaN};
    const float oddLoadings[] = {-50.0f, 0.0f, kInfinity, kNaN, 1e-30f};
    for (std::size_t i = 0; i < 12; ++i) {
        PileGroup group = base;
        group.upperPileDepth = 0.5f * static_cast<float>(i);
        group.lowerPileDepth = 2.0f + static_cast<float>(i);
        group.xLength = i % 2 == 0 ? oddLengths[i % std::size(oddLengths)] : 4.0f;
        group.yLength = oddLengths[(i + 1) % std::size(oddLengths)];
        group.loading = oddLoadings[i % std::size(oddLoadings)];
        groups.push_back(group);
    }
    // The elevation test (double)z < 1e-5 right at its edge: z = 0 - elevation on the top
    // level is the least float not below 1e-5, and the float before it.
    const float snap = 0x1.4f8b5ap-17f;
    const float elevations[] = {0.0f, 2.0f, -1.0f, 1e6f, kNaN, -snap, -std::nextafter(snap, 0.0f), 3.00001f};
    // The centre, the edges of the footprint spread at h = 1 and 2.5 (a point exactly on an
    // edge is inside), beside them, and far away.
    const PlanPoint points[] = {{0.0f, 0.0f}, {1.5f, 0.0f}, {0.0f, 2.75f}, {-2.25f, -2.0f},
                                {1.5000001f, 0.0f}, {5.0f, 5.0f}, {1e20f, 0.0f}};

    for (const InstructionSet set : kVectorSets) {
        if (!isSupported(set)) continue;
        std::size_t n = 0;
        for (std::int32_t type = 0; type <= 4; ++type) {
            for (std::size_t g = 0; g < groups.size(); ++g) {
                for (const PlanPoint& point : points) {
                    ++n;
                    PileGroup group = groups[g];
                    group.elevation = elevations[n % std::size(elevations)];
                    const std::size_t length = g < 51 ? 65 : kLengths[n % std::size(kLengths)];
                    for (const std::vector<float>& depth : {levels(length), oddDepths(true)}) {
                        const std::vector<float> initial = initialCells(depth.size(), static_cast<std::uint32_t>(n));
                        std::vector<float> scalar = initial;
                        std::vector<float> lanes = initial;
                        addPileGroupLevels(InstructionSet::Scalar, group, PileType{type}, depth, point, scalar);
                        addPileGroupLevels(set, group, PileType{type}, depth, point, lanes);
                        const std::ptrdiff_t k = firstDifference(scalar, lanes);
                        ASSERT_EQ(k, -1) << instructionSetName(set) << ", type " << type << ", group " << g
                                         << ", point (" << point.x << ", " << point.y << "), elevation "
                                         << group.elevation << ", " << depth.size() << " levels: level " << k
                                         << " scalar " << scalar[static_cast<std::size_t>(k)] << " lanes "
                                         << lanes[static_cast<std::size_t>(k)];
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace morvex
