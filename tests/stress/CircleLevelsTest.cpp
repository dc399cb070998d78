#include "stress/CircleLevels.h"

#include <gtest/gtest.h>

#include "stress/InfluenceKernels.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace morvex {
namespace {

constexpr InstructionSet kBatchedSets[] = {InstructionSet::SSE2, InstructionSet::AVX2, InstructionSet::AVX512};

// On the axis, inside, under the rim, just off it, outside, far away; bases at the surface,
// on a level and between levels; a zero radius. Each: radius, offset, elevation, loading.
constexpr CircleLoad kCases[] = {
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
        for (const CircleLoad& c : kCases) {
            SCOPED_TRACE(::testing::Message() << count << " levels, radius " << c.radius << " offset " << c.offset
                                              << " base " << c.elevation);
            std::vector<float> start(count);
            for (float& value : start) value = cell(random);
            std::vector<float> expected = start;
            addCircleLevels(InstructionSet::Scalar, c, depth, expected);
            ++cases;
            if (!sameBits(expected, start)) ++loaded;
            for (const InstructionSet set : kBatchedSets) {
                if (!isSupported(set)) continue;
                std::vector<float> actual = start;
                addCircleLevels(set, c, depth, actual);
                EXPECT_TRUE(sameBits(expected, actual)) << instructionSetName(set);
            }
        }
    }
    EXPECT_GT(loaded, cases / 2);
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The factors in double, before any rounding to float hides a last bit: every level of a
// batch against circleFactor, on the axis (and just off it), below the rim (the rim at the
// surface too), a hair off the rim where R1 falls below the on-axis offset at the base, far
// enough out that R1 rounds to z (no arctangent), a zero radius, inside and outside; each
// with z = 0, tiny, ordinary and huge depths, in every count up to two batches and a tail.
TEST(CircleLevels, CircleFactorsEqualCircleFactorToTheBit) {
    struct Circle {
        double a, r;
    };
    constexpr Circle kCircles[] = {
        {3.0, 0.0},        {3.0, 1e-7},       {3.0, 1e-6},           {3.0, 3.0},   {3.0, 0x1.8000000000001p+1},
        {3.0, 3.0 + 1e-9}, {0.0, 2.0},        {3.0, 1.5},            {3.0, 4.5},   {0.5, 60.0},
        {12.0, 11.999},    {1e-3, 1e-3},      {2.0, 0x1.fffffffffffffp+0},
    };
    std::vector<double> z = {0.0, 0x1p-1074, 1e-9, 5e-7, 1e-6, 0.25, 1.0, 2.999, 3.0, 1e4, 1e9, 1e150};
    std::mt19937_64 random(77u);
    std::uniform_real_distribution<double> depth(0.0, 400.0);
    while (z.size() < 140) z.push_back(depth(random));
    for (const Circle& c : kCircles) {
        std::vector<double> expected(z.size());
        for (std::size_t i = 0; i < z.size(); ++i) expected[i] = circleFactor(c.a, c.r, z[i]);
        for (const InstructionSet set : kBatchedSets) {
            if (!isSupported(set)) continue;
            SCOPED_TRACE(::testing::Message() << instructionSetName(set) << " radius " << c.a << " offset " << c.r);
            for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{7},
                                        std::size_t{12}, std::size_t{17}, std::size_t{64}, std::size_t{65},
                                        z.size()}) {
                std::vector<double> factors(n + 1, 7.0);  // the element past n must stay untouched
                circleFactors(set, c.a, c.r, std::span<const double>(z).first(n), std::span(factors).first(n));
                for (std::size_t i = 0; i < n; ++i) {
                    ASSERT_TRUE(sameBits(factors[i], expected[i])) << "z = " << z[i] << ": " << factors[i]
                                                                   << " against " << expected[i];
                }
                EXPECT_EQ(factors[n], 7.0);
            }
        }
    }
}

// Random circles and points: the batched levels of every set equal the scalar loop's.
TEST(CircleLevels, RandomCirclesAgreeOnEverySet) {
    std::mt19937 random(20261214);
    std::uniform_real_distribution<float> radius(0.1f, 20.0f);
    std::uniform_real_distribution<float> offset(0.0f, 40.0f);
    std::uniform_int_distribution<int> base(0, 40);
    const std::vector<float> depth = levels(201);
    for (int i = 0; i < 300; ++i) {
        const CircleLoad c{.radius = radius(random), .offset = offset(random),
                           .elevation = 0.25f * static_cast<float>(base(random)), .loading = 1.5f};
        std::vector<float> expected(depth.size(), 0.0f);
        addCircleLevels(InstructionSet::Scalar, c, depth, expected);
        for (const InstructionSet set : kBatchedSets) {
            if (!isSupported(set)) continue;
            std::vector<float> actual(depth.size(), 0.0f);
            addCircleLevels(set, c, depth, actual);
            ASSERT_TRUE(sameBits(expected, actual)) << instructionSetName(set) << " radius " << c.radius << " offset "
                                                    << c.offset << " base " << c.elevation;
        }
    }
}

}  // namespace
}  // namespace morvex
