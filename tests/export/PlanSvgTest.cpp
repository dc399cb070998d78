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
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/LabelPlacement.h"
#include "export/PlanField.h"
#include "export/PlanGeometry.h"
#include "export/RefinedGrid.h"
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

// The warehouse example: points 1 (0,0), 2 (20,0), 3 (40,0), 7 (-30,40); point 8 (150,150) lies
// far from the loads and is drawn as an arrow; point 9 settles most and is drawn apart; three
// rectangles (W2 at slope 0.5), a circle, a pile group.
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
    ASSERT_EQ(points.size(), 7u);  // nine points, the largest (point 9) a diamond, point 8 an arrow
    const Marker p1 = points[0], p2 = points[1], p3 = points[2], p7 = points[6];
    const double scale = (p2.x - p1.x) / 20.0;
    EXPECT_GT(scale, 0.0);
    EXPECT_NEAR(p3.x - p2.x, 20.0 * scale, 0.02);
    EXPECT_NEAR(p1.y, p2.y, 0.01);
    // One scale for both axes, and north (+y) up the page.
    EXPECT_NEAR(p7.x - p1.x, -30.0 * scale, 0.02);
    EXPECT_NEAR(p7.y - p1.y, -40.0 * scale, 0.02);
    EXPECT_EQ(count(svg, "class=\"far-point\""), 1u);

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
    // Every point's label is still the example's own (point 8's beside its arrow).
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
    // Every label that finds a free place: many, but not 600 on a plan 640 units wide.
    PlanOptions every;
    every.pointLabels = PointLabels::All;
    const std::size_t labelled = count(planSvg(gridProblem, &grid, every), "</tspan>") / 2;
    EXPECT_GT(labelled, 10u);
    EXPECT_LT(labelled, 600u);

    // The largest, and the far point beside its arrow.
    PlanOptions largestOnly;
    largestOnly.pointLabels = PointLabels::LargestOnly;
    EXPECT_EQ(count(planSvg(example.problem, &example.results, largestOnly), "</tspan>"), 2u * 2u);
}

TEST(PlanSvg, WithoutResultsShowsTheLoadsAndThePoints) {
    const Example example = warehouse();
    const std::string svg = planSvg(example.problem, nullptr);
    EXPECT_EQ(markers(svg).size(), 8u);  // and point 8 an arrow
    EXPECT_EQ(svg.find(" in<"), std::string::npos);  // no totals
    EXPECT_NE(svg.find(">P9</tspan></text>"), std::string::npos);
    EXPECT_NE(svg.find("Plan view: loaded areas and settlement points"), std::string::npos);
    EXPECT_EQ(count(svg, "<polygon"), 3u);
}

// Points a few units apart on a plan a hundred times wider: the labels that find no room beside
// their points stack above and below, each joined to its point by a line, none on another. (The
// area lies north of them, its outline clear of the labels' rows.)
TEST(PlanSvg, LabelsOfCrowdedPointsStackWithLeaders) {
    Problem problem;
    problem.areas.push_back({"A", kShapeRectangle, 0.0f, 200.0f, 10.0f, 200.0f, 0.0f, 1.0f, 0.0f});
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

struct Drawn {
    Problem problem;
    Results results;
    RefinedGrid refined;
    Results grid;
};

// An example drawn as `morvex run --svg --grid 40 40` draws it: contours on the grid refined
// near the loads' rims.
Drawn drawnExample(const std::string& path) {
    const std::string full = std::string(MORVEX_SOURCE_DIR) + "/examples/" + path;
    ProblemRead read = path.ends_with(".json") ? readProblemJsonFile(full) : readLegacyProblem(full);
    EXPECT_TRUE(read.ok()) << path;
    Drawn drawn{std::move(read.problem), {}, {}, {}};
    drawn.results = analyse(drawn.problem);
    drawn.refined = refinedGridOverLoads(drawn.problem, 40, 40);
    drawn.grid = analyse(withRefinedGrid(drawn.problem, drawn.refined));
    return drawn;
}

PlanOptions refinedOptions(const Drawn& drawn, PointLabels labels = PointLabels::Automatic) {
    PlanOptions options;
    options.contourResults = &drawn.grid;
    options.refinedGrid = &drawn.refined;
    options.pointLabels = labels;
    return options;
}

bool crossesLine(const std::vector<PlanXY>& line, const PageBox& box) {
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        if (segmentCrossesBox(line[k], line[k + 1], box)) return true;
    }
    return false;
}

bool insidePolygon(const std::vector<PlanXY>& polygon, PlanXY at) {  // closed: first repeated at the end
    bool inside = false;
    for (std::size_t k = 0; k + 1 < polygon.size(); ++k) {
        const PlanXY& a = polygon[k];
        const PlanXY& b = polygon[k + 1];
        if ((a.y > at.y) != (b.y > at.y) && at.x < a.x + (at.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
    }
    return inside;
}

const char* const kExamples[] = {"warehouse-us/warehouse.dat", "tanks-si/tanks.dat", "site-si/site.json"};

// On the three examples, with the labels the plan chooses and with every point's: no label lies
// on another, none on a contour line (a contour's label on its own line alone) or a load's
// outline, and every label lies in the frame.
TEST(PlanSvg, LabelsLieOnNoOtherLabelAndNoLine) {
    for (const char* path : kExamples) {
        const Drawn drawn = drawnExample(path);
        for (const PointLabels labels : {PointLabels::Automatic, PointLabels::All}) {
            SCOPED_TRACE(std::string(path) + (labels == PointLabels::All ? ", every point" : ""));
            const PlanLayout layout = planLayout(drawn.problem, &drawn.results, refinedOptions(drawn, labels));
            ASSERT_FALSE(layout.contours.empty());
            std::size_t contourLabels = 0;
            for (std::size_t a = 0; a < layout.labels.size(); ++a) {
                const PlacedLabel& label = layout.labels[a];
                const PageBox& box = label.box;
                contourLabels += label.kind == PlacedLabel::Contour ? 1 : 0;
                EXPECT_TRUE(box.left >= layout.frame.left && box.right <= layout.frame.right &&
                            box.top >= layout.frame.top && box.bottom <= layout.frame.bottom) << a;
                for (std::size_t b = a + 1; b < layout.labels.size(); ++b) {
                    const PageBox& other = layout.labels[b].box;
                    const bool apart = box.right <= other.left || other.right <= box.left || box.bottom <= other.top ||
                                       other.bottom <= box.top;
                    EXPECT_TRUE(apart) << "labels " << a << " and " << b;
                }
                for (std::size_t line = 0; line < layout.contours.size(); ++line) {
                    if (line == label.line) continue;
                    EXPECT_FALSE(crossesLine(layout.contours[line], box)) << "label " << a << ", contour " << line;
                }
                for (const std::vector<PlanXY>& outline : layout.outlines) {
                    EXPECT_FALSE(crossesLine(outline, box)) << "label " << a << " on a load's outline";
                }
            }
            EXPECT_GE(contourLabels, 1u);
        }
    }
}

// No load holds more than six levels' lines, on the three examples, though some hold several.
TEST(PlanSvg, NoLoadIsCrammedWithContours) {
    std::size_t most = 0;
    for (const char* path : kExamples) {
        SCOPED_TRACE(path);
        const Drawn drawn = drawnExample(path);
        const PlanLayout layout = planLayout(drawn.problem, &drawn.results, refinedOptions(drawn));
        for (const std::vector<PlanXY>& outline : layout.outlines) {
            std::set<std::size_t> levels;
            for (std::size_t line = 0; line < layout.contours.size(); ++line) {
                for (const PlanXY& vertex : layout.contours[line]) {
                    if (insidePolygon(outline, vertex)) levels.insert(layout.contourLevel[line]);
                }
            }
            EXPECT_LE(levels.size(), 6u);
            most = std::max(most, levels.size());
        }
    }
    EXPECT_GE(most, 2u);
}

// A point 200 m from the site's loads does not shrink them: the plan is drawn to the scale it
// has without that point, which stands as an arrow at the frame's edge with its label, its
// coordinates and its distance from the nearest load.
TEST(PlanSvg, AFarPointIsAnArrowAtTheEdgeNotAShrunkenPlan) {
    Drawn drawn = drawnExample("site-si/site.json");
    const auto slabWidth = [](const PlanLayout& layout) {
        const std::vector<PlanXY>& slab = layout.outlines.front();
        const auto [least, most] = std::minmax_element(slab.begin(), slab.end(),
                                                       [](const PlanXY& a, const PlanXY& b) { return a.x < b.x; });
        return most->x - least->x;
    };
    const PlanLayout withFar = planLayout(drawn.problem, &drawn.results, refinedOptions(drawn));
    ASSERT_EQ(withFar.farPoints, std::vector<std::size_t>{8});  // point 9 at (-200, 30)
    const std::string svg = planSvg(drawn.problem, &drawn.results, refinedOptions(drawn));
    EXPECT_EQ(count(svg, "class=\"far-point\""), 1u);
    EXPECT_EQ(count(svg, ">P9</tspan> 0.0 mm<"), 2u);
    EXPECT_EQ(count(svg, ">at (-200, 30)<"), 2u);
    EXPECT_EQ(count(svg, ">200 m from the loads<"), 2u);
    EXPECT_EQ(count(svg, "Point beyond the frame"), 1u);
    EXPECT_EQ(markers(svg).size(), 7u);  // nine points: the largest a diamond, point 9 an arrow

    drawn.problem.points.pop_back();
    drawn.results = analyse(drawn.problem);
    const PlanLayout without = planLayout(drawn.problem, &drawn.results, refinedOptions(drawn));
    EXPECT_TRUE(without.farPoints.empty());
    EXPECT_NEAR(slabWidth(withFar), slabWidth(without), 1e-9);
    EXPECT_GT(slabWidth(withFar), 150.0);  // 30 m of a frame about 100 m across, 640 units wide

    // A point as far from loads that are not there is simply drawn: nothing to frame instead.
    Problem bare;
    bare.points = {{1, 0.0f, 0.0f, 1}, {2, 500.0f, 0.0f, 1}};
    EXPECT_TRUE(planLayout(bare, nullptr).farPoints.empty());

    // Eight far points are outliers; nine are a part of the plan, all drawn to scale.
    for (const int far : {8, 9}) {
        Problem many = drawn.problem;
        for (int k = 0; k < far; ++k) many.points.push_back({100 + k, -200.0f, 10.0f * static_cast<float>(k), 1});
        EXPECT_EQ(planLayout(many, nullptr).farPoints.size(), far == 8 ? 8u : 0u);
    }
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

// 21 x 11 points, x from 0 to 100 and y from 0 to 50 by 5, around one loaded area.
Problem gridProblem() {
    Problem problem;
    problem.title = {"GRID", ""};
    problem.areas.push_back({"A", kShapeRectangle, 50.0f, 25.0f, 20.0f, 10.0f, 0.0f, 1.0f, 0.0f});
    std::vector<double> xs, ys;
    for (int i = 0; i <= 20; ++i) xs.push_back(5.0 * i);
    for (int j = 0; j <= 10; ++j) ys.push_back(5.0 * j);
    problem.points = gridPoints(xs, ys, 1);
    return problem;
}

// A probability rising linearly in x from `west` at x = 0 to `east` at x = 100.
PlanField probabilityField(const Problem& problem, double west, double east) {
    PlanField field;
    for (const SettlementPoint& point : problem.points) {
        field.values.push_back(west + (east - west) * static_cast<double>(point.x) / 100.0);
    }
    field.name = "exceedance probability";
    field.unit = "%";
    field.scale = 100.0;
    field.decimals = 0;
    field.levelRange = FieldRange{0.0, 1.0};
    field.subtitle = "Study of 2000 samples: probability that the settlement exceeds 2 in";
    field.colours = FieldColours::Probability;
    return field;
}

struct ContourText { std::string colour, text; };
std::vector<ContourText> contourLabels(const std::string& svg) {
    std::vector<ContourText> found;
    const std::regex label("transform=\"rotate\\([^\"]*\\)\" font-size=\"10\" fill=\"(#[0-9a-f]{6})\">([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label); it != std::sregex_iterator(); ++it) {
        found.push_back({(*it)[1].str(), (*it)[2].str()});
    }
    return found;
}

std::vector<std::string> contourColours(const std::string& svg) {
    std::vector<std::string> colours;
    const std::regex path("<path class=\"contour\" d=\"[^\"]*\" fill=\"none\" stroke=\"(#[0-9a-f]{6})\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator(); ++it) {
        colours.push_back((*it)[1].str());
    }
    return colours;
}

// A probability field over 0 to 1 is contoured at the round percents within it, 10 % apart, in
// the purples; its points read in percent, and the legend and the line under the title say
// what the map is. Maps of the field over different spans share the levels and their colours.
TEST(PlanSvg, AProbabilityFieldIsContouredAtRoundPercents) {
    const Problem problem = gridProblem();
    PlanOptions options;
    options.pointLabels = PointLabels::All;
    options.field = probabilityField(problem, 0.03, 0.97);
    const std::string wide = planSvg(problem, nullptr, options);
    const std::vector<std::string> colours = contourColours(wide);
    ASSERT_EQ(colours.size(), 9u);  // 10 % to 90 %, one path a level
    for (std::size_t k = 0; k < colours.size(); ++k) EXPECT_EQ(colours[k], contourColour(FieldColours::Probability, k, 9));
    const std::vector<ContourText> labels = contourLabels(wide);
    ASSERT_FALSE(labels.empty());
    for (const ContourText& label : labels) {
        const auto k = static_cast<std::size_t>(std::stoi(label.text) / 10 - 1);
        EXPECT_EQ(label.text, std::to_string(10 * (k + 1)));
        EXPECT_EQ(label.colour, colours[k]) << label.text;
    }
    for (const char* text : {">Study of 2000 samples: probability that the settlement exceeds 2 in<",
                             ">P1</tspan> 3 %<", ">P21</tspan> 97 %<", ">number, exceedance probability (%)<",
                             ">Largest exceedance probability<", ">97 % at point 21<", ">Exceedance probability contour<",
                             ">every 10 %, from the points' grid<"}) {
        EXPECT_NE(wide.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(wide.find("Plan view:"), std::string::npos);
    EXPECT_EQ(wide.find(contourColour(FieldColours::Settlement, 0, 9)), std::string::npos);

    // Up to 48 %: the levels of 10 % to 40 %, coloured as in the map above.
    options.field = probabilityField(problem, 0.03, 0.48);
    const std::string narrow = planSvg(problem, nullptr, options);
    EXPECT_EQ(contourColours(narrow), std::vector<std::string>(colours.begin(), colours.begin() + 4));
    EXPECT_NE(narrow.find(">every 10 %, from the points' grid<"), std::string::npos);
    // Without the fixed span the levels divide the values' own: 5 % to 45 %.
    options.field->levelRange.reset();
    const std::string own = planSvg(problem, nullptr, options);
    EXPECT_EQ(contourColours(own).size(), 9u);
    EXPECT_NE(own.find(">every 5 %, from the points' grid<"), std::string::npos);
}

// The totals given as a field are drawn as the totals are, to the byte; named otherwise, the
// same values give the same contours.
TEST(PlanSvg, AFieldOfTheTotalsDrawsAsTheTotals) {
    const Example example = warehouse();
    const Problem grid = gridOverLoads(example.problem, 30, 20);
    const Results results = analyse(grid);
    const std::string totals = planSvg(grid, &results);
    PlanOptions options;
    options.field = totalSettlementField(grid, &results);
    EXPECT_EQ(planSvg(grid, &results, options), totals);  // the results give the note of their warnings

    options.field->name = "p90 settlement";
    options.field->largestTitle.clear();
    options.field->subtitle = "Study of 2000 samples: 90th percentile of settlement";
    const std::string renamed = planSvg(grid, nullptr, options);
    const std::regex path("<path class=\"contour\"[^>]*>");
    std::vector<std::string> expected, drawn;
    for (auto it = std::sregex_iterator(totals.begin(), totals.end(), path); it != std::sregex_iterator(); ++it) {
        expected.push_back(it->str());
    }
    for (auto it = std::sregex_iterator(renamed.begin(), renamed.end(), path); it != std::sregex_iterator(); ++it) {
        drawn.push_back(it->str());
    }
    EXPECT_GE(expected.size(), 5u);
    EXPECT_EQ(drawn, expected);
    EXPECT_NE(renamed.find(">Largest p90 settlement<"), std::string::npos);
    EXPECT_NE(renamed.find(">Study of 2000 samples: 90th percentile of settlement<"), std::string::npos);
}

// A field not of one value per point shows none; a value that is no number is left out, and
// the field's words reach the drawing as XML text.
TEST(PlanSvg, AFieldShowsOnlyWhatItHolds) {
    const Problem problem = gridProblem();
    PlanOptions options;
    options.pointLabels = PointLabels::All;
    options.field = probabilityField(problem, 0.03, 0.97);
    options.field->values.pop_back();
    const std::string mismatched = planSvg(problem, nullptr, options);
    EXPECT_EQ(mismatched.find(" %<"), std::string::npos);
    EXPECT_EQ(count(mismatched, "class=\"contour\""), 0u);
    EXPECT_NE(mismatched.find("Plan view: loaded areas and settlement points"), std::string::npos);

    options.field = probabilityField(problem, 0.03, 0.97);
    options.field->values[20] = std::numeric_limits<double>::quiet_NaN();  // point 21 at (100, 0)
    options.field->name = "p<q & r";
    options.field->unit = "'%'";
    options.field->subtitle = "a \"study\"";
    const std::string svg = planSvg(problem, nullptr, options);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_NE(svg.find(">97 &apos;%&apos; at point 42<"), std::string::npos);  // the next greatest, (100, 5)
    EXPECT_NE(svg.find(">Largest p&lt;q &amp; r<"), std::string::npos);
    EXPECT_NE(svg.find(">P&lt;q &amp; r contour<"), std::string::npos);
    EXPECT_NE(svg.find(">a &quot;study&quot;<"), std::string::npos);
    EXPECT_EQ(count(svg, "class=\"contour\""), 9u);  // the cells beside the gap are skipped, not the levels
}

// Words too long for the legend's panel go on to further lines, and the entries below and the
// notes move down by as much.
TEST(PlanSvg, LongFieldWordsWrapInTheLegend) {
    const Problem problem = gridProblem();
    PlanOptions options;
    options.field = probabilityField(problem, 0.03, 0.97);
    const std::string oneLine = planSvg(problem, nullptr, options);
    options.field->name = "probability that the settlement of the point exceeds two inches";
    const std::string wrapped = planSvg(problem, nullptr, options);
    const std::regex legendText("<text x=\"782\" y=\"([0-9.]+)\" font-size=\"(1[01])\"[^>]*>([^<]*)</text>");
    std::vector<double> baselines;
    for (auto it = std::sregex_iterator(wrapped.begin(), wrapped.end(), legendText); it != std::sregex_iterator(); ++it) {
        EXPECT_LE(textWidth((*it)[3].str(), std::stod((*it)[2].str())), 240.0) << (*it)[3].str();
        baselines.push_back(std::stod((*it)[1].str()));
    }
    EXPECT_TRUE(std::is_sorted(baselines.begin(), baselines.end()));
    EXPECT_NE(wrapped.find(">Largest probability that the<"), std::string::npos);
    const auto notesAt = [](const std::string& svg) {
        std::smatch match;
        EXPECT_TRUE(std::regex_search(svg, match, std::regex("y=\"([0-9.]+)\" font-size=\"10\" fill=\"#555555\">Coordinates in")));
        return std::stod(match[1].str());
    };
    // One more line of the points' detail (13 apart), two of the largest's title and one of the
    // contours' (14 apart).
    EXPECT_EQ(notesAt(wrapped) - notesAt(oneLine), 1 * 13.0 + 3 * 14.0);
}

}  // namespace
}  // namespace morvex
