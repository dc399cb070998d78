/*
 * Checks that loadStages groups a problem's loaded areas and pile groups into stages by the day
 * each load is applied and the days it ramps over, and orders those stages by time. It also checks
 * that stageLoadNames lists each stage's loads by name. A small helper builds rectangular areas
 * that differ only in those three values.
 */
#include "export/LoadStages.h"
#include "model/LoadStages.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace morvex {
namespace {

// Builds a rectangle whose only set fields are its id, its application day and its ramp length, so
// each case in the test varies just those.
LoadedArea area(std::string id, float appliedAt, float rampDays) {
    LoadedArea a;
    a.id = std::move(id);
    a.shape = kShapeRectangle;
    a.appliedAt = appliedAt;
    a.rampDays = rampDays;
    return a;
}

TEST(LoadStages, LoadsPlacedTogetherAreOneStageInTimeOrder) {
    Problem problem;
    // The ids carry stray spaces that the expected names lack. B2 and D4 share a start and a ramp,
    // so they form one stage even though C3 lies between them in the list.
    problem.areas = {area("B2  ", 30.0f, 10.0f), area(" A1", 0.0f, 0.0f), area("C3", 30.0f, 0.0f),
                     area("D4", 30.0f, 10.0f), area("E5", NAN, 0.0f)};
    PileGroup group;
    group.appliedAt = 30.0f;
    group.rampDays = 10.0f;
    problem.pileGroups = {PileGroup{}, group};
    const std::vector<LoadStage> stages = loadStages(problem);
    // Day 0 (A1 and the first pile group), day 30 at once (C3), days 30 to 40 (B2, D4, PG2);
    // E5 has no time.
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0].start, 0.0f);
    EXPECT_EQ(stages[0].end, 0.0f);
    const auto names = [&](std::size_t s) { return stageLoadNames(problem, stages[s]); };
    EXPECT_EQ(names(0), (std::vector<std::string>{"A1", "PG1"}));
    EXPECT_EQ(stages[1].start, 30.0f);
    EXPECT_EQ(stages[1].end, 30.0f);
    EXPECT_EQ(names(1), (std::vector<std::string>{"C3"}));
    EXPECT_EQ(stages[2].end, 40.0f);
    EXPECT_EQ(names(2), (std::vector<std::string>{"B2", "D4", "PG2"}));
    // A stage's areas are indices into problem.areas, so B2 and D4 appear as 0 and 3.
    EXPECT_EQ(stages[2].areas, (std::vector<std::size_t>{0, 3}));
    // A problem with no loads gives no stages.
    EXPECT_TRUE(loadStages(Problem{}).empty());
}

}  // namespace
}  // namespace morvex
