#include "export/PlanSvg.h"

#include <algorithm>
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

#include "export/LabelPlacement.h"
#include "export/PlanGeometry.h"
#include "morvex/morvex.hpp"

namespace morvex {
namespace {

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The numbers of attribute `name` of every element `<tag ...>` that has it, in order.
std::vector<double> attributeValues(const std::string& svg, const std::string& tag, const std::string& name) {
    std::vector<double> values;
    const std::regex element("<" + tag + "\\b[^>]*>");
    const std::regex attribute("\\s" + name + "=\"([-0-9.]+)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
        const std::string text = it->str();
        std::smatch match;
        if (std::regex_search(text, match, attribute)) values.push_back(std::stod(match[1].str()));
    }
    return values;
}

// The settlement point markers (the plain points, not the largest), in point order.
struct Marker { double x, y, r; };
std::vector<Marker> markers(const std::string& svg) {
    std::vector<Marker> found;
    const std::regex circle("<circle class=\"point\" cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" r=\"([0-9.]+)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle); it != std::sregex_iterator(); ++it) {
        found.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str()), std::stod((*it)[3].str())});
    }
    return found;
}

struct Example {
    Problem problem;
    Results results;
};

Example warehouse() {
    ProblemRead read = readLegacyProblem(std::string(MORVEX_SOURCE_DIR) + "/examples/warehouse-us/warehouse.dat");
    EXPECT_TRUE(read.ok());
    Results results = analyse(read.problem);
    return {std::move(read.problem), std::move(results)};
}

// The warehouse example: points 1 (0,0), 2 (20,0), 3 (40,0), 7 (-30,40), 8 (150,150); point
// 9 settles most and is drawn apart; three rectangles (W2 at slope 0.5), a circle, a pile group.
TEST(PlanSvg, DrawsTheExampleToScaleWithNorthUp) {
    const Example example = warehouse();
    const std::string svg = planSvg(example.problem, &example.results);
    EXPECT_EQ(svg.find('\r'), std::string::npos);
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
    EXPECT_NE(svg.find("version=\"1.1\""), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 1000 "), std::string::npos);
    EXPECT_NE(svg.find("font-family=\"sans-serif\""), std::string::npos);
    EXPECT_NE(svg.find("<title>WAREHOUSE, TANK AND BASEMENT SETTLEMENT - EXAMPLE 1 (U.S. UNITS)</title>"),
              std::string::npos);

    const std::vector<Marker> points = markers(svg);
    ASSERT_EQ(points.size(), 8u);  // nine points, the largest (point 9) drawn as a diamond
    const Marker p1 = points[0], p2 = points[1], p3 = points[2], p7 = points[6], p8 = points[7];
    const double scale = (p2.x - p1.x) / 20.0;
    EXPECT_GT(scale, 0.0);
    EXPECT_NEAR(p3.x - p2.x, 20.0 * scale, 0.02);
    EXPECT_NEAR(p1.y, p2.y, 0.01);
    // One scale for both axes, and north (+y) up the page.
    EXPECT_NEAR(p7.x - p1.x, -30.0 * scale, 0.02);
    EXPECT_NEAR(p7.y - p1.y, -40.0 * scale, 0.02);
    EXPECT_NEAR(p8.y - p1.y, -150.0 * scale, 0.02);

    // Rectangles as polygons, W2's xLength side at slope 0.5 (on the page, y down: -0.5).
    EXPECT_EQ(count(svg, "<polygon"), 3u);
    const std::regex polygon("<polygon class=\"area\" points=\"([-0-9.]+),([-0-9.]+) ([-0-9.]+),([-0-9.]+) ");
    std::vector<std::smatch> polygons;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), polygon); it != std::sregex_iterator(); ++it) {
        polygons.push_back(*it);
    }
    ASSERT_EQ(polygons.size(), 3u);
    const double ax = std::stod(polygons[1][1]), ay = std::stod(polygons[1][2]);
    const double bx = std::stod(polygons[1][3]), by = std::stod(polygons[1][4]);
    EXPECT_NEAR((by - ay) / (bx - ax), -0.5, 0.002);
    EXPECT_NEAR(std::hypot(bx - ax, by - ay), 24.0 * scale, 0.03);

    // The circle T1 (diameter 40), the hatched footprint, labels with totals, legend items.
    const std::vector<double> radii = attributeValues(svg, "circle", "r");
    EXPECT_EQ(std::count_if(radii.begin(), radii.end(), [&](double r) { return std::fabs(r - 20.0 * scale) < 0.01; }),
              1);
    EXPECT_EQ(count(svg, "fill=\"url(#pileHatch)\""), 2u);  // the footprint and its legend swatch
    for (const char* text : {">W1<", ">T1<", ">PG1<", ">400 kips<", ">1.2 ksf<", ">P8</tspan> 0.00 in<",
                             ">P9</tspan> 11.51 in<", ">N<", ">Legend<", "Largest settlement", "11.51 in at point 9"}) {
        EXPECT_EQ(count(svg, text) >= 1, true) << text;
    }
    EXPECT_NE(svg.find(">x (ft)<"), std::string::npos);
    // The example's points form no grid: no contours.
    EXPECT_EQ(count(svg, "class=\"contour\""), 0u);
}

TEST(PlanSvg, ContoursComeFromASecondAnalysisOnAGrid) {
    const Example example = warehouse();
    const Problem gridProblem = gridOverLoads(example.problem, 30, 20);
    const Results grid = analyse(gridProblem);
    PlanOptions options;
    options.contourResults = &grid;
    const std::string svg = planSvg(example.problem, &example.results, options);
    const std::size_t paths = count(svg, "class=\"contour\"");
    EXPECT_GE(paths, 5u);
    EXPECT_NE(svg.find(" in, from a 30 x 20 grid<"), std::string::npos);
    EXPECT_NE(svg.find("stroke-dasharray=\"4 3\""), std::string::npos);  // the grid's extent
    // Every point's label is still the example's own.
    EXPECT_EQ(count(svg, "</tspan>"), 2u * 9u);  // each label drawn twice: halo and text

    // The grid alone: its points make the contours, and so many points are not labelled,
    // but for the largest total.
    const std::string alone = planSvg(gridProblem, &grid);
    EXPECT_EQ(count(alone, "class=\"contour\""), paths);
    EXPECT_NE(alone.find("from the points' grid"), std::string::npos);
    EXPECT_EQ(count(alone, "</tspan>"), 2u);
    const std::vector<Marker> dots = markers(alone);  // smaller than the markers of labelled points
    ASSERT_EQ(dots.size(), 599u);
    EXPECT_LT(dots.front().r, markers(svg).front().r);
    PlanOptions every;
    every.pointLabels = PointLabels::All;
    EXPECT_EQ(count(planSvg(gridProblem, &grid, every), "</tspan>"), 2u * 600u);

    PlanOptions largestOnly;
    largestOnly.pointLabels = PointLabels::LargestOnly;
    EXPECT_EQ(count(planSvg(example.problem, &example.results, largestOnly), "</tspan>"), 2u);
}

TEST(PlanSvg, WithoutResultsShowsTheLoadsAndThePoints) {
    const Example example = warehouse();
    const std::string svg = planSvg(example.problem, nullptr);
    EXPECT_EQ(markers(svg).size(), 9u);
    EXPECT_EQ(svg.find(" in<"), std::string::npos);  // no totals
    EXPECT_NE(svg.find(">P9</tspan></text>"), std::string::npos);
    EXPECT_NE(svg.find("Plan view: loaded areas and settlement points"), std::string::npos);
    EXPECT_EQ(count(svg, "<polygon"), 3u);
}

// Points a few units apart on a plan a hundred times wider: the labels that find no room beside
// their points stack above and below, each joined to its point by a line, none on another.
TEST(PlanSvg, LabelsOfCrowdedPointsStackWithLeaders) {
    Problem problem;
    problem.areas.push_back({"A", kShapeRectangle, 0.0f, 0.0f, 10.0f, 400.0f, 0.0f, 1.0f, 0.0f});
    Results results(6, 0, 1);
    for (int p = 0; p < 6; ++p) problem.points.push_back({p + 1, 3.0f * static_cast<float>(p), 0.0f, 1});
    results.points = problem.points;
    for (std::size_t p = 0; p < 6; ++p) results.totalSettlement(p) = 100.0f + static_cast<float>(p);
    const std::string svg = planSvg(problem, &results);

    struct Label { double left, baseline, right; };
    std::vector<Label> labels;
    const std::regex text("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" text-anchor=\"start\"[^>]*fill=\"#[0-9a-f]+\">"
                          "<tspan[^>]*>(P[0-9]+)</tspan>( [0-9.]+ in)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
        const double left = std::stod((*it)[1].str());
        const double width = textWidth((*it)[3].str(), 10.0) + textWidth((*it)[4].str(), 11.0);
        labels.push_back({left, std::stod((*it)[2].str()), left + width});
    }
    ASSERT_EQ(labels.size(), 6u);
    for (std::size_t a = 0; a < labels.size(); ++a) {
        for (std::size_t b = a + 1; b < labels.size(); ++b) {
            const bool sideBySide = labels[a].right <= labels[b].left || labels[b].right <= labels[a].left;
            EXPECT_TRUE(sideBySide || std::fabs(labels[a].baseline - labels[b].baseline) >= 14.0) << a << " " << b;
        }
    }
    // Each leader runs from a point's marker (all on one row) to its label's edge.
    const std::regex leader("<line class=\"leader\" x1=\"([-0-9.]+)\" y1=\"([-0-9.]+)\" x2=\"[-0-9.]+\" y2=\"([-0-9.]+)\"");
    std::size_t leaders = 0;
    const double row = markers(svg).front().y;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), leader); it != std::sregex_iterator(); ++it, ++leaders) {
        EXPECT_NEAR(std::stod((*it)[2].str()), row, 0.01);
        EXPECT_GE(std::fabs(std::stod((*it)[3].str()) - row), 10.0);
    }
    EXPECT_GE(leaders, 1u);
}

// Problem texts reach the drawing as XML text: markup escaped, UTF-8, no control characters;
// values that are no number are left out rather than written as "nan".
TEST(PlanSvg, TextsAreEscapedAndNonNumbersLeftOut) {
    Problem problem;
    problem.title = {"A<B> & \"C\" 'D'\x01 CAF\xC9", ""};
    problem.areas.push_back({"<&>", kShapeRectangle, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f, 1.0f, 0.0f});
    constexpr float kNoNumber = std::numeric_limits<float>::quiet_NaN();
    problem.areas.push_back({"X", kShapeCircle, kNoNumber, 0.0f, 4.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    problem.points.push_back({1, 0.0f, 0.0f, 1});
    problem.points.push_back({2, std::numeric_limits<float>::infinity(), 0.0f, 1});
    Results results(2, 0, 1);
    results.points = problem.points;
    results.outcome = Outcome::Completed;
    results.totalSettlement(0) = std::numeric_limits<float>::quiet_NaN();
    results.totalSettlement(1) = 1.0f;
    const std::string svg = planSvg(problem, &results);
    EXPECT_NE(svg.find("<title>A&lt;B&gt; &amp; &quot;C&quot; &apos;D&apos; CAF\xC3\x89</title>"), std::string::npos);
    EXPECT_NE(svg.find(">&lt;&amp;&gt;<"), std::string::npos);
    EXPECT_EQ(svg.find('\x01'), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    EXPECT_NE(svg.find(">P1</tspan> n/a in<"), std::string::npos);
    EXPECT_EQ(svg.find("Largest settlement"), std::string::npos);  // point 2 has no place
}

}  // namespace
}  // namespace morvex
