#include "differential/AngularDistortion.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "differential/PointGrid.h"

namespace morvex {
namespace {

// A 3 x 2 grid in feet (U.S.), given in a shuffled order, with settlements chosen so that each
// difference is a quarter, a half or three quarters of an inch.
//   y = 10:  P5 1.25   P3 1.75   P6 2.5
//   y =  0:  P1 1.0    P4 1.5    P2 1.0
struct GridFixture {
    std::vector<SettlementPoint> points = {{1, 0.0f, 0.0f, 1},   {2, 50.0f, 0.0f, 1},  {3, 25.0f, 10.0f, 1},
                                           {4, 25.0f, 0.0f, 1},  {5, 0.0f, 10.0f, 1},  {6, 50.0f, 10.0f, 1}};
    std::vector<float> settlements = {1.0f, 1.0f, 1.75f, 1.5f, 1.25f, 2.5f};
};

TEST(AngularDistortion, GridNeighboursAlongXThenAlongY) {
    const GridFixture f;
    const std::optional<PointGrid> grid = pointGrid(f.points);
    ASSERT_TRUE(grid);
    const std::vector<NeighbourDistortion> pairs = gridDistortions(*grid, f.points, f.settlements, kUnitSystemUS, false);
    struct Expected { std::size_t from, to; NeighbourKind kind; float length, difference, distortion; };
    // By hand: the difference in inches over the length in feet times 12.
    const Expected expected[] = {
        {0, 3, NeighbourKind::AlongX, 25.0f,  0.5f,  static_cast<float>(0.5 / 300.0)},   // 1/600
        {3, 1, NeighbourKind::AlongX, 25.0f, -0.5f,  static_cast<float>(0.5 / 300.0)},
        {4, 2, NeighbourKind::AlongX, 25.0f,  0.5f,  static_cast<float>(0.5 / 300.0)},
        {2, 5, NeighbourKind::AlongX, 25.0f,  0.75f, 0.0025f},                           // 1/400
        {0, 4, NeighbourKind::AlongY, 10.0f,  0.25f, static_cast<float>(0.25 / 120.0)},  // 1/480
        {3, 2, NeighbourKind::AlongY, 10.0f,  0.25f, static_cast<float>(0.25 / 120.0)},
        {1, 5, NeighbourKind::AlongY, 10.0f,  1.5f,  0.0125f},                           // 1/80
    };
    ASSERT_EQ(pairs.size(), std::size(expected));
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pairs[k].from, expected[k].from);
        EXPECT_EQ(pairs[k].to, expected[k].to);
        EXPECT_EQ(pairs[k].kind, expected[k].kind);
        EXPECT_EQ(pairs[k].length, expected[k].length);
        EXPECT_EQ(pairs[k].difference, expected[k].difference);
        EXPECT_EQ(pairs[k].distortion, expected[k].distortion);
    }
}

TEST(AngularDistortion, DiagonalsOnlyWhenAskedFor) {
    const GridFixture f;
    const std::optional<PointGrid> grid = pointGrid(f.points);
    ASSERT_TRUE(grid);
    const std::vector<NeighbourDistortion> pairs = gridDistortions(*grid, f.points, f.settlements, kUnitSystemUS, true);
    ASSERT_EQ(pairs.size(), 7u + 4u);
    // The first cell's diagonals: P1 to P3 and P4 to P5, each sqrt(25^2 + 10^2) ft long.
    const NeighbourDistortion& first = pairs[7];
    EXPECT_EQ(first.kind, NeighbourKind::Diagonal);
    EXPECT_EQ(first.from, 0u);
    EXPECT_EQ(first.to, 2u);
    EXPECT_EQ(first.length, static_cast<float>(std::sqrt(725.0)));
    EXPECT_EQ(first.distortion, static_cast<float>(0.75 / (std::sqrt(725.0) * 12.0)));
    EXPECT_EQ(pairs[8].from, 3u);
    EXPECT_EQ(pairs[8].to, 4u);
}

TEST(AngularDistortion, SiUnitsAndLimits) {
    // 3 mm over 6 m is 1/2000.
    EXPECT_EQ(angularDistortion(-3.0f, 6.0, kUnitSystemSI), 0.0005f);
    const double limits[] = {1.0 / 500.0, 1.0 / 300.0};
    struct Case { float distortion; std::size_t exceeded; };
    const Case cases[] = {
        {0.001f, 0}, {static_cast<float>(1.0 / 500.0), 0},  // at a limit is within it, though float 1/500 rounds up
        {0.0025f, 1}, {0.004f, 2}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distortion);
        EXPECT_EQ(limitsExceeded(c.distortion, limits), c.exceeded);
    }
}

TEST(AngularDistortion, NoGridWithoutEveryNode) {
    GridFixture f;
    f.points.pop_back();
    EXPECT_FALSE(pointGrid(f.points));
    f.points.push_back({6, 50.0f, 0.0f, 1});  // a node twice, another missing
    EXPECT_FALSE(pointGrid(f.points));
    f.points.back().x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(pointGrid(f.points));
    // One row of points is no grid either: it has no neighbours along y.
    const std::vector<SettlementPoint> row = {{1, 0.0f, 0.0f, 1}, {2, 1.0f, 0.0f, 1}};
    EXPECT_FALSE(pointGrid(row));
}

// More points than one block of the coordinates' sorting (65536), last node first: every node
// still holds its own point; and a grid asked for when the caller has cancelled is none.
TEST(AngularDistortion, GridOfManyBlocksOrCancelled) {
    constexpr std::size_t kSide = 260;
    std::vector<SettlementPoint> points;
    for (std::size_t k = kSide * kSide; k-- > 0;) {
        points.push_back({static_cast<std::int32_t>(points.size() + 1), 0.5f * static_cast<float>(k % kSide),
                          -2.0f * static_cast<float>(k / kSide), 1});
    }
    const std::optional<PointGrid> grid = pointGrid(points);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->xs.size(), kSide);
    ASSERT_EQ(grid->ys.size(), kSide);
    for (std::size_t j = 0; j < kSide; ++j) {
        for (std::size_t i = 0; i < kSide; ++i) {
            const SettlementPoint& point = points[grid->point(i, j)];
            ASSERT_EQ(static_cast<double>(point.x), grid->xs[i]);
            ASSERT_EQ(static_cast<double>(point.y), grid->ys[j]);
        }
    }
    const std::atomic<bool> cancelled{true};
    EXPECT_FALSE(pointGrid(points, &cancelled));
}

TEST(AngularDistortion, ChainOfSamples) {
    const std::vector<SettlementPoint> points = {{1, 0.0f, 0.0f, 1}, {2, 3.0f, 4.0f, 1}, {3, 3.0f, 10.0f, 1}};
    const std::vector<float> settlements = {40.0f, 45.0f, 45.0f};
    const std::vector<NeighbourDistortion> pairs = chainDistortions(points, settlements, kUnitSystemSI);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].length, 5.0f);
    EXPECT_EQ(pairs[0].distortion, 0.001f);  // 5 mm over 5 m
    EXPECT_EQ(pairs[1].distortion, 0.0f);
    EXPECT_EQ(pairs[1].kind, NeighbourKind::Section);
}

}  // namespace
}  // namespace morvex
