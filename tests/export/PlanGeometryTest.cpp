#include "export/PlanGeometry.h"

#include <cmath>
#include <limits>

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

}  // namespace
}  // namespace morvex
