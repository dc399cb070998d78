#include "export/SettlementGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <vector>

#include <gtest/gtest.h>

namespace morvex {
namespace {

struct Field {
    std::vector<SettlementPoint> points;
    std::vector<float> totals;
};

// Nodes of xs x ys, each total 10 x + y, so a total names its node.
Field gridField(const std::vector<float>& xs, const std::vector<float>& ys) {
    Field field;
    for (const float y : ys) {
        for (const float x : xs) {
            field.points.push_back({static_cast<std::int32_t>(field.points.size() + 1), x, y, 1});
            field.totals.push_back(10.0f * x + y);
        }
    }
    return field;
}

TEST(SettlementGrid, TakesTheNodesInAnyOrder) {
    Field field = gridField({4.0f, -2.0f, 1.5f}, {0.0f, 7.0f});
    std::mt19937 random(7);
    std::vector<std::size_t> order(field.points.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    Field shuffled;
    for (const std::size_t i : order) {
        shuffled.points.push_back(field.points[i]);
        shuffled.totals.push_back(field.totals[i]);
    }
    const std::optional<SettlementGrid> grid = settlementGrid(shuffled.points, shuffled.totals);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->xs, (std::vector<double>{-2.0, 1.5, 4.0}));
    EXPECT_EQ(grid->ys, (std::vector<double>{0.0, 7.0}));
    for (std::size_t j = 0; j < 2; ++j) {
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(grid->value(i, j), 10.0 * grid->xs[i] + grid->ys[j]);
    }
}

TEST(SettlementGrid, AnythingButAFullGridGivesNone) {
    const Field full = gridField({0.0f, 1.0f, 2.0f}, {0.0f, 1.0f});
    ASSERT_TRUE(settlementGrid(full.points, full.totals));

    Field missing = full;  // a node left out
    missing.points.pop_back();
    missing.totals.pop_back();
    EXPECT_FALSE(settlementGrid(missing.points, missing.totals));

    Field twice = full;  // as many points as nodes, but one node taken twice
    twice.points.back() = twice.points.front();
    EXPECT_FALSE(settlementGrid(twice.points, twice.totals));

    Field extra = full;  // a node twice besides the full grid
    extra.points.push_back(full.points[2]);
    extra.totals.push_back(full.totals[2]);
    EXPECT_FALSE(settlementGrid(extra.points, extra.totals));

    Field offNode = full;  // same count, one point off the lines
    offNode.points[4].x = 0.5f;
    EXPECT_FALSE(settlementGrid(offNode.points, offNode.totals));

    Field notANumber = full;
    notANumber.points[1].y = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(settlementGrid(notANumber.points, notANumber.totals));

    const Field row = gridField({0.0f, 1.0f, 2.0f, 3.0f}, {5.0f});  // a line of points is no grid
    EXPECT_FALSE(settlementGrid(row.points, row.totals));
    EXPECT_FALSE(settlementGrid({}, std::span<const float>{}));
}

}  // namespace
}  // namespace morvex
