/*
 * Checks writeAreaTable, which writes the report's Table 5 and the plot file's area section
 * together. MergedSinks keeps both sinks' records in the order they were written, with plot
 * records marked "plot> ", so the test can compare one merged text. Each area adds one report row,
 * then an id record and a value record for the plot file.
 */
#include "legacy/AreaTable.h"

#include <gtest/gtest.h>

#include "support/ReportFixture.h"

namespace morvex {
namespace {

using reportfixture::lines;

// The plot file's header follows the table heading, and each area's two plot records
// follow its report row. The pile group appears in neither.
TEST(AreaTable, InterleavesTheRowsWithThePlotAreaSection) {
    auto problem = reportfixture::makeProblem(kUnitSystemUS);
    // The row prints the values in order: id, shape, x, y, x length, y length, slope, loading and
    // elevation. For example, A1 prints 10.00 20.50 6.00 4.00 0.500 2.500 3.00.
    problem.areas.push_back({"A1", kShapeRectangle, 10.0f, 20.5f, 6.0f, 4.0f, 0.5f, 2.5f, 3.0f});
    problem.areas.push_back({"TANK", kShapeCircle, -125.25f, 0.0f, 30.0f, 0.0f, -1.2f, 12.125f, 0.0f});
    problem.pileType = PileType::LoadAtUpperDepth;
    // A pile group is present only to show that it reaches neither output.
    problem.pileGroups.push_back({1.0f, 1.0f, 2.0f, 2.0f, 10.0f, 20.0f, 30.0f, 500.0f});
    reportfixture::MergedSinks sinks;
    writeAreaTable(sinks.report(), sinks.plot(), problem);
    // The plot header LDS and the count 2 come right after the column heading. Each plot id record
    // is padded to four characters ("A1  "). The value record repeats the row without the id.
    EXPECT_EQ(sinks.text(), reportfixture::expectedPageStart(true) + lines({
        "      TABLE 5 - LOADED AREA INFORMATION       ",
        "",
        "      AREA AREA  LOADED AREA CENTER   AREA DIMEN.   AREA   SUSTAINED   AREA",
        "       ID  SHAPE  X-COORD  Y-COORD   XLEN    YLEN  SLOPE    LOADING    ELEV",
        "                     FT       FT      FT      FT              KSF       FT",
        "",
        "plot> LDS",
        "plot>            2",
        "      A1     1      10.00    20.50   6.00    4.00  0.500      2.500    3.00",
        "plot> A1  ",
        "plot>    1      10.00    20.50   6.00    4.00  0.500      2.500    3.00",
        "      TANK   2    -125.25     0.00  30.00    0.00 -1.200     12.125    0.00",
        "plot> TANK",
        "plot>    2    -125.25     0.00  30.00    0.00 -1.200     12.125    0.00",
    }));
}

// One default area shows that its numeric fields print as zeros. The plot section still carries
// the header and a count of 1.
TEST(AreaTable, HeadingTakesTheSIUnits) {
    auto problem = reportfixture::makeProblem(kUnitSystemSI);
    LoadedArea area;
    area.id = "B";
    area.shape = kShapeRectangle;
    problem.areas.push_back(area);
    StringSink out;
    StringSink plot;
    writeAreaTable(out, plot, problem);
    // Only the SI units line is searched for, since the rest of the heading matches the US test.
    EXPECT_NE(out.bytes().find(lines({"                     M        M       M       M               KPA       M ", ""})),
              std::string::npos);
    EXPECT_EQ(plot.bytes(), lines({"LDS", "           1", "B   ",
                                   "   1       0.00     0.00   0.00    0.00  0.000      0.000    0.00"}));
}

}  // namespace
}  // namespace morvex
