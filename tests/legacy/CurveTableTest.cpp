/*
 * Checks writeCurveTable, which writes Table 3 with one block per compressibility curve. A block
 * shows either a slope line or a strain and pressure table. Seven blocks fit on a page before a
 * new page titled (CONT). The helpers build curves in the scaled form the reader stores.
 * splitPages cuts the output at form feeds. The last tests pass checkProblem's first diagnostic so
 * that the table stops at the bad pressure.
 */
#include "legacy/CurveTable.h"
#include "model/ProblemCheck.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/ReportFixture.h"

namespace morvex {
namespace {

using reportfixture::lines;

// Values stored as the reader stores them: percent and slope typed, times 0.01 in float.
void addSlopeCurve(Problem& problem, std::int32_t number, float typedSlope) {
    CompressibilityCurve curve;
    curve.number = number;
    // A typed slope of -2.5 is stored as -0.025. The table prints it as 2.500, scaled back by 100
    // and without its sign.
    curve.slope = typedSlope * 0.01f;
    curve.title = "SLOPE CURVE " + std::to_string(number);
    problem.curves.push_back(curve);
}

// The returned reference lets the caller change the title. It is invalidated by the next push_back
// into problem.curves.
CompressibilityCurve& addTableCurve(Problem& problem, std::int32_t number,
                                    std::initializer_list<std::pair<float, float>> percentAndPressure) {
    CompressibilityCurve curve;
    curve.number = number;
    // Percents are stored as fractions: 12.25 is stored as 0.1225 and prints back as 12.250.
    for (const auto& [percent, pressure] : percentAndPressure) curve.table.push_back({percent * 0.01f, pressure});
    curve.title = "TABLE CURVE " + std::to_string(number);
    problem.curves.push_back(curve);
    return problem.curves.back();
}

// The title record: 16 blanks and the 60 title characters, trailing blanks included.
std::string titleRecord(std::string_view title) {
    std::string record = "                " + std::string(title);
    // Resizing pads a short title with blanks to 76 characters and cuts a longer one.
    record.resize(16 + 60, ' ');
    return record;
}

// This is the heading for US units, with pressure in KSF.
const std::string kTableHeadingKsf = lines({"", "", "           F              P", "          (%)          KSF"});

// A negative slope names the F(%)-P curve and prints without its sign; zero counts as
// the F(%)-LOG P kind. Table strains print as the stored fraction x 100.
TEST(CurveTable, WritesSlopeLinesAndTableRows) {
    // Blocks print in the order they were added, not by number, and the number takes two columns
    // ("NO.  5"). Curve 11 is negative, so it prints the F(%)-P line. Curve 12 is zero, so it
    // prints the LOG P line.
    auto problem = reportfixture::makeProblem(kUnitSystemUS);
    addSlopeCurve(problem, 11, -2.5f);
    addSlopeCurve(problem, 12, 0.0f);
    // This title is exactly 60 characters, so its record carries no padding and matches
    // titleRecord's output.
    addTableCurve(problem, 5, {{1.5f, 2.0f}, {12.25f, 40.0f}}).title =
        "CLAY, SOFT, GRAY, FROM BORING B-7 AT 12 FT, OEDOMETER TEST 3";
    StringSink out;
    writeCurveTable(out, problem);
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
    addTableCurve(problem, 1, {{0.5f, 10.0f}, {2.0f, 100.0f}});
    StringSink out;
    writeCurveTable(out, problem);
    EXPECT_NE(out.bytes().find(lines({"          (%)          KPA"})), std::string::npos);
}

std::vector<std::string> splitPages(const std::string& text) {
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (;;) {
        // The search starts at start + 1 so that the form feed opening the current page is not
        // found again. Each page therefore keeps its own leading "\f\r\n".
        const std::size_t next = text.find("\f\r\n", start + 1);
        // On the last pass next is npos, and substr clamps the length, so the final page runs to
        // the end of the text.
        pages.push_back(text.substr(start, next - start));
        if (next == std::string::npos) return pages;
        start = next;
    }
}

// Seven curves to a page; every later page is titled (CONT).
TEST(CurveTable, PutsSevenCurvesOnAPage) {
    auto problem = reportfixture::makeProblem(kUnitSystemUS);
    // Slopes of 0.5 to 3.5 fill the first page. The eighth curve, a table, goes alone on the
    // second page.
    for (std::int32_t c = 1; c <= 7; ++c) addSlopeCurve(problem, c, 0.5f * static_cast<float>(c));
    addTableCurve(problem, 8, {{1.5f, 2.0f}, {3.0f, 8.0f}});
    StringSink out;
    writeCurveTable(out, problem);
    const std::vector<std::string> pages = splitPages(out.bytes());
    // Asserting here keeps pages[1] from being read when there is no second page.
    ASSERT_EQ(pages.size(), 2u);
    const std::string firstTitle = lines({"      TABLE 3 - SOIL COMPRESSIBILITY SOURCE AND DATA      ", ""});
    const std::string laterTitle = lines({"      TABLE 3 - SOIL COMPRESSIBILITY SOURCE AND DATA(CONT)", ""});
    const std::string pageStart = reportfixture::expectedPageStart(false);
    EXPECT_EQ(pages[0].substr(0, pageStart.size() + firstTitle.size()), pageStart + firstTitle);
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
        const std::string heading = lines({"      SOIL COMPRESSIBILITY NO.  " + std::to_string(c)});
        EXPECT_NE(pages[0].find(heading), std::string::npos);
    }
    // Curve 7 has a slope of 0.5 × 7 = 3.5, which is positive, so it prints as the LOG P kind.
    EXPECT_NE(pages[0].find(lines({"             THE SLOPE OF THE F(%)-LOG P CURVE IS  3.500", ""})),
              std::string::npos);
}

// This is the same block pressureTest writes for a pressure of zero or less.
const std::string kPressureError = lines({"", "", "************ERROR**************",
                                         "THE VERTICAL PRESSURE SHOULD BE GREATER THAN 0.0", "", ""});

// The run's first data error, a bad pressure, stops the table after that point's line:
// the message follows it, and nothing of the next curve.
TEST(CurveTable, StopsAfterTheLineOfAPressureOfZeroOrLess) {
    for (const float badPressure : {0.0f, -5.0f}) {
        SCOPED_TRACE(badPressure);
        auto problem = reportfixture::makeProblem(kUnitSystemUS);
        // The third point is bad. The fourth point and the slope curve 2 must not appear in the
        // output.
        addTableCurve(problem, 1, {{1.0f, 1.0f}, {2.0f, 4.0f}, {3.0f, badPressure}, {4.0f, 16.0f}});
        addSlopeCurve(problem, 2, 1.0f);
        const std::vector<Diagnostic> errors = checkProblem(problem);
        // Exactly one diagnostic is required, because errors.front() is the one passed to the
        // writer.
        ASSERT_EQ(errors.size(), 1u);
        StringSink out;
        writeCurveTable(out, problem, &errors.front());
        const std::string thirdLine = badPressure == 0.0f ? "           3.000         0.000"
                                                          : "           3.000        -5.000";
        const std::string tail = lines({"           2.000         4.000", thirdLine}) + kPressureError;
        ASSERT_GE(out.bytes().size(), tail.size());
        // Only the tail is compared, so any byte written after the error block fails the test.
        EXPECT_EQ(out.bytes().substr(out.bytes().size() - tail.size()), tail);
    }
}

// The rule is "above 0.0" with no tolerance: a pressure of 0.001 passes and prints.
TEST(CurveTable, APressureJustAboveZeroPasses) {
    auto problem = reportfixture::makeProblem(kUnitSystemUS);
    addTableCurve(problem, 1, {{1.0f, 0.001f}, {2.0f, 4.0f}});
    // 0.001 passes checkProblem and prints as 0.001 with three decimals.
    EXPECT_TRUE(checkProblem(problem).empty());
    StringSink out;
    writeCurveTable(out, problem);
    EXPECT_EQ(out.bytes().find("ERROR"), std::string::npos);
    EXPECT_NE(out.bytes().find(lines({"           1.000         0.001", "           2.000         4.000"})),
              std::string::npos);
}

TEST(CurveTable, WritesNothingWithoutCurves) {
    const auto problem = reportfixture::makeProblem(kUnitSystemUS);
    StringSink out;
    writeCurveTable(out, problem);
    // With no curves, not even the page start is written.
    EXPECT_EQ(out.bytes(), "");
}

}  // namespace
}  // namespace morvex
