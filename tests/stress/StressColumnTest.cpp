#include "stress/StressColumn.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "soil/SublayerBuilder.h"
#include "support/ProblemBuilder.h"

namespace morvex {
namespace {

// One point's column below a problem's loads; the profile is built from the problem's layers.
struct Column {
    explicit Column(std::initializer_list<float> bottoms) {
        testing::setLayers(problem, bottoms);
        profile = buildSublayers(problem);
        stress.assign(profile.levelDepth.size(), 0.0f);
    }
    const std::vector<float>& at(PlanPoint point) {
        const PreparedLoads loads = prepareLoads(problem);
        accumulatePointStress(loads, profile.levelDepth, point, stress);
        return stress;
    }
    Problem problem;
    SoilProfile profile;
    std::vector<float> stress;
};

// A profile 2.0 deep: 4 sublayers, 9 levels every 0.25.
Column shallow() { return Column({2.0f}); }

LoadedArea circle(float diameter, float loading, float elevation) {
    LoadedArea area;
    area.shape = kShapeCircle;
    area.xLength = diameter;
    area.loading = loading;
    area.elevation = elevation;
    return area;
}

constexpr PlanPoint kOrigin{0.0f, 0.0f};

TEST(StressColumn, NoLoadsZeroesTheColumnAndItsAverages) {
    Column column = shallow();
    column.stress.assign(column.stress.size(), 7.0f);  // left from another point
    ASSERT_EQ(column.at(kOrigin).size(), 9u);
    for (const float cell : column.stress) EXPECT_EQ(cell, 0.0f);
    std::vector<float> averages(4, 7.0f);
    averagePointStress(column.stress, 0, averages);
    for (const float average : averages) EXPECT_EQ(average, 0.0f);
}

TEST(StressColumn, CircleIncrementIsTheFactorCutToFiveDecimals) {
    Column column = shallow();
    column.problem.areas = {circle(2.0f, 1.0f, 0.0f)};
    const std::vector<float>& stress = column.at(kOrigin);
    EXPECT_EQ(stress[0], 1.0f);  // the loaded surface itself
    // depth 0.5 below the centre of a circle of radius 1: 1 - 0.2 sqrt(0.2) = 0.910557...
    EXPECT_EQ(stress[2], 0.00001f * 91055.0f);
}

TEST(StressColumn, RimAndBaseSnapping) {
    Column column = shallow();
    column.problem.areas = {circle(2.0f, 2.0f, 0.0f)};
    // within 1e-5 of the rim: below it
    EXPECT_EQ(column.at({1.000005f, 0.0f})[0], (0.00001f * 2.0f) * 50000.0f);

    // a base 0.000003 below a level counts that level as the base; 0.00002 does not
    column.problem.areas = {circle(2.0f, 1.0f, 0.500003f)};
    EXPECT_EQ(column.at(kOrigin)[2], 1.0f);
    column.problem.areas = {circle(2.0f, 1.0f, 0.50002f)};
    const std::vector<float>& stress = column.at(kOrigin);
    EXPECT_EQ(stress[2], 0.0f);
    EXPECT_GT(stress[3], 0.0f);
}

TEST(StressColumn, PileGroupDropsItsFirstPositiveLevelPerPoint) {
    Column column({8.0f});
    PileGroup group;
    group.lowerPileDepth = 5.0f;
    group.xLength = 2.0f;
    group.yLength = 3.0f;
    group.loading = 100.0f;
    column.problem.pileType = PileType::LoadAtLowerDepth;
    column.problem.pileGroups = {group};
    const std::vector<float> centre = column.at(kOrigin);
    EXPECT_EQ(centre[20], 0.0f);  // depth 5.0: h = 0
    EXPECT_EQ(centre[21], 0.0f);  // depth 5.25: first positive factor, dropped
    EXPECT_EQ(centre[22], 100.0f * (1.0f / (3.5f * 2.5f)));
    EXPECT_EQ(centre[24], 100.0f * (1.0f / (4.0f * 3.0f)));

    // At x = 1.2 the spread footprint (half width 1 + h/2) first reaches the point at depth
    // 5.5: that level is this point's first positive one and is dropped instead.
    const std::vector<float> offCentre = column.at({1.2f, 0.0f});
    EXPECT_EQ(offCentre[21], 0.0f);
    EXPECT_EQ(offCentre[22], 0.0f);
    EXPECT_EQ(offCentre[23], 100.0f * (1.0f / (3.75f * 2.75f)));
}

TEST(StressColumn, EachCellSumsTheLoadsInInputOrderAreasFirst) {
    Column column({1.0f, 3.0f});
    LoadedArea turned;
    turned.shape = kShapeRectangle;
    turned.x = 0.5f;
    turned.y = -0.25f;
    turned.xLength = 3.0f;
    turned.yLength = 2.0f;
    turned.slope = 0.75f;
    turned.loading = 2.5f;
    LoadedArea deepRectangle = turned;
    deepRectangle.slope = 0.0f;
    deepRectangle.loading = 1.75f;
    deepRectangle.elevation = 1.0f;
    PileGroup group;
    group.x = 0.25f;
    group.xLength = 1.5f;
    group.yLength = 1.0f;
    group.upperPileDepth = 0.5f;
    group.lowerPileDepth = 2.0f;
    group.loading = 30.0f;
    PileGroup wideGroup = group;
    wideGroup.xLength = 4.0f;
    wideGroup.loading = 45.0f;
    const std::vector<LoadedArea> areas = {turned, circle(3.0f, 1.25f, 0.0f), deepRectangle};
    const std::vector<PileGroup> groups = {group, wideGroup};
    column.problem.pileType = PileType::LoadTwoThirdsDown;
    const PlanPoint point{0.75f, 0.5f};

    // each load alone
    std::vector<std::vector<float>> alone;
    for (const LoadedArea& area : areas) {
        column.problem.areas = {area};
        column.problem.pileGroups.clear();
        alone.push_back(column.at(point));
    }
    column.problem.areas.clear();
    for (const PileGroup& pileGroup : groups) {
        column.problem.pileGroups = {pileGroup};
        alone.push_back(column.at(point));
    }

    column.problem.areas = areas;
    column.problem.pileGroups = groups;
    const std::vector<float>& all = column.at(point);
    for (std::size_t k = 0; k < all.size(); ++k) {
        float sum = 0.0f;
        for (const std::vector<float>& load : alone) sum = sum + load[k];
        EXPECT_EQ(all[k], sum) << "level " << k;
    }
    // every load reaches the point somewhere, so the sum is a sum of five
    for (const std::vector<float>& load : alone) {
        EXPECT_TRUE(std::any_of(load.begin(), load.end(), [](float cell) { return cell > 0.0f; }));
    }
}

TEST(StressColumn, SimpsonAverageAndZeroAboveTheStartingSublayer) {
    std::vector<float> stress(9, 9.0f);
    stress[4] = 1.0f;  // sublayer 2 (0-based): top 1.0, midpoint 2.0, bottom 4.0
    stress[5] = 2.0f;
    stress[6] = 4.0f;
    std::vector<float> averages(4, 7.0f);
    averagePointStress(stress, 0, averages);
    EXPECT_EQ(averages[2], 13.0f / 6.0f);
    EXPECT_EQ(averages[0], 9.0f);

    std::vector<float> belowStart(4, 7.0f);
    std::fill(stress.begin(), stress.end(), 9.0f);
    averagePointStress(stress, 2, belowStart);
    EXPECT_EQ(belowStart, (std::vector<float>{0.0f, 0.0f, 9.0f, 9.0f}));
    averagePointStress(stress, 4, belowStart);  // starting below the last sublayer
    EXPECT_EQ(belowStart, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(StressColumn, TruncatedIncrementCutsTowardZero) {
    EXPECT_EQ(truncatedIncrement(91055.9f, 1.0f), 0.00001f * 91055.0f);
    EXPECT_EQ(truncatedIncrement(0.99f, 5.0f), 0.0f);
    EXPECT_EQ(truncatedIncrement(-12.7f, 1.0f), 0.00001f * -12.0f);
    EXPECT_EQ(truncatedIncrement(50000.0f, 2.0f), (0.00001f * 2.0f) * 50000.0f);
}

}  // namespace
}  // namespace morvex
