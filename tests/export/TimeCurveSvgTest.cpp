#include "export/TimeCurveSvg.h"

#include <cmath>
#include <limits>
// GCC 12 warns inside its own <regex> (a std::function it believes may be uninitialised).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace morvex {
namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();
constexpr float kNoNumber = std::numeric_limits<float>::quiet_NaN();

// Results of points whose only values are their settlements at the output times given.
Results timed(const std::vector<float>& times, const std::vector<std::vector<float>>& settlements) {
    Results results(settlements.size(), 0, 1);
    for (std::size_t p = 0; p < settlements.size(); ++p) {
        results.points.push_back({static_cast<std::int32_t>(p + 1), 0.0f, 0.0f, 1});
    }
    results.allocateTimes(times, false);
    for (std::size_t p = 0; p < settlements.size(); ++p) {
        for (std::size_t i = 0; i < times.size(); ++i) results.settlementAt(p)[i] = settlements[p][i];
        results.time50(p) = kNever;
        results.time90(p) = kNever;
    }
    return results;
}

struct SelectionCase {
    std::vector<float> lastSettlements;  // of points 1, 2, ... at the one output time
    std::size_t maxCurves;
    std::vector<std::size_t> expected;   // 0-based points, from the least settlement up
};
// By hand: ascending by settlement, ties in input order; ranks 0, round(k (n-1)/(m-1)), n-1.
const SelectionCase kSelectionCases[] = {
    {{3.0f, 1.0f, 2.0f},                             8, {1, 2, 0}},
    {{2.0f, 1.0f, 2.0f, kNoNumber},                  8, {1, 0, 2}},           // ties; no number: not drawn
    {{5.0f, 4.0f, 3.0f, 2.0f, 1.0f},                 3, {4, 2, 0}},           // ranks 0, 2, 4
    {{0.f, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f}, 4, {0, 3, 6, 9}},    // ranks 0, 3, 6, 9
    {{0.f, 1.f, 2.f, 3.f, 4.f, 5.f},                 4, {0, 2, 3, 5}},        // 0, 1.67, 3.33, 5
    {{0.f, 1.f, 2.f},                                1, {0, 2}},              // never fewer than two
    {{kNoNumber, kNever, 1.0f},                      8, {2}},                 // no finite end: not drawn
};

TEST(TimeCurveSvg, DrawsEveryPointWhenFewElseTheExtremesAndRanksBetween) {
    for (const SelectionCase& c : kSelectionCases) {
        SCOPED_TRACE(c.lastSettlements.size());
        std::vector<std::vector<float>> settlements;
        for (const float last : c.lastSettlements) settlements.push_back({last});
        EXPECT_EQ(timeCurvePoints(timed({10.0f}, settlements), c.maxCurves), c.expected);
    }
    EXPECT_TRUE(timeCurvePoints(Results(3, 0, 1)).empty());  // no times
}

struct DecadeCase {
    std::vector<double> times;
    int first, last;
};
const DecadeCase kDecadeCases[] = {
    {{1.0, 1000.0},               0, 3},
    {{0.5, 20.0},                -1, 2},
    {{10.0},                      1, 2},   // one time: the decade it opens
    {{0.001, 0.002},             -3, -2},
    {{0.0, -1.0, 7.0, INFINITY},  0, 1},   // only positive finite times count
    {{},                          0, 1},
};

TEST(TimeCurveSvg, TheTimeAxisSpansWholeDecades) {
    for (const DecadeCase& c : kDecadeCases) {
        SCOPED_TRACE(c.times.size());
        const DecadeRange range = decadeRange(c.times);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
    }
}

struct Spot {
    double x, y;
};

// The dots of curve `point` at its output times, and where its marks are.
struct Curve {
    std::vector<Spot> dots;
    std::vector<Spot> t50;
    std::vector<Spot> t90;  // the square's centre
    std::string colour;
    std::size_t subpaths = 0;
};
Curve curveOf(const std::string& svg, int point) {
    Curve curve;
    const std::regex group("<g class=\"curve\" data-point=\"" + std::to_string(point) +
                           "\" stroke=\"(#[0-9a-f]+)\"[^>]*>\\n<path d=\"([^\"]*)\"[^]*?</g>");
    std::smatch found;
    if (!std::regex_search(svg, found, group)) return curve;
    const std::string text = found.str();
    curve.colour = found[1].str();
    const std::string path = found[2].str();
    for (const char c : path) curve.subpaths += c == 'M' ? 1 : 0;
    const std::regex dot("<circle cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" r=\"1.8\"/>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), dot); it != std::sregex_iterator(); ++it) {
        curve.dots.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str())});
    }
    const std::regex t50("class=\"t50\" cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), t50); it != std::sregex_iterator(); ++it) {
        curve.t50.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str())});
    }
    const std::regex t90("class=\"t90\" d=\"M([-0-9.]+) ([-0-9.]+) h8");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), t90); it != std::sregex_iterator(); ++it) {
        curve.t90.push_back({std::stod((*it)[1].str()) + 4.0, std::stod((*it)[2].str()) + 4.0});
    }
    return curve;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Point 1 settles 1, 2, 4 mm at days 1, 10, 100 (and 0 at day 0, which a log axis cannot
// show); its t50 is day 10, its t90 day 10^1.5, halfway across the last decade, where the
// settlement is halfway from 2 to 4. Point 2 reaches 50 % before the first time and never 90 %.
TEST(TimeCurveSvg, CurvesRunDownwardsAgainstLogTimeWithTheirMarksOnThem) {
    Problem problem;
    problem.unitSystem = kUnitSystemSI;
    problem.title = {"TWO TANKS", ""};
    Results results = timed({0.0f, 1.0f, 10.0f, 100.0f}, {{0.0f, 1.0f, 2.0f, 4.0f}, {0.0f, 0.5f, 0.5f, 0.5f}});
    results.time50(0) = 10.0f;
    results.time90(0) = std::pow(10.0f, 1.5f);
    results.time50(1) = 0.5f;
    const std::string svg = timeCurveSvg(problem, results);
    EXPECT_EQ(svg.find('\r'), std::string::npos);
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
    EXPECT_NE(svg.find("<title>TWO TANKS</title>"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 1000 "), std::string::npos);

    const Curve first = curveOf(svg, 1);
    ASSERT_EQ(first.dots.size(), 3u);  // day 0 left out
    EXPECT_EQ(first.subpaths, 1u);
    // Equal steps across for each decade; settlement downwards, to one scale.
    const double decade = first.dots[1].x - first.dots[0].x;
    EXPECT_GT(decade, 0.0);
    EXPECT_NEAR(first.dots[2].x - first.dots[1].x, decade, 0.02);
    const double perMillimetre = first.dots[1].y - first.dots[0].y;
    EXPECT_GT(perMillimetre, 0.0);
    EXPECT_NEAR(first.dots[2].y - first.dots[1].y, 2.0 * perMillimetre, 0.02);
    ASSERT_EQ(first.t50.size(), 1u);
    EXPECT_NEAR(first.t50[0].x, first.dots[1].x, 0.02);
    EXPECT_NEAR(first.t50[0].y, first.dots[1].y, 0.02);
    ASSERT_EQ(first.t90.size(), 1u);
    EXPECT_NEAR(first.t90[0].x, first.dots[1].x + 0.5 * decade, 0.02);
    EXPECT_NEAR(first.t90[0].y, first.dots[1].y + perMillimetre, 0.02);
    EXPECT_EQ(first.colour, "#c0392b");  // the largest settlement, red as in the plan view

    const Curve second = curveOf(svg, 2);
    ASSERT_EQ(second.dots.size(), 3u);
    EXPECT_NEAR(second.dots[0].y - first.dots[0].y, -0.5 * perMillimetre, 0.02);
    EXPECT_TRUE(second.t50.empty());  // before the first time: not on the curve drawn
    EXPECT_TRUE(second.t90.empty());
    EXPECT_NE(second.colour, first.colour);

    for (const char* text : {">Settlement (mm)<", ">Time (days, log scale)<", ">P1: 4.0 mm<", ">P2: 0.5 mm<",
                             "t50 10 d, t90 31.6 d", "t50 0.5 d, t90 not reached", ">1<", ">10<", ">100<",
                             ": 2 points<"}) {
        EXPECT_GE(count(svg, text), 1u) << text;
    }
}

TEST(TimeCurveSvg, AMissingValueBreaksTheCurve) {
    Problem problem;
    Results results = timed({1.0f, 10.0f, 100.0f, 1000.0f}, {{1.0f, kNoNumber, 3.0f, 4.0f}});
    const Curve curve = curveOf(timeCurveSvg(problem, results), 1);
    EXPECT_EQ(curve.dots.size(), 3u);
    EXPECT_EQ(curve.subpaths, 2u);
}

// Loads placed at once at day 0, and two loads ramped together from day 30 to day 60: two
// stages, the second a band across its days. An id's markup characters are escaped.
TEST(TimeCurveSvg, LoadStagesAreMarkedOnTheTimeAxisAndNamedInTheLegend) {
    Problem problem;
    problem.areas = {{"W<1", kShapeRectangle, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
                     {"T1", kShapeCircle, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 1.0f, 0.0f, 30.0f, 30.0f}};
    problem.pileGroups.push_back({});
    problem.pileGroups[0].appliedAt = 30.0f;
    problem.pileGroups[0].rampDays = 30.0f;
    const Results results = timed({1.0f, 10.0f, 100.0f}, {{1.0f, 2.0f, 3.0f}});
    const std::string svg = timeCurveSvg(problem, results);
    const Curve curve = curveOf(svg, 1);
    ASSERT_EQ(curve.dots.size(), 3u);
    const double decade = curve.dots[1].x - curve.dots[0].x;
    const auto across = [&](double days) { return curve.dots[0].x + std::log10(days) * decade; };

    std::smatch band;
    ASSERT_TRUE(std::regex_search(svg, band, std::regex("<rect class=\"stage\" x=\"([-0-9.]+)\" y=\"[-0-9.]+\" width=\"([-0-9.]+)\"")));
    EXPECT_NEAR(std::stod(band[1].str()), across(30.0), 0.02);
    EXPECT_NEAR(std::stod(band[2].str()), across(60.0) - across(30.0), 0.03);
    EXPECT_EQ(count(svg, "class=\"stage\""), 1u);        // the stage at once has no band
    EXPECT_EQ(count(svg, "class=\"stage-start\""), 2u);  // day 0 at the axis's left edge
    for (const char* text : {">S1<", ">S2<", ">S1: day 0<", ">W&lt;1<", ">S2: days 30 to 60<", ">T1, PG1<"}) {
        EXPECT_EQ(count(svg, text), 1u) << text;
    }
}

TEST(TimeCurveSvg, WithoutATimeAnalysisTheDrawingSaysSo) {
    Problem problem;
    Results results(1, 0, 1);
    results.points = {{1, 0.0f, 0.0f, 1}};
    EXPECT_NE(timeCurveSvg(problem, results).find(">The problem has no time analysis.<"), std::string::npos);
    results.outcome = Outcome::DataErrors;
    const std::string refused = timeCurveSvg(problem, results);
    EXPECT_NE(refused.find(">Nothing was computed.<"), std::string::npos);
    EXPECT_EQ(count(refused, "class=\"curve\""), 0u);
}

}  // namespace
}  // namespace morvex
