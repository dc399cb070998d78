#include "soil/SublayerBuilder.h"

#include <gtest/gtest.h>

#include "soil/Overburden.h"
#include "support/ProblemBuilder.h"

namespace morvex {
namespace {

using testing::makeProblem;
using testing::setLayers;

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
        auto problem = makeProblem();
        setLayers(*problem, c.bottoms);
        SCOPED_TRACE(c.sublayers);
        EXPECT_EQ(countSublayers(*problem), c.sublayers);
        buildSublayers(*problem);
        EXPECT_EQ(problem->sublayerCount, c.sublayers);
        EXPECT_EQ(problem->levelCount, 2 * c.sublayers + 1);
        EXPECT_EQ(problem->grid.levelDepth[static_cast<std::size_t>(problem->levelCount)], c.columnBottom);
    }
}

TEST(SublayerBuilder, LevelsAreTopsMidpointsAndBottomsEveryQuarter) {
    auto problem = makeProblem();
    setLayers(*problem, {3.0f, 5.0f});
    problem->layers[2].curveNumber = 2;
    buildSublayers(*problem);
    for (std::int32_t k = 1; k <= 21; ++k) {
        EXPECT_EQ(problem->grid.levelDepth[static_cast<std::size_t>(k)], 0.25f * static_cast<float>(k - 1));
    }
    EXPECT_EQ(problem->sublayers[6].curveNumber, 1);
    EXPECT_EQ(problem->sublayers[7].curveNumber, 2);
    EXPECT_EQ(problem->sublayers[10].thickness, 0.5f);
}

TEST(SublayerBuilder, StartingSublayerIsTheFirstOfTheStartingLayer) {
    auto problem = makeProblem();
    setLayers(*problem, {3.0f, 3.2f, 5.0f});  // layer 2 is too thin for a sublayer
    problem->pointCount = 3;
    problem->points[1].startLayer = 1;
    problem->points[2].startLayer = 2;
    problem->points[3].startLayer = 3;
    buildSublayers(*problem);
    EXPECT_EQ(problem->points[1].startSublayer, 1);
    EXPECT_EQ(problem->points[2].startSublayer, 7);  // no sublayer of its own: the next layer's first
    EXPECT_EQ(problem->points[3].startSublayer, 7);
}

TEST(SublayerBuilder, RefusesProfilesBeyondCapacityWithoutOverflow) {
    const struct { float bottom; std::int32_t count; } cases[] = {
        {387.5f, kMaxSublayers},
        {388.0f, kMaxSublayers + 1},
        {1e30f, kMaxSublayers + 1},
        {3.0e38f, kMaxSublayers + 1},
    };
    for (const auto& c : cases) {
        auto problem = makeProblem();
        setLayers(*problem, {c.bottom});
        EXPECT_EQ(countSublayers(*problem), c.count) << c.bottom;
    }
    auto problem = makeProblem();
    setLayers(*problem, {-3.0e38f, 3.0e38f});  // a thickness of +inf
    EXPECT_EQ(countSublayers(*problem), kMaxSublayers + 1);
}

TEST(Overburden, AddsHalfSublayerWeightsInOrder) {
    auto problem = makeProblem();
    setLayers(*problem, {2.0f}, 120.0f);
    problem->gravityFactor = 1.0f;
    buildSublayers(*problem);
    computeOverburden(*problem);
    // 120 lb/ft3 x 0.25 ft / 1000 = 0.03 ksf per half sublayer
    const float expected[] = {0.03f, 0.09f, 0.15f, 0.21f};
    for (std::size_t k = 1; k <= 4; ++k) EXPECT_NEAR(problem->sublayers[k].overburden, expected[k - 1], 1e-7f);
}

TEST(Overburden, SiMassDensityTimesGravity) {
    auto problem = makeProblem();
    setLayers(*problem, {1.0f}, 18.0f * 101.972f);
    problem->gravityFactor = 9.80665f;
    buildSublayers(*problem);
    computeOverburden(*problem);
    EXPECT_NEAR(problem->sublayers[1].overburden, 4.5f, 0.01f);
    EXPECT_NEAR(problem->sublayers[2].overburden, 13.5f, 0.01f);
}

}  // namespace
}  // namespace morvex
