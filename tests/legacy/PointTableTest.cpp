/*
 * Checks writePointTable, which starts a page and writes Table 4: a title, a heading whose unit
 * line follows the unit system, one row per point and a closing footnote. A problem without points
 * still gets the title, the heading and the footnote.
 */
#include "legacy/PointTable.h"

#include <gtest/gtest.h>

#include "support/ReportFixture.h"

namespace morvex {
namespace {

using reportfixture::lines;

// This is the heading for US units, with both coordinates in feet.
const std::string kTitleAndHeadingFeet = lines({
    "      TABLE 4 - SETTLEMENT POINT DATA",
    "",
    "      POINT   POINT COORDINATES   LAYER",
    "       NO,       X          Y      NO.*",
    "                 FT         FT",
    "",
});
const std::string kFootnote = lines({"", "      * NUMBER OF SOIL LAYER AT WHICH SETTLEMENT COMPUTATION BEGINS"});

TEST(PointTable, IsTitleHeadingAndFootnoteWithoutPoints) {
    auto problem = reportfixture::makeProblem(kUnitSystemUS);
    StringSink out;
    writePointTable(out, problem);
    EXPECT_EQ(out.bytes(), reportfixture::expectedPageStart(false) + kTitleAndHeadingFeet + kFootnote);
}

// Number and starting layer in I2: 100 does not fit.
TEST(PointTable, WritesOneRowPerPoint) {
    // Point 100 needs three digits, so its number prints as **. Layer 12 fits in two columns.
    // Coordinates print with two decimals, so -1234.5 prints as -1234.50.
    auto problem = reportfixture::makeProblem(kUnitSystemSI);
    problem.points.push_back({7, 10.5f, -3.25f, 2});
    problem.points.push_back({100, -1234.5f, 0.0f, 12});
    StringSink out;
    writePointTable(out, problem);
    EXPECT_EQ(out.bytes(), reportfixture::expectedPageStart(false) + lines({
        "      TABLE 4 - SETTLEMENT POINT DATA",
        "",
        "      POINT   POINT COORDINATES   LAYER",
        "       NO,       X          Y      NO.*",
        "                 M          M ",
        "",
        "        7      10.50     -3.25      2",
        "       **   -1234.50      0.00     12",
    }) + kFootnote);
}

}  // namespace
}  // namespace morvex
