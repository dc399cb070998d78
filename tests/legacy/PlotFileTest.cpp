#include "legacy/PlotFile.h"

#include <gtest/gtest.h>

#include "support/ReportFixture.h"

namespace morvex {
namespace {

using reportfixture::lines;

// Two points, the first at (10, 0) settling 1.25: marks carry the index (not the number),
// values are list-directed reals of 15 columns, and a total of 0.0 takes the exponent form.
TEST(PlotFile, WritesThePointSectionAndTheEnd) {
    auto problem = reportfixture::makeProblem(kUnitSystemUS);
    problem.points.push_back({31, 10.0f, 0.0f, 1});
    problem.points.push_back({32, -2.5f, 7.75f, 1});
    Results results(2, 0, 1);
    results.totalSettlement(0) = 1.25f;
    results.totalSettlement(1) = 0.0f;
    StringSink plot;
    writePlotPointCount(plot, 2);
    writePlotPoints(plot, problem, results, 0, 2);
    writePlotEnd(plot);
    EXPECT_EQ(plot.bytes(), lines({
        "           2",
        "#  1",
        "   10.00000      0.0000000E+00   1.250000    ",
        "#  2",
        "  -2.500000       7.750000      0.0000000E+00",
        "END",
    }));
}

struct MarkCase { std::int32_t index; const char* mark; };
// I2 holds indices up to 99; the 250 points the input data file allows reach past it.
constexpr MarkCase kMarkCases[] = {
    {  99, "# 99" },
    { 100, "# **" },
    { 250, "# **" },
};

TEST(PlotFile, MarksAnIndexAbove99WithAsterisks) {
    auto problem = reportfixture::makeProblem(kUnitSystemUS);
    for (const MarkCase& c : kMarkCases) {
        SCOPED_TRACE(c.index);
        const auto count = static_cast<std::size_t>(c.index);
        problem.points.assign(count, {c.index, 1.5f, 1.5f, 1});
        Results results(count, 0, 1);
        results.totalSettlement(count - 1) = 1.5f;
        StringSink plot;
        writePlotPoints(plot, problem, results, count - 1, count);
        EXPECT_EQ(plot.bytes(), lines({c.mark, "   1.500000       1.500000       1.500000    "}));
    }
}

// Without loaded areas the area section is the header and a count of 0.
TEST(PlotFile, AreaHeaderHoldsTheCount) {
    StringSink plot;
    writePlotAreaHeader(plot, 0);
    EXPECT_EQ(plot.bytes(), lines({"LDS", "           0"}));
}

}  // namespace
}  // namespace morvex
