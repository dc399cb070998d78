#include "export/PlanGeometry.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace morvex {
namespace {

// Slope 0.75: cos 0.8 and sin 0.6 (a 3-4-5 triangle), so every corner is known exactly.
TEST(PlanGeometry, ARectangleTurnsItsXLengthSideByTheSlope) {
    const LoadedArea area{"R", kShapeRectangle, 0.0f, 0.0f, 10.0f, 5.0f, 0.75f, 1.0f, 0.0f};
    const std::array<PlanXY, 4> corners = rectangleOutline(area);
    const PlanXY expected[4] = {{-2.5, -5.0}, {5.5, 1.0}, {2.5, 5.0}, {-5.5, -1.0}};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(corners[k].x, expected[k].x, 1e-12);
        EXPECT_NEAR(corners[k].y, expected[k].y, 1e-12);
    }
    // The first side is the xLength side, at the slope; the second the yLength side.
    EXPECT_NEAR((corners[1].y - corners[0].y) / (corners[1].x - corners[0].x), 0.75, 1e-12);
    EXPECT_NEAR(std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y), 10.0, 1e-12);
    EXPECT_NEAR(std::hypot(corners[2].x - corners[1].x, corners[2].y - corners[1].y), 5.0, 1e-12);

    const LoadedArea level{"L", kShapeRectangle, 20.0f, -4.0f, 6.0f, 2.0f, 0.0f, 1.0f, 0.0f};
    const std::array<PlanXY, 4> square = rectangleOutline(level);
    EXPECT_EQ(square[0].x, 17.0);
    EXPECT_EQ(square[0].y, -5.0);
    EXPECT_EQ(square[2].x, 23.0);
    EXPECT_EQ(square[2].y, -3.0);
}

TEST(PlanGeometry, TheLoadsExtentHoldsRimsCornersAndFootprints) {
    Problem problem;
    EXPECT_TRUE(loadsExtent(problem).empty);
    problem.areas.push_back({"C", kShapeCircle, 10.0f, -5.0f, 4.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    problem.areas.push_back({"R", kShapeRectangle, 0.0f, 0.0f, 10.0f, 5.0f, 0.75f, 1.0f, 0.0f});
    problem.pileGroups.push_back({-20.0f, 30.0f, 8.0f, 6.0f, 0.0f, 10.0f, 0.0f, 100.0f});
    // An area nowhere (no finite centre) has no place in any extent.
    constexpr float kNowhere = std::numeric_limits<float>::infinity();
    problem.areas.push_back({"X", kShapeCircle, kNowhere, 0.0f, 4.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    const PlanExtent extent = loadsExtent(problem);
    ASSERT_FALSE(extent.empty);
    EXPECT_EQ(extent.xMin, -24.0);  // the footprint's west side
    EXPECT_EQ(extent.xMax, 12.0);   // the circle's east rim
    EXPECT_EQ(extent.yMin, -7.0);   // the circle's south rim
    EXPECT_EQ(extent.yMax, 33.0);   // the footprint's north side
}

struct GridCase {
    const char* what;
    std::vector<LoadedArea> areas;
    std::vector<PileGroup> pileGroups;
    float west, east, south, north;  // the grid's corners: the loads' extent and the margin
};
// Margins of a fifth of the extent's larger side, or 1 where that is less; every value exact.
const GridCase kGridCases[] = {
    {"a rectangle 10 x 5: margin 2",
     {{"R", kShapeRectangle, 0.0f, 0.0f, 10.0f, 5.0f, 0.0f, 1.0f, 0.0f}}, {},              -7.0f,  7.0f, -4.5f,  4.5f},
    {"a circle and a footprint: margin 8",
     {{"C", kShapeCircle, 10.0f, 0.0f, 20.0f, 0.0f, 0.0f, 1.0f, 0.0f}},
     {{40.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 100.0f}},                              -8.0f, 48.0f, -18.0f, 18.0f},
    {"a footprint 2 x 1: margin 1, not 0.4",
     {}, {{3.0f, -2.0f, 2.0f, 1.0f, 0.0f, 10.0f, 0.0f, 100.0f}},                             1.0f,  5.0f, -3.5f, -0.5f},
};

TEST(PlanGeometry, TheGridOverTheLoadsRunsFromCornerToCornerOfTheirExtentAndMargin) {
    for (const GridCase& c : kGridCases) {
        SCOPED_TRACE(c.what);
        Problem problem;
        problem.areas = c.areas;
        problem.pileGroups = c.pileGroups;
        problem.points = {{7, 100.0f, 100.0f, 3}};
        const Problem grid = gridOverLoads(problem, 3, 2);
        EXPECT_EQ(grid.areas.size(), problem.areas.size());
        EXPECT_EQ(grid.pileGroups.size(), problem.pileGroups.size());
        // Row by row from the south-west, x fastest, numbered from 1, from the first layer.
        const float middle = 0.5f * (c.west + c.east);
        const SettlementPoint expected[] = {
            {1, c.west, c.south, 1}, {2, middle, c.south, 1}, {3, c.east, c.south, 1},
            {4, c.west, c.north, 1}, {5, middle, c.north, 1}, {6, c.east, c.north, 1},
        };
        ASSERT_EQ(grid.points.size(), 6u);
        for (std::size_t k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(grid.points[k].number, expected[k].number);
            EXPECT_EQ(grid.points[k].x, expected[k].x);
            EXPECT_EQ(grid.points[k].y, expected[k].y);
            EXPECT_EQ(grid.points[k].startLayer, 1);
        }
    }
    Problem unloaded;
    unloaded.points = {{1, 0.0f, 0.0f, 1}};
    EXPECT_TRUE(gridOverLoads(unloaded, 10, 10).points.empty());
}

// A grid along given axes (Python's with_grid): the point k = j * xs.size() + i at (xs[i], ys[j]).
TEST(PlanGeometry, GridPointsRunAlongXFirst) {
    const double xs[] = {-1.5, 0.1};
    const double ys[] = {2.0, 3.0, 4.0};
    const std::vector<SettlementPoint> points = gridPoints(xs, ys, 4);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[1].number, 2);
    EXPECT_EQ(points[1].x, 0.1f);  // rounded once to float
    EXPECT_EQ(points[1].y, 2.0f);
    EXPECT_EQ(points[4].x, -1.5f);
    EXPECT_EQ(points[4].y, 4.0f);
    EXPECT_EQ(points[5].number, 6);
    EXPECT_EQ(points[5].startLayer, 4);
    EXPECT_TRUE(gridPoints(xs, {}, 1).empty());
}

}  // namespace
}  // namespace morvex
