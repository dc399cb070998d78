#include "export/Contours.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace morvex {
namespace {

// The field f over the integer nodes x0..x1 by y0..y1.
SettlementGrid sampled(int x0, int x1, int y0, int y1, const std::function<double(double, double)>& f) {
    SettlementGrid grid;
    for (int x = x0; x <= x1; ++x) grid.xs.push_back(x);
    for (int y = y0; y <= y1; ++y) grid.ys.push_back(y);
    for (const double y : grid.ys) {
        for (const double x : grid.xs) grid.values.push_back(f(x, y));
    }
    return grid;
}

struct LevelsCase { double low, high; int maxCount; double interval; int decimals; std::vector<double> levels; };
// The least 1-2-2.5-5 interval giving at most maxCount multiples strictly inside (low, high);
// 0.3 and 0.9 (3 x 0.1 is 0.30000000000000004) show the ends compared with the interval's
// rounding allowed for.
const LevelsCase kLevelsCases[] = {
    //  low     high   max  interval decimals levels
    {   0.0,   11.5,   12,   1.0,    0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}            },
    {   0.0,   11.5,   10,   2.0,    0, {2, 4, 6, 8, 10}                               },
    {   0.0,    1.0,    4,   0.25,   2, {0.25, 0.5, 0.75}                              },
    {   0.3,    0.95,  10,   0.1,    1, {0.4, 0.5, 0.6, 0.7, 0.8, 0.9}                 },
    {  12.0,  240.0,   12,  20.0,    0, {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220} },
    {  -3.0,    2.0,    2,   2.5,    1, {-2.5, 0.0}                                    },
    {   0.0,    0.0019, 4,   0.0005, 4, {0.0005, 0.001, 0.0015}                        },
    {   1.0,    1.0,   10,   0.0,    0, {}                                             },
};

TEST(Contours, LevelsAreRoundMultiplesInsideTheRange) {
    for (const LevelsCase& c : kLevelsCases) {
        SCOPED_TRACE(c.high);
        const ContourLevels levels = contourLevels(c.low, c.high, c.maxCount);
        EXPECT_DOUBLE_EQ(levels.interval, c.interval);
        EXPECT_EQ(levels.decimals, c.decimals);
        ASSERT_EQ(levels.levels.size(), c.levels.size());
        for (std::size_t k = 0; k < c.levels.size(); ++k) EXPECT_NEAR(levels.levels[k], c.levels[k], 1e-12);
    }
    EXPECT_TRUE(contourLevels(0.0, std::numeric_limits<double>::infinity(), 10).levels.empty());
    EXPECT_TRUE(contourLevels(std::numeric_limits<double>::quiet_NaN(), 1.0, 10).levels.empty());
}

// The interval widens until no span (the values over one load) holds more than its share of
// levels; the whole range alone would take the first interval.
struct SpanCase { double high; std::vector<ValueSpan> spans; int maxPerSpan; double interval; };
const SpanCase kSpanCases[] = {
    // high  spans (low, high)            per span  interval
    { 11.5, {},                              6,      1.0 },  // no loads: as contourLevels(0, 11.5, 12)
    { 11.5, {{0.5, 5.5}},                    6,      1.0 },  // 1..5: five levels on the load
    { 11.5, {{0.5, 5.5}, {2.0, 11.5}},       6,      2.0 },  // 3..11 are nine: every 2 leaves 4, 6, 8, 10
    { 11.5, {{0.0, 11.5}},                   2,      5.0 },  // every 2.5 leaves four; every 5 two
    { 11.5, {{3.0, 3.0}, {INFINITY, 2.0}},   1,      1.0 },  // empty and unbounded spans hold none
};

TEST(Contours, NoLoadHoldsMoreThanItsShareOfLevels) {
    for (const SpanCase& c : kSpanCases) {
        SCOPED_TRACE(c.spans.size());
        const ContourLevels levels = contourLevels(0.0, c.high, 12, c.spans, c.maxPerSpan);
        EXPECT_DOUBLE_EQ(levels.interval, c.interval);
        for (const ValueSpan& span : c.spans) EXPECT_LE(levelsWithin(levels, span), c.maxPerSpan);
    }
}

// A plane rising with x: one open line straight across at the level's x, from edge to edge.
TEST(Contours, APlaneGivesAStraightLineAtTheLevel) {
    const SettlementGrid grid = sampled(0, 4, 0, 3, [](double x, double) { return 2.0 * x; });
    const std::vector<ContourLine> lines = traceContours(grid, 3.0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].closed);
    ASSERT_EQ(lines[0].vertices.size(), 4u);
    std::vector<double> ys;
    for (const PlanXY& vertex : lines[0].vertices) {
        EXPECT_EQ(vertex.x, 1.5);
        ys.push_back(vertex.y);
    }
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(ys, (std::vector<double>{0.0, 1.0, 2.0, 3.0}));
    EXPECT_TRUE(traceContours(grid, 9.0).empty());  // above the whole field
}

// A pyramid |x| + |y| is linear along every cell edge (no edge straddles 0), so each
// crossing lies exactly on the level's diamond, and the line closes around the apex.
TEST(Contours, APyramidGivesAClosedDiamond) {
    const SettlementGrid grid =
        sampled(-4, 4, -4, 4, [](double x, double y) { return 10.0 - std::fabs(x) - std::fabs(y); });
    for (const double level : {7.5, 8.25}) {
        SCOPED_TRACE(level);
        const std::vector<ContourLine> lines = traceContours(grid, level);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].closed);
        for (const PlanXY& vertex : lines[0].vertices) {
            EXPECT_EQ(std::fabs(vertex.x) + std::fabs(vertex.y), 10.0 - level);
        }
        // Consecutive vertices are neighbours across one cell: the loop is in order.
        const std::vector<PlanXY>& v = lines[0].vertices;
        for (std::size_t k = 0; k < v.size(); ++k) {
            const PlanXY& next = v[(k + 1) % v.size()];
            EXPECT_LE(std::fabs(next.x - v[k].x), 1.0);
            EXPECT_LE(std::fabs(next.y - v[k].y), 1.0);
        }
    }
}

// One cell with its opposite corners (0,0) and (1,1) high: the mean decides whether the high
// corners are joined through the centre (mean at or above the level) or cut apart.
TEST(Contours, SaddlesFollowTheCellsMean) {
    SettlementGrid grid{{0.0, 1.0}, {0.0, 1.0}, {1.0, 0.0, 0.0, 1.0}};  // mean 0.5
    auto cutsOff = [](const ContourLine& line, double x, double y) {
        // A segment cutting off corner (x, y) ends on the two edges that meet there.
        return std::all_of(line.vertices.begin(), line.vertices.end(),
                           [&](const PlanXY& v) { return std::fabs(v.x - x) + std::fabs(v.y - y) == 0.5; });
    };
    const std::vector<ContourLine> joined = traceContours(grid, 0.5);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_TRUE((cutsOff(joined[0], 1.0, 0.0) && cutsOff(joined[1], 0.0, 1.0)) ||
                (cutsOff(joined[0], 0.0, 1.0) && cutsOff(joined[1], 1.0, 0.0)));

    grid.values = {1.0, 0.0, 0.0, 1.0};
    const std::vector<ContourLine> apart = traceContours(grid, 0.5000001);
    ASSERT_EQ(apart.size(), 2u);
    for (const ContourLine& line : apart) {
        EXPECT_TRUE(std::all_of(line.vertices.begin(), line.vertices.end(), [](const PlanXY& v) {
            return std::fabs(v.x) + std::fabs(v.y) < 0.5 || std::fabs(v.x - 1.0) + std::fabs(v.y - 1.0) < 0.5;
        }));
    }

    // The same saddle the other way round: corners (1,0) and (0,1) high.
    grid.values = {0.0, 1.0, 1.0, 0.0};
    const std::vector<ContourLine> other = traceContours(grid, 0.5);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_TRUE((cutsOff(other[0], 0.0, 0.0) && cutsOff(other[1], 1.0, 1.0)) ||
                (cutsOff(other[0], 1.0, 1.0) && cutsOff(other[1], 0.0, 0.0)));
}

// A cell with a value that is not finite is left out: the line through it stops on each side.
TEST(Contours, ACellWithoutAFiniteValueBreaksTheLine) {
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        SettlementGrid grid = sampled(0, 4, 0, 4, [](double x, double) { return x; });
        grid.values[2 * 5 + 1] = bad;  // node (1, 2)
        const std::vector<ContourLine> lines = traceContours(grid, 1.5);
        ASSERT_EQ(lines.size(), 2u);
        for (const ContourLine& line : lines) {
            EXPECT_FALSE(line.closed);
            for (const PlanXY& vertex : line.vertices) EXPECT_EQ(vertex.x, 1.5);
        }
    }
}

}  // namespace
}  // namespace morvex
