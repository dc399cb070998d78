/*
 * Checks Table 7, the settlement table, together with the plot records written beside it.
 * writeSettlementTable takes a report sink and a plot sink. MergedSinks interleaves the two in
 * write order, and plot records carry a "plot> " prefix, so one string shows where each record
 * falls. Points go in groups of up to seven per page, with up to 18 sublayer rows per page. A
 * group's total row ends its last page, and the group's plot records follow it before the next
 * group starts. rows, plotPoints and eightPoints build the expected text and the data.
 */
#include "legacy/SettlementTable.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ReportFixture.h"

namespace morvex {
namespace {

using reportfixture::lines;

// The first page's title ends in blanks where later pages print (CONT), so both titles have the
// same length.
const std::string kFirstTitleUS = lines({"      TABLE 7 - COMPUTED SETTLEMENT IN INCHES           ", ""});
const std::string kLaterTitleUS = lines({"      TABLE 7 - COMPUTED SETTLEMENT IN INCHES     (CONT)", ""});
const std::string kDepthHeadingUS = lines({"", "        DEPTH, FT"});

// Point 3 starts at sublayer 5, zeros above (one with its sign bit set) print 0.000. The
// total row closes the page, and the group's plot records follow it.
TEST(SettlementTable, ThreePointsAndTenSublayersFillOnePageThenThePlotPoints) {
    // Three points and ten sublayers in U.S. units; the POINT NO. record shows the points as 11,
    // 12 and 13.
    auto fixture = reportfixture::makeResultProblem(kUnitSystemUS, 3, 10, 11);
    Results& results = fixture.results;
    for (std::size_t k = 0; k < 10; ++k) {
        // The values step by 0.25 per sublayer: point 1's sublayer 1 holds 1.0 + 0.25 = 1.25, and
        // its sublayer 10 holds 3.5.
        const float row = 0.25f * static_cast<float>(k + 1);
        results.sublayerSettlement(0)[k] = 1.0f + row;
        results.sublayerSettlement(1)[k] = 2.0f + row;
        // Point 3 holds zeros in sublayers 1 to 4, as for a point that starts at sublayer 5.
        results.sublayerSettlement(2)[k] = k < 4 ? 0.0f : 3.0f + row;
    }
    // A negative zero must still print 0.000, with no minus sign.
    results.sublayerSettlement(2)[2] = -0.0f;
    // Each total is its column's sum: point 1 is 10×1.0 + 0.25×(1+…+10) = 23.75, and point 3 is
    // 6×3.0 + 0.25×(5+…+10) = 29.25.
    results.totalSettlement(0) = 23.75f;
    results.totalSettlement(1) = 33.75f;
    results.totalSettlement(2) = 29.25f;
    reportfixture::MergedSinks sinks;
    // Both sinks feed one MergedSinks, so the test checks that the plot records come after the
    // total row.
    writeSettlementTable(sinks.report(), sinks.plot(), fixture.problem, fixture.profile, results);
    EXPECT_EQ(sinks.text(), reportfixture::expectedPageStart(false) + kFirstTitleUS + lines({
        "",
        "      SETTLEMENT",
        "       POINT NO.        11      12      13",
    }) + kDepthHeadingUS + lines({
        "", "          0.250        1.250   2.250   0.000",
        "", "          0.750        1.500   2.500   0.000",
        "", "          1.250        1.750   2.750   0.000",
        "", "          1.750        2.000   3.000   0.000",
        "", "          2.250        2.250   3.250   4.250",
        "", "          2.750        2.500   3.500   4.500",
        "", "          3.250        2.750   3.750   4.750",
        "", "          3.750        3.000   4.000   5.000",
        "", "          4.250        3.250   4.250   5.250",
        "", "          4.750        3.500   4.500   5.500",
        "",
        "          TOTAL(In.)  23.750  33.750  29.250",
        "plot> #  1",
        "plot>    1.000000      0.0000000E+00   23.75000    ",
        "plot> #  2",
        "plot>    2.000000      0.0000000E+00   33.75000    ",
        "plot> #  3",
        "plot>    3.000000      0.0000000E+00   29.25000    ",
    }));
}

// Midpoint depths of sublayers 1..20 in F7.3.
constexpr std::string_view kDepths[] = {
    "  0.250", "  0.750", "  1.250", "  1.750", "  2.250", "  2.750", "  3.250", "  3.750", "  4.250", "  4.750",
    "  5.250", "  5.750", "  6.250", "  6.750", "  7.250", "  7.750", "  8.250", "  8.750", "  9.250", "  9.750",
};

// Builds the expected rows for sublayers top to bottom, 1-based, each one after an empty record.
// Every row shows the same values text, since eightPoints gives a point one value in all its
// sublayers.
std::string rows(std::int32_t top, std::int32_t bottom, std::string_view values) {
    std::string text;
    for (std::int32_t k = top; k <= bottom; ++k) {
        text += lines({"", "        " + std::string(kDepths[k - 1]) + "     " + std::string(values)});
    }
    return text;
}

// Point p at (p, 0) with a total of 10p, list-directed.
constexpr std::string_view kPlotValues[] = {
    "   1.000000      0.0000000E+00   10.00000    ",
    "   2.000000      0.0000000E+00   20.00000    ",
    "   3.000000      0.0000000E+00   30.00000    ",
    "   4.000000      0.0000000E+00   40.00000    ",
    "   5.000000      0.0000000E+00   50.00000    ",
    "   6.000000      0.0000000E+00   60.00000    ",
    "   7.000000      0.0000000E+00   70.00000    ",
    "   8.000000      0.0000000E+00   80.00000    ",
};

// Two plot records for each point from first to last: its "#" label, then its list-directed x, y
// and total.
std::string plotPoints(std::int32_t first, std::int32_t last) {
    std::string text;
    for (std::int32_t p = first; p <= last; ++p) {
        text += lines({"plot> #  " + std::to_string(p), "plot> " + std::string(kPlotValues[p - 1])});
    }
    return text;
}

// Point p (1 to 8) gets 0.5p in every sublayer and a total of 10p, so each column tells which
// point it belongs to.
reportfixture::ResultFixture eightPoints(std::int32_t unitSystem, std::int32_t sublayerCount) {
    auto fixture = reportfixture::makeResultProblem(unitSystem, 8, sublayerCount, 1);
    for (std::size_t p = 0; p < 8; ++p) {
        const auto number = static_cast<float>(p + 1);
        // The loop writes through each point's sublayer span, so it covers sublayerCount values;
        // with zero sublayers it writes nothing.
        for (float& settlement : fixture.results.sublayerSettlement(p)) settlement = 0.5f * number;
        fixture.results.totalSettlement(p) = 10.0f * number;
    }
    return fixture;
}

// The total row for the group of points 1 to 7, after an empty record.
const std::string kTotalsOneToSeven = lines({"", "          TOTAL(In.)  10.000  20.000  30.000  40.000  50.000  60.000  70.000"});
const std::string kTotalEight = lines({"", "          TOTAL(In.)  80.000"});

// Pages in Table 6's order; each group's total row ends its last page, and its plot
// records come right after it, before the next group's first page.
TEST(SettlementTable, EightPointsAndTwentySublayersTakeFourPagesWithTotalsOnTheGroupsLastPage) {
    // Twenty sublayers at 18 rows per page take two pages per group, and eight points make groups
    // of seven and one: four pages in all.
    const auto fixture = eightPoints(kUnitSystemUS, 20);
    reportfixture::MergedSinks sinks;
    writeSettlementTable(sinks.report(), sinks.plot(), fixture.problem, fixture.profile, fixture.results);
    const std::string pageStart = reportfixture::expectedPageStart(false);
    const std::string pointsOneToSeven =
        lines({"", "      SETTLEMENT", "       POINT NO.         1       2       3       4       5       6       7"}) +
        kDepthHeadingUS;
    const std::string pointEight = lines({"", "      SETTLEMENT", "       POINT NO.         8"}) + kDepthHeadingUS;
    constexpr std::string_view kValuesOneToSeven = "   0.500   1.000   1.500   2.000   2.500   3.000   3.500";
    // Only the very first page carries the first title. Point 8's pages use (CONT) even though
    // they open a new group.
    EXPECT_EQ(sinks.text(),
              pageStart + kFirstTitleUS + pointsOneToSeven + rows(1, 18, kValuesOneToSeven) +
              pageStart + kLaterTitleUS + pointsOneToSeven + rows(19, 20, kValuesOneToSeven) +
              kTotalsOneToSeven + plotPoints(1, 7) +
              pageStart + kLaterTitleUS + pointEight + rows(1, 18, "   4.000") +
              pageStart + kLaterTitleUS + pointEight + rows(19, 20, "   4.000") +
              kTotalEight + plotPoints(8, 8));
}

TEST(SettlementTable, WritesOnlyTheTotalRowsWithoutSublayers) {
    // Without sublayers there are no pages, headings or depth rows, but each group's total row and
    // plot records are still written.
    const auto fixture = eightPoints(kUnitSystemUS, 0);
    reportfixture::MergedSinks sinks;
    writeSettlementTable(sinks.report(), sinks.plot(), fixture.problem, fixture.profile, fixture.results);
    EXPECT_EQ(sinks.text(), kTotalsOneToSeven + plotPoints(1, 7) + kTotalEight + plotPoints(8, 8));
}

TEST(SettlementTable, TakesTheSILabels) {
    // In S.I. units the one point prints as point 5.
    auto fixture = reportfixture::makeResultProblem(kUnitSystemSI, 1, 1, 5);
    fixture.results.sublayerSettlement(0)[0] = 12.5f;
    fixture.results.totalSettlement(0) = 12.5f;
    StringSink out;
    StringSink plot;
    // Separate sinks, so only the report text is compared here and the plot output is not checked.
    writeSettlementTable(out, plot, fixture.problem, fixture.profile, fixture.results);
    // S.I. labels: MILLIMETRES in the title, "DEPTH, M " with its trailing blank, and TOTAL(mm).
    // The value 12.5 prints as 12.500.
    EXPECT_EQ(out.bytes(), reportfixture::expectedPageStart(false) + lines({
        "      TABLE 7 - COMPUTED SETTLEMENT IN MILLIMETRES      ",
        "",
        "",
        "      SETTLEMENT",
        "       POINT NO.         5",
        "",
        "        DEPTH, M ",
        "",
        "          0.250       12.500",
        "",
        "          TOTAL(mm)   12.500",
    }));
}

}  // namespace
}  // namespace morvex
