#include "soil/SublayerBuilder.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "analysis/Analysis.h"
#include "input/ProblemReader.h"
#include "soil/Overburden.h"
#include "support/ProblemBuilder.h"

namespace morvex {
namespace {

using testing::setLayers;

// The two limits the callers pass: the legacy run's capacity and the analysis's own.
constexpr std::int64_t kLegacyLimit = kMaxSublayers;
constexpr std::int64_t kIndexLimit = kMaxProfileSublayers;

Problem layered(std::initializer_list<float> bottoms) {
    Problem problem;
    setLayers(problem, bottoms);
    return problem;
}

struct SublayerCountCase {
    std::initializer_list<float> bottoms;
    std::int32_t sublayers;
    float columnBottom;
};
// Each layer gets floor(2 x thickness) half units on one grid from the surface.
const SublayerCountCase kCountCases[] = {
    {{3.0f, 5.0f}, 10, 5.0f},
    {{0.99f}, 1, 0.5f},
    {{0.5f}, 1, 0.5f},
    {{0.4f}, 0, 0.0f},
    {{1.3f, 3.0f}, 5, 2.5f},    // layers 1.3 and 1.7 thick: the column ends at 2.5, not 3.0
    {{}, 0, 0.0f},
    {{2.0f, 1.0f, 3.0f}, 8, 4.0f},  // a bottom above the previous one gets nothing
};

TEST(SublayerBuilder, CountsWholeHalfUnitsPerLayer) {
    for (const SublayerCountCase& c : kCountCases) {
        const Problem problem = layered(c.bottoms);
        SCOPED_TRACE(c.sublayers);
        EXPECT_EQ(countSublayers(problem, kIndexLimit), c.sublayers);
        const SoilProfile profile = buildSublayers(problem);
        EXPECT_EQ(profile.sublayerCount(), c.sublayers);
        EXPECT_EQ(profile.levelCount(), 2 * c.sublayers + 1);
        EXPECT_EQ(profile.levelDepth.back(), c.columnBottom);
        EXPECT_EQ(profile.firstSublayer.size(), problem.layers.size());
    }
}

TEST(SublayerBuilder, LevelsAreTopsMidpointsAndBottomsEveryQuarter) {
    Problem problem = layered({3.0f, 5.0f});
    problem.layers[1].curveNumber = 2;
    problem.layers[1].unitWeight = 110.0f;
    problem.layers[1].thicknessFactor = 0.5f;
    const SoilProfile profile = buildSublayers(problem);
    ASSERT_EQ(profile.levelCount(), 21);
    for (std::size_t k = 0; k < 21; ++k) EXPECT_EQ(profile.levelDepth[k], 0.25f * static_cast<float>(k)) << k;
    EXPECT_EQ(profile.midpointDepth(3), 1.75f);
    // sublayer 5 (0-based) is the last of the first layer, 6 the first of the second
    EXPECT_EQ(profile.sublayers[5].curveNumber, 1);
    EXPECT_EQ(profile.sublayers[5].unitWeight, 120.0f);
    EXPECT_EQ(profile.sublayers[6].curveNumber, 2);
    EXPECT_EQ(profile.sublayers[6].unitWeight, 110.0f);
    EXPECT_EQ(profile.sublayers[6].thicknessFactor, 0.5f);
    EXPECT_EQ(profile.sublayers[9].thickness, 0.5f);
    EXPECT_EQ(profile.sublayers[9].bottomDepth, 5.0f);
}

TEST(SublayerBuilder, StartingSublayerIsTheFirstOfTheStartingLayer) {
    const Problem problem = layered({3.0f, 3.2f, 5.0f});  // layer 2 is too thin for a sublayer
    const SoilProfile profile = buildSublayers(problem);
    ASSERT_EQ(profile.sublayerCount(), 9);
    EXPECT_EQ(profile.firstSublayer, (std::vector<std::int32_t>{0, 6, 6}));
    EXPECT_EQ(profile.startSublayer(1), 0);
    EXPECT_EQ(profile.startSublayer(2), 6);  // no sublayer of its own: the next layer's first
    EXPECT_EQ(profile.startSublayer(3), 6);
    // a layer outside the profile starts below the last sublayer
    EXPECT_EQ(profile.startSublayer(0), 9);
    EXPECT_EQ(profile.startSublayer(4), 9);

    // a last layer without sublayers starts below the last one too
    const SoilProfile thinBottom = buildSublayers(layered({1.0f, 1.2f}));
    EXPECT_EQ(thinBottom.startSublayer(2), 2);
}

TEST(SublayerBuilder, CountStopsPastTheLimitWithoutOverflow) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct { std::initializer_list<float> bottoms; std::int64_t limit; std::int64_t count; } cases[] = {
        {{387.5f},            kLegacyLimit, kLegacyLimit},
        {{388.0f},            kLegacyLimit, kLegacyLimit + 1},
        {{200.0f, 388.0f},    kLegacyLimit, kLegacyLimit + 1},  // the sum passes the limit
        {{1e30f},             kLegacyLimit, kLegacyLimit + 1},
        {{3.0e38f},           kLegacyLimit, kLegacyLimit + 1},
        {{-3.0e38f, 3.0e38f}, kLegacyLimit, kLegacyLimit + 1},  // a thickness of +inf
        {{kNaN},              kLegacyLimit, kLegacyLimit + 1},
        {{387.5f},            kIndexLimit,  775},
        {{1e30f},             kIndexLimit,  kIndexLimit + 1},
        {{-3.0e38f, 3.0e38f}, kIndexLimit,  kIndexLimit + 1},
        {{kNaN},              kIndexLimit,  kIndexLimit + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "first bottom " << *c.bottoms.begin() << ", limit " << c.limit);
        EXPECT_EQ(countSublayers(layered(c.bottoms), c.limit), c.count);
    }
}

TEST(Overburden, AddsHalfSublayerWeightsInOrder) {
    SoilProfile profile = buildSublayers(layered({2.0f}));
    computeOverburden(profile, 1.0f);
    // 120 lb/ft3 x 0.25 ft / 1000 = 0.03 ksf per half sublayer
    const float expected[] = {0.03f, 0.09f, 0.15f, 0.21f};
    ASSERT_EQ(profile.sublayerCount(), 4);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(profile.sublayers[k].overburden, expected[k], 1e-7f);
}

TEST(Overburden, SiMassDensityTimesGravity) {
    Problem problem;
    setLayers(problem, {1.0f}, 18.0f * 101.972f);
    SoilProfile profile = buildSublayers(problem);
    computeOverburden(profile, 9.80665f);
    EXPECT_NEAR(profile.sublayers[0].overburden, 4.5f, 0.01f);
    EXPECT_NEAR(profile.sublayers[1].overburden, 13.5f, 0.01f);
}

}  // namespace
}  // namespace morvex
