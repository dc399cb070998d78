/*
 * Checks writeTable3, which prints the soil compressibility curves of a ProblemData to a record
 * sink, returning false when it stops on bad data. Two helpers build curves the way the reader
 * stores them, and the sink's bytes are compared with whole expected lines from lines() and the
 * fixture's page start. The cases cover slope curves of either sign, point tables in both unit
 * systems, the page break after seven curves, the stop at a pressure of zero or less, and empty
 * output when the curve count is zero or negative.
 */
#include "report/CurveTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportFixture.h"

namespace morvex {
namespace {

using reportfixture::lines;

// Values stored as the reader stores them: percent and slope typed, times 0.01 in float.
void setSlopeCurve(ProblemData& problem, std::int32_t c, std::int32_t number, float typedSlope) {
    // Curves and their points are indexed from 1, matching curveCount and pointCount.
    CompressibilityCurve& curve = problem.curves[static_cast<std::size_t>(c)];
    curve.number = number;
    // A point count of zero, together with the slope, is what the expected output treats as a
    // slope curve.
    curve.pointCount = 0;
    // A typed slope of -2.5 is stored as -0.025. The expected "2.500" shows the report scales it
    // back by 100 and drops the sign.
    curve.slope = typedSlope * 0.01f;
    reportfixture::setCurveTitle(curve, "SLOPE CURVE " + std::to_string(number));
}

void setTableCurve(ProblemData& problem, std::int32_t c, std::int32_t number,
                   std::initializer_list<std::pair<float, float>> percentAndPressure) {
    CompressibilityCurve& curve = problem.curves[static_cast<std::size_t>(c)];
    curve.number = number;
    curve.pointCount = 0;
    for (const auto& [percent, pressure] : percentAndPressure) {
        // pointCount is raised before storing, so the first pair lands at index 1. A typed 1.5 is
        // stored as 0.015 and must print again as 1.500.
        ++curve.pointCount;
        curve.strain[static_cast<std::size_t>(curve.pointCount)] = percent * 0.01f;
        curve.pressure[static_cast<std::size_t>(curve.pointCount)] = pressure;
    }
    reportfixture::setCurveTitle(curve, "TABLE CURVE " + std::to_string(number));
}

// The title record: 16 blanks and the 60 title characters, trailing blanks included.
std::string titleRecord(std::string_view title) {
    std::string record = "                " + std::string(title);
    // Padding to 16 + 60 = 76 keeps the trailing blanks, so a short title still compares equal to
    // the fixed-width record that setCurveTitle pads the same way.
    record.resize(16 + 60, ' ');
    return record;
}

// Two blank lines come before the column heads. The second head carries the pressure unit, KSF for
// kUnitSystemUS.
const std::string kTableHeadingKsf = lines({"", "", "           F              P", "          (%)          KSF"});

// A negative slope names the F(%)-P curve and prints without its sign; zero counts as
// the F(%)-LOG P kind. Table strains print as the stored fraction x 100.
TEST(CurveTable, WritesSlopeLinesAndTableRows) {
    auto problem = reportfixture::makeProblem(kUnitSystemUS);
    // Curve 3 is numbered 5, and its heading prints the number field, not the index, right-aligned
    // as " 5".
    problem->curveCount = 3;
    setSlopeCurve(*problem, 1, 11, -2.5f);
    setSlopeCurve(*problem, 2, 12, 0.0f);
    setTableCurve(*problem, 3, 5, {{1.5f, 2.0f}, {12.25f, 40.0f}});
    // This title is exactly 60 characters, so its record has no trailing blanks and is written
    // literally.
    reportfixture::setCurveTitle(problem->curves[3],
                                 "CLAY, SOFT, GRAY, FROM BORING B-7 AT 12 FT, OEDOMETER TEST 3");
    StringSink out;
    // true means every curve was written without a data error.
    EXPECT_TRUE(writeTable3(out, *problem));
    EXPECT_EQ(out.bytes(), reportfixture::expectedPageStart(false) + lines({
        "      TABLE 3 - SOIL COMPRESSIBILITY SOURCE AND DATA      ",
        "",
        "",
        "      SOIL COMPRESSIBILITY NO. 11",
        titleRecord("SLOPE CURVE 11"),
        "",
        "             THE SLOPE OF THE F(%)-P CURVE IS  2.500",
        "",
        "",
        "      SOIL COMPRESSIBILITY NO. 12",
        titleRecord("SLOPE CURVE 12"),
        "",
        "             THE SLOPE OF THE F(%)-LOG P CURVE IS  0.000",
        "",
        "",
        "      SOIL COMPRESSIBILITY NO.  5",
        "                CLAY, SOFT, GRAY, FROM BORING B-7 AT 12 FT, OEDOMETER TEST 3",
        "",
    }) + kTableHeadingKsf + lines({
        "           1.500         2.000",
        "          12.250        40.000",
    }));
}

TEST(CurveTable, PrintsThePressureUnitOfTheUnitSystem) {
    auto problem = reportfixture::makeProblem(kUnitSystemSI);
    problem->curveCount = 1;
    setTableCurve(*problem, 1, 1, {{0.5f, 10.0f}, {2.0f, 100.0f}});
    StringSink out;
    EXPECT_TRUE(writeTable3(out, *problem));
    // Only the unit line of the heading is checked, and with kUnitSystemSI it reads KPA.
    EXPECT_NE(out.bytes().find(lines({"          (%)          KPA"})), std::string::npos);
}

std::vector<std::string> splitPages(const std::string& text) {
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (;;) {
        // Searching from start + 1 skips the page eject at start itself. Each page keeps its own
        // leading "\f\r\n", and the first page, which begins with one, does not split off as an
        // empty string.
        const std::size_t next = text.find("\f\r\n", start + 1);
        pages.push_back(text.substr(start, next - start));
        if (next == std::string::npos) return pages;
        start = next;
    }
}

// Seven curves to a page; every later page is titled (CONT).
TEST(CurveTable, PutsSevenCurvesOnAPage) {
    auto problem = reportfixture::makeProblem(kUnitSystemUS);
    problem->curveCount = 8;
    // Curve c gets typed slope 0.5c, so curve 7 has 3.5, the value checked at the end of the first
    // page.
    for (std::int32_t c = 1; c <= 7; ++c) setSlopeCurve(*problem, c, c, 0.5f * static_cast<float>(c));
    setTableCurve(*problem, 8, 8, {{1.5f, 2.0f}, {3.0f, 8.0f}});
    StringSink out;
    EXPECT_TRUE(writeTable3(out, *problem));
    const std::vector<std::string> pages = splitPages(out.bytes());
    // Seven curves fill the first page, so the eighth must open exactly one more.
    ASSERT_EQ(pages.size(), 2u);
    const std::string firstTitle = lines({"      TABLE 3 - SOIL COMPRESSIBILITY SOURCE AND DATA      ", ""});
    const std::string laterTitle = lines({"      TABLE 3 - SOIL COMPRESSIBILITY SOURCE AND DATA(CONT)", ""});
    const std::string pageStart = reportfixture::expectedPageStart(false);
    EXPECT_EQ(pages[0].substr(0, pageStart.size() + firstTitle.size()), pageStart + firstTitle);
    // The second page is compared whole: page start, the (CONT) title, then curve 8 alone with its
    // table.
    EXPECT_EQ(pages[1], pageStart + laterTitle + lines({
        "",
        "      SOIL COMPRESSIBILITY NO.  8",
        titleRecord("TABLE CURVE 8"),
        "",
    }) + kTableHeadingKsf + lines({
        "           1.500         2.000",
        "           3.000         8.000",
    }));
    for (std::int32_t c = 1; c <= 7; ++c) {
        SCOPED_TRACE(c);
        // Single-digit numbers follow two blanks, the same alignment as " 5" above.
        const std::string heading = lines({"      SOIL COMPRESSIBILITY NO.  " + std::to_string(c)});
        EXPECT_NE(pages[0].find(heading), std::string::npos);
    }
    // Curve 7's slope of 0.5 x 7 = 3.5 is positive, so its line names the F(%)-LOG P kind.
    EXPECT_NE(pages[0].find(lines({"             THE SLOPE OF THE F(%)-LOG P CURVE IS  3.500", ""})),
              std::string::npos);
}

// The test follows each table line: the failing point's line is the last one printed,
// then the message, and nothing of the next curve.
TEST(CurveTable, StopsAfterTheLineOfAPressureOfZeroOrLess) {
    for (const float badPressure : {0.0f, -5.0f}) {
        SCOPED_TRACE(badPressure);
        auto problem = reportfixture::makeProblem(kUnitSystemUS);
        problem->curveCount = 2;
        // The bad pressure is the third of four points. Rows two and three end the output, and row
        // four and curve 2 must not appear.
        setTableCurve(*problem, 1, 1, {{1.0f, 1.0f}, {2.0f, 4.0f}, {3.0f, badPressure}, {4.0f, 16.0f}});
        setSlopeCurve(*problem, 2, 2, 1.0f);
        StringSink out;
        EXPECT_FALSE(writeTable3(out, *problem));
        const std::string message = lines({"", "", "************ERROR**************",
                                           "THE VERTICAL PRESSURE SHOULD BE GREATER THAN 0.0", "", ""});
        // -5 prints in the same field width as 0, its sign taking one of the leading blanks.
        const std::string thirdLine = badPressure == 0.0f ? "           3.000         0.000"
                                                          : "           3.000        -5.000";
        const std::string tail = lines({"           2.000         4.000", thirdLine}) + message;
        ASSERT_GE(out.bytes().size(), tail.size());
        // Comparing only the tail checks that the message is the last thing written, leaving no
        // room for the fourth point or curve 2.
        EXPECT_EQ(out.bytes().substr(out.bytes().size() - tail.size()), tail);
    }
}

TEST(CurveTable, WritesNothingWithoutCurves) {
    // A negative count acts like zero: writeTable3 returns true and writes nothing, not even a
    // page start.
    for (const std::int32_t count : {0, -1}) {
        auto problem = reportfixture::makeProblem(kUnitSystemUS);
        problem->curveCount = count;
        StringSink out;
        EXPECT_TRUE(writeTable3(out, *problem));
        EXPECT_EQ(out.bytes(), "");
    }
}

}  // namespace
}  // namespace morvex
