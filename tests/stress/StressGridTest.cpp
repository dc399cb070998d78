/*
 * Checks how accumulateStresses fills the grid of stress increases and writes its log, and how
 * averageStresses turns each point's column into sublayer averages. Both work on one ProblemData
 * whose arrays are indexed from 1, as stressIncrease[level][point] and
 * averageIncrease[sublayer][point]. A problem needs its layers set and buildSublayers run before
 * accumulateStresses, and averageStresses reads the grid that accumulateStresses left. Pile groups
 * share the areas array with the loaded areas and come after them.
 */
#include "stress/StressGrid.h"

#include <cmath>

#include <gtest/gtest.h>

#include "soil/SublayerBuilder.h"
#include "support/ProblemBuilder.h"
#include "textio/RecordSink.h"

namespace morvex {
namespace {

// A profile 2.0 deep (4 sublayers, 9 levels every 0.25) with `points` points at the origin.
std::unique_ptr<ProblemData> column(std::int32_t points) {
    auto problem = testing::makeProblem();
    testing::setLayers(*problem, {2.0f});
    problem->pointCount = points;
    // Points are numbered from 1, so the loop runs from 1 to points inclusive; each point starts
    // at layer 1, set before buildSublayers runs.
    for (std::int32_t i = 1; i <= points; ++i) problem->points[static_cast<std::size_t>(i)].startLayer = 1;
    buildSublayers(*problem);
    return problem;
}

// xLength carries the diameter, and elevation is the depth of the loaded base.
LoadedArea circle(float diameter, float loading, float elevation) {
    LoadedArea area;
    area.shape = kShapeCircle;
    area.xLength = diameter;
    area.loading = loading;
    area.elevation = elevation;
    return area;
}

TEST(StressGrid, NoLoadsWritesOnlyTheCountsRecordAndZeroes) {
    auto problem = column(2);
    // A stale value here must be zeroed by the run, not added to.
    problem->grid.stressIncrease[3][1] = 7.0f;  // left from an earlier run
    StringSink log;
    accumulateStresses(*problem, log);
    // The counts record holds the area count and the pile count, each right-aligned in 12 columns,
    // ended by CRLF.
    EXPECT_EQ(log.bytes(), "           0           0\r\n");
    EXPECT_EQ(problem->grid.stressIncrease[3][1], 0.0f);
    averageStresses(*problem);
    for (std::size_t s = 1; s <= 4; ++s) EXPECT_EQ(problem->grid.averageIncrease[s][2], 0.0f);
}

TEST(StressGrid, ProgressLinesAreasFirstThenPilesPerPoint) {
    auto problem = column(2);
    problem->areaCount = 1;
    problem->pileGroupCount = 1;
    problem->areas[1] = circle(2.0f, 1.0f, 0.0f);
    // With one area, the pile group sits right after it at index 2.
    problem->areas[2].shape = kShapePileGroup;
    problem->areas[2].pileType = 1;
    StringSink log;
    accumulateStresses(*problem, log);
    // Every point is done for one load before the next load starts, and areas come before piles.
    EXPECT_EQ(log.bytes(),
              "           1           1\r\n"
              "     COMPUTING AREA   1 AT POINT   1\r\n"
              "     COMPUTING AREA   1 AT POINT   2\r\n"
              "     COMPUTING PILE   1 AT POINT   1\r\n"
              "     COMPUTING PILE   1 AT POINT   2\r\n");
}

TEST(StressGrid, CircleIncrementIsTheFactorCutToFiveDecimals) {
    auto problem = column(1);
    problem->areaCount = 1;
    problem->areas[1] = circle(2.0f, 1.0f, 0.0f);
    StringSink log;
    accumulateStresses(*problem, log);
    // Level 1 is at depth 0, and levels are 0.25 apart, so level 3 is at 0.5.
    EXPECT_EQ(problem->grid.stressIncrease[1][1], 1.0f);  // the loaded surface itself
    // depth 0.5 below the centre of a circle of radius 1: 1 - 0.2 sqrt(0.2) = 0.910557...
    EXPECT_EQ(problem->grid.stressIncrease[3][1], 0.00001f * 91055.0f);
}

TEST(StressGrid, RimAndBaseSnapping) {
    auto problem = column(1);
    problem->areaCount = 1;
    problem->areas[1] = circle(2.0f, 2.0f, 0.0f);
    problem->points[1].x = 1.000005f;  // within 1e-5 of the rim: below it
    StringSink log;
    accumulateStresses(*problem, log);
    // The rim factor 0.5 is 50000 units of 1e-5, scaled by the load 2.0 in that order.
    EXPECT_EQ(problem->grid.stressIncrease[1][1], (0.00001f * 2.0f) * 50000.0f);

    // a base 0.000003 below a level counts that level as the base; 0.00002 does not
    problem->points[1].x = 0.0f;
    problem->areas[1] = circle(2.0f, 1.0f, 0.500003f);
    // The same log is reused; each call starts the grid again from zero.
    accumulateStresses(*problem, log);
    EXPECT_EQ(problem->grid.stressIncrease[3][1], 1.0f);
    problem->areas[1] = circle(2.0f, 1.0f, 0.50002f);
    accumulateStresses(*problem, log);
    EXPECT_EQ(problem->grid.stressIncrease[3][1], 0.0f);
    EXPECT_GT(problem->grid.stressIncrease[4][1], 0.0f);
}

TEST(StressGrid, PileGroupDropsItsFirstPositiveLevelPerPoint) {
    auto problem = testing::makeProblem();
    testing::setLayers(*problem, {8.0f});
    problem->pointCount = 1;
    problem->points[1].startLayer = 1;
    buildSublayers(*problem);
    problem->pileGroupCount = 1;
    // With no areas, the group takes index 1; pileValue2 gives the transfer depth 5.0 for type 3.
    LoadedArea& group = problem->areas[1];
    group = LoadedArea{};
    group.shape = kShapePileGroup;
    group.pileType = 3;
    group.pileValue2 = 5.0f;
    group.xLength = 2.0f;
    group.yLength = 3.0f;
    group.loading = 100.0f;
    StringSink log;
    accumulateStresses(*problem, log);
    const auto& g = problem->grid.stressIncrease;
    // Level k lies at depth (k - 1) x 0.25, so level 21 is at 5.0.
    EXPECT_EQ(g[21][1], 0.0f);  // depth 5.0: h = 0
    EXPECT_EQ(g[22][1], 0.0f);  // depth 5.25: first positive factor, dropped
    EXPECT_EQ(g[23][1], 100.0f * (1.0f / (3.5f * 2.5f)));
    EXPECT_EQ(g[25][1], 100.0f * (1.0f / (4.0f * 3.0f)));
}

TEST(StressGrid, SimpsonAverageAndZeroAboveTheStartingSublayer) {
    auto problem = column(2);
    auto& g = problem->grid.stressIncrease;
    for (std::size_t k = 1; k <= 9; ++k) g[k][1] = g[k][2] = 9.0f;
    // By Simpson's rule, (1 + 4 x 2 + 4) / 6 gives 13/6.
    g[5][1] = 1.0f;  // sublayer 3: top 1.0, midpoint 2.0, bottom 4.0
    g[6][1] = 2.0f;
    g[7][1] = 4.0f;
    // Sublayers above the starting one average to 0, even though their cells hold 9.
    problem->points[2].startSublayer = 3;
    averageStresses(*problem);
    EXPECT_EQ(problem->grid.averageIncrease[3][1], 13.0f / 6.0f);
    EXPECT_EQ(problem->grid.averageIncrease[1][2], 0.0f);
    EXPECT_EQ(problem->grid.averageIncrease[2][2], 0.0f);
    EXPECT_EQ(problem->grid.averageIncrease[3][2], 9.0f);
}

TEST(StressGrid, TruncatedIncrementCutsTowardZero) {
    // The increment is cut toward zero to whole units of 1e-5 and then scaled by the load: 91055.9
    // keeps 91055, 0.99 gives 0, and -12.7 gives -12.
    EXPECT_EQ(truncatedIncrement(91055.9f, 1.0f), 0.00001f * 91055.0f);
    EXPECT_EQ(truncatedIncrement(0.99f, 5.0f), 0.0f);
    EXPECT_EQ(truncatedIncrement(-12.7f, 1.0f), 0.00001f * -12.0f);
    EXPECT_EQ(truncatedIncrement(50000.0f, 2.0f), (0.00001f * 2.0f) * 50000.0f);
}

}  // namespace
}  // namespace morvex
