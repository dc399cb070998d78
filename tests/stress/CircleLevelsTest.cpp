#include "stress/CircleLevels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace morvex {
namespace {

constexpr InstructionSet kBatchedSets[] = {InstructionSet::SSE2, InstructionSet::AVX2, InstructionSet::AVX512};

struct CircleCase {
    float radius, offset, elevation, loading;
};

// On the axis, inside, under the rim, just off it, outside, far away; bases at the surface,
// on a level and between levels; a zero radius.
constexpr CircleCase kCases[] = {
    {3.0f, 0.0f, 0.0f, 2.0f},  {3.0f, 1.5f, 0.0f, 2.0f},   {3.0f, 3.0f, 0.0f, 2.0f},  {3.0f, 3.0001f, 0.0f, 2.0f},
    {3.0f, 4.5f, 2.5f, 1.5f},  {3.0f, 60.0f, 0.0f, 1.0f},  {0.5f, 0.25f, 1.1f, 4.0f}, {12.0f, 11.999f, 0.75f, 3.0f},
    {0.0f, 2.0f, 0.0f, 1.0f},  {3.0f, 1e-7f, 0.0f, 2.0f},  {7.5f, 2.0f, 387.5f, 1.0f},
};

// Levels every 0.25 from the top, as a soil profile has them, in counts around the batch
// size and the deepest profile's 1551.
std::vector<float> levels(std::size_t count) {
    std::vector<float> depth(count);
    for (std::size_t k = 0; k < count; ++k) depth[k] = 0.25f * static_cast<float>(k);
    return depth;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (std::bit_cast<std::uint32_t>(a[k]) != std::bit_cast<std::uint32_t>(b[k])) return false;
    }
    return true;
}

TEST(CircleLevels, BatchedLevelsEqualTheScalarLoopOnEverySet) {
    std::mt19937 random(1214);
    std::uniform_real_distribution<float> cell(-5.0f, 50.0f);
    int loaded = 0;  // cases where the circle adds stress somewhere, so the comparison means something
    int cases = 0;
    for (const std::size_t count : {1u, 2u, 63u, 64u, 65u, 129u, 1551u}) {
        const std::vector<float> depth = levels(count);
        for (const CircleCase& c : kCases) {
            SCOPED_TRACE(::testing::Message() << count << " levels, radius " << c.radius << " offset " << c.offset
                                              << " base " << c.elevation);
            std::vector<float> start(count);
            for (float& value : start) value = cell(random);
            std::vector<float> expected = start;
            addCircleLevels(InstructionSet::Scalar, c.radius, c.offset, c.elevation, c.loading, depth, expected);
            ++cases;
            if (!sameBits(expected, start)) ++loaded;
            for (const InstructionSet set : kBatchedSets) {
                if (!isSupported(set)) continue;
                std::vector<float> actual = start;
                addCircleLevels(set, c.radius, c.offset, c.elevation, c.loading, depth, actual);
                EXPECT_TRUE(sameBits(expected, actual)) << instructionSetName(set);
            }
        }
    }
    EXPECT_GT(loaded, cases / 2);
}

// Random circles and points: the batched levels of every set equal the scalar loop's.
TEST(CircleLevels, RandomCirclesAgreeOnEverySet) {
    std::mt19937 random(20261214);
    std::uniform_real_distribution<float> radius(0.1f, 20.0f);
    std::uniform_real_distribution<float> offset(0.0f, 40.0f);
    std::uniform_int_distribution<int> base(0, 40);
    const std::vector<float> depth = levels(201);
    for (int i = 0; i < 300; ++i) {
        const CircleCase c{radius(random), offset(random), 0.25f * static_cast<float>(base(random)), 1.5f};
        std::vector<float> expected(depth.size(), 0.0f);
        addCircleLevels(InstructionSet::Scalar, c.radius, c.offset, c.elevation, c.loading, depth, expected);
        for (const InstructionSet set : kBatchedSets) {
            if (!isSupported(set)) continue;
            std::vector<float> actual(depth.size(), 0.0f);
            addCircleLevels(set, c.radius, c.offset, c.elevation, c.loading, depth, actual);
            ASSERT_TRUE(sameBits(expected, actual)) << instructionSetName(set) << " radius " << c.radius << " offset "
                                                    << c.offset << " base " << c.elevation;
        }
    }
}

}  // namespace
}  // namespace morvex
