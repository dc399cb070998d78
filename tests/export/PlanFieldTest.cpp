/*
 * Checks the colour ramps that contours are drawn in, and the values and words a PlanField gives a
 * plan view. The first test checks contourColour against a table of levels for the settlement and
 * probability ramps. The second test covers totalSettlementField built from completed, missing and
 * cancelled results. It then builds a probability field by hand and checks how values are scaled
 * and rounded, how the heading and titles are formed from the name and unit, and how a set
 * subtitle or largestTitle replaces the generated text.
 */
#include "export/PlanField.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace morvex {
namespace {

// The ramps' ends are ColorBrewer's Blues and Purples, classes 5 and 9 of 9; a single level
// takes the deep end.
TEST(PlanField, ContourColoursRunFromLightToDeep) {
    // Each case gives a ramp, a level index, the number of levels, and the hex colour
    // contourColour should return.
    struct Case { FieldColours colours; std::size_t level, count; const char* expected; };
    constexpr Case kCases[] = {
        {FieldColours::Settlement,  0, 9, "#6baed6"},
        {FieldColours::Settlement,  8, 9, "#08306b"},
        {FieldColours::Settlement,  1, 1, "#08306b"},
        {FieldColours::Settlement,  1, 3, "#3a6fa1"},
        {FieldColours::Probability, 0, 9, "#9e9ac8"},
        {FieldColours::Probability, 8, 9, "#3f007d"},
        {FieldColours::Probability, 1, 1, "#3f007d"},
    };
    for (const Case& c : kCases) {
        // The trace names the level and the count, so a failing case can be told apart from the
        // others.
        SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.count));
        EXPECT_EQ(contourColour(c.colours, c.level, c.count), c.expected);
    }
}

// The totals' words are those the plan view has always written; a field's follow its name.
TEST(PlanField, WordsTheMap) {
    Problem problem;
    problem.unitSystem = kUnitSystemSI;
    problem.points.push_back({1, 0.0f, 0.0f, 1});
    Results results(1, 0, 1);
    // Only completed results give a field with values; the null and cancelled cases below both
    // give an empty one.
    results.outcome = Outcome::Completed;
    results.totalSettlement(0) = 12.375f;
    const PlanField totals = totalSettlementField(problem, &results);
    EXPECT_EQ(totals.values, std::vector<double>{12.375});
    EXPECT_EQ(shownValueText(totals, 12.375), "12.4 mm");  // S.I.: to a tenth of a millimetre
    EXPECT_EQ(fieldHeading(totals), "Plan view: loaded areas and total settlement (mm)");
    EXPECT_EQ(largestValueTitle(totals), "Largest settlement");
    EXPECT_EQ(contourTitle(totals), "Total settlement contour");
    EXPECT_TRUE(totalSettlementField(problem, nullptr).values.empty());
    results.outcome = Outcome::Cancelled;
    EXPECT_TRUE(totalSettlementField(problem, &results).values.empty());

    // Scale 100 turns the fraction 0.62 into 62, and 0 decimals shows it as a whole number with
    // the unit after a space.
    PlanField probability;
    probability.name = "probability of exceeding 2 in";
    probability.unit = "%";
    probability.scale = 100.0;
    probability.decimals = 0;
    EXPECT_EQ(shownValueText(probability, 0.62), "62 %");
    // The heading puts the unit in brackets after the name, and the contour title starts the name
    // with a capital letter.
    EXPECT_EQ(fieldHeading(probability), "Plan view: loaded areas and probability of exceeding 2 in (%)");
    EXPECT_EQ(largestValueTitle(probability), "Largest probability of exceeding 2 in");
    EXPECT_EQ(contourTitle(probability), "Probability of exceeding 2 in contour");
    // Once set, the subtitle and largestTitle are returned in place of the generated heading and
    // largest-value title.
    probability.subtitle = "Study of 2000 samples";
    probability.largestTitle = "Most likely to exceed 2 in";
    EXPECT_EQ(fieldHeading(probability), "Study of 2000 samples");
    EXPECT_EQ(largestValueTitle(probability), "Most likely to exceed 2 in");
}

}  // namespace
}  // namespace morvex
