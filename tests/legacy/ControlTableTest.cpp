/*
 * Checks writeControlTable, which starts a page and prints the unit system code and the counts of
 * layers, curves, points and areas. Each count prints in four columns, and a count taken from a
 * vector's size that does not fit turns to asterisks.
 */
#include "legacy/ControlTable.h"

#include <gtest/gtest.h>

#include "support/ReportFixture.h"

namespace morvex {
namespace {

using reportfixture::lines;

// A count too wide for I4 shows asterisks without moving anything else.
TEST(ControlTable, StartsThePageAndListsUnitsAndCounts) {
    auto problem = reportfixture::makeProblem(kUnitSystemSI);
    // 12345 needs five digits, so the layer count prints as ****. The counts 3 and 12 print
    // right-aligned, and the area count is 0 because no areas were added.
    problem.layers.resize(12345);
    problem.curves.resize(3);
    problem.points.resize(12);
    StringSink out;
    writeControlTable(out, problem);
    EXPECT_EQ(out.bytes(), reportfixture::expectedPageStart(false) + lines({
        "      TABLE 1 - PROBLEM CONTROL PARAMETERS",
        "",
        "           COMPUTATION UNITS                   =   2",
        "                1 = U.S. GRAVITATIONAL SYSTEM",
        "                2 = S.I. ABSOLUTE SYSTEM",
        "           NUMBER OF SOIL LAYERS               =****",
        "           NUMBER OF SOIL COMPRESSIBILITIES    =   3",
        "           NUMBER OF SETTLEMENT POINTS         =  12",
        "           NUMBER OF LOADED AREAS              =   0",
        "",
    }));
}

}  // namespace
}  // namespace morvex
