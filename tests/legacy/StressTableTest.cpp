/*
 * Checks Table 6, the average stress increase table written by writeStressTable. Its paging
 * matches Table 7: up to seven points per page, up to 18 sublayer rows per page, and all sublayers
 * of one group before the next group. The differences are that depths print in F7.2, the heading
 * adds a STRESS column label, and there is no total row and no plot output. The rows helper builds
 * the expected depth rows from kDepths, and pages compare against
 * reportfixture::expectedPageStart(true).
 */
#include "legacy/StressTable.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ReportFixture.h"

namespace morvex {
namespace {

using reportfixture::lines;

// As in Table 7, the first title pads with blanks where later pages print (CONT).
const std::string kFirstTitle = lines({"      TABLE 6 = AVERAGE STRESS INCREASE       ", ""});
const std::string kLaterTitle = lines({"      TABLE 6 = AVERAGE STRESS INCREASE (CONT)", ""});
const std::string kDepthHeadingUS = lines({"", "        DEPTH, FT                    STRESS, KSF"});

// Point 3 starts at sublayer 5: zeros above, one of them with its sign bit set, all
// printed 0.000. The POINT NO. record ends after the third number.
TEST(StressTable, ThreePointsAndTenSublayersFillOnePage) {
    // Three points numbered 11 to 13 over ten sublayers in U.S. units.
    auto fixture = reportfixture::makeResultProblem(kUnitSystemUS, 3, 10, 11);
    Results& results = fixture.results;
    for (std::size_t k = 0; k < 10; ++k) {
        // The increase steps by 0.125 per sublayer: point 1's sublayer 1 is 10.125, and its
        // sublayer 10 is 11.25.
        const float row = 0.125f * static_cast<float>(k + 1);
        results.averageIncrease(0)[k] = 10.0f + row;
        results.averageIncrease(1)[k] = 20.0f + row;
        results.averageIncrease(2)[k] = k < 4 ? 0.0f : 30.0f + row;
    }
    // A negative zero in point 3's fourth sublayer must print 0.000 like the zeros above it.
    results.averageIncrease(2)[3] = -0.0f;
    StringSink out;
    writeStressTable(out, fixture.problem, fixture.profile, results);
    // Depths print with two decimals here (0.25), while values keep three (10.125).
    EXPECT_EQ(out.bytes(), reportfixture::expectedPageStart(true) + kFirstTitle + lines({
        "",
        "      SETTLEMENT",
        "       POINT NO.        11      12      13",
    }) + kDepthHeadingUS + lines({
        "", "           0.25       10.125  20.125   0.000",
        "", "           0.75       10.250  20.250   0.000",
        "", "           1.25       10.375  20.375   0.000",
        "", "           1.75       10.500  20.500   0.000",
        "", "           2.25       10.625  20.625  30.625",
        "", "           2.75       10.750  20.750  30.750",
        "", "           3.25       10.875  20.875  30.875",
        "", "           3.75       11.000  21.000  31.000",
        "", "           4.25       11.125  21.125  31.125",
        "", "           4.75       11.250  21.250  31.250",
    }));
}

// Midpoint depths of sublayers 1..20 in F7.2.
constexpr std::string_view kDepths[] = {
    "   0.25", "   0.75", "   1.25", "   1.75", "   2.25", "   2.75", "   3.25", "   3.75", "   4.25", "   4.75",
    "   5.25", "   5.75", "   6.25", "   6.75", "   7.25", "   7.75", "   8.25", "   8.75", "   9.25", "   9.75",
};

// Expected depth rows for sublayers top to bottom, 1-based, each after an empty record, with the
// same values text on every row.
std::string rows(std::int32_t top, std::int32_t bottom, std::string_view values) {
    std::string text;
    for (std::int32_t k = top; k <= bottom; ++k) {
        text += lines({"", "        " + std::string(kDepths[k - 1]) + "     " + std::string(values)});
    }
    return text;
}

// All sublayers of points 1-7 before point 8; only the very first page is untitled.
TEST(StressTable, EightPointsAndTwentySublayersTakeFourPagesInGroupOrder) {
    auto fixture = reportfixture::makeResultProblem(kUnitSystemUS, 8, 20, 1);
    for (std::size_t p = 0; p < 8; ++p) {
        // Point p gets the increase p in every sublayer, so each column names its point.
        for (float& increase : fixture.results.averageIncrease(p)) increase = static_cast<float>(p + 1);
    }
    StringSink out;
    writeStressTable(out, fixture.problem, fixture.profile, fixture.results);
    const std::string pageStart = reportfixture::expectedPageStart(true);
    const std::string pointsOneToSeven =
        lines({"", "      SETTLEMENT", "       POINT NO.         1       2       3       4       5       6       7"}) +
        kDepthHeadingUS;
    const std::string pointEight = lines({"", "      SETTLEMENT", "       POINT NO.         8"}) + kDepthHeadingUS;
    constexpr std::string_view kValuesOneToSeven = "   1.000   2.000   3.000   4.000   5.000   6.000   7.000";
    // Four pages: points 1 to 7 over sublayers 1 to 18, then 19 to 20, then point 8 over the same
    // two ranges. There is no total row between the groups.
    EXPECT_EQ(out.bytes(),
              pageStart + kFirstTitle + pointsOneToSeven + rows(1, 18, kValuesOneToSeven) +
              pageStart + kLaterTitle + pointsOneToSeven + rows(19, 20, kValuesOneToSeven) +
              pageStart + kLaterTitle + pointEight + rows(1, 18, "   8.000") +
              pageStart + kLaterTitle + pointEight + rows(19, 20, "   8.000"));
}

TEST(StressTable, TakesTheSIUnits) {
    const auto fixture = reportfixture::makeResultProblem(kUnitSystemSI, 1, 1, 1);
    StringSink out;
    writeStressTable(out, fixture.problem, fixture.profile, fixture.results);
    // Only the S.I. heading is searched for: "DEPTH, M" and "STRESS, KPA" at the same columns as
    // the U.S. labels.
    EXPECT_NE(out.bytes().find(lines({"", "        DEPTH, M                     STRESS, KPA", ""})), std::string::npos);
}

TEST(StressTable, WritesNoPageWithoutSublayers) {
    const auto fixture = reportfixture::makeResultProblem(kUnitSystemUS, 8, 0, 1);
    StringSink out;
    writeStressTable(out, fixture.problem, fixture.profile, fixture.results);
    // Without sublayers Table 6 writes nothing at all, not even a page start. Table 7, by
    // contrast, still writes totals.
    EXPECT_EQ(out.bytes(), "");
}

}  // namespace
}  // namespace morvex
