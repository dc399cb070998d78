#include "export/ContourMesh.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace morvex {
namespace {

// The unit squares of a grid over -n..n, each cut by one diagonal, the field f at the nodes.
ContourMesh squares(int n, const std::function<double(double, double)>& f) {
    ContourMesh mesh;
    const auto side = static_cast<std::uint32_t>(2 * n + 1);
    for (int y = -n; y <= n; ++y) {
        for (int x = -n; x <= n; ++x) {
            mesh.nodes.push_back({double(x), double(y)});
            mesh.values.push_back(f(x, y));
        }
    }
    for (std::uint32_t j = 0; j + 1 < side; ++j) {
        for (std::uint32_t i = 0; i + 1 < side; ++i) {
            const std::uint32_t a = j * side + i;
            mesh.triangles.push_back({a, a + 1, a + side + 1});
            mesh.triangles.push_back({a, a + side + 1, a + side});
        }
    }
    return mesh;
}

// A plane is linear on every triangle: its line is straight at the level's x, one open line
// from edge to edge through every row of triangles; a level above the field has none.
TEST(ContourMesh, APlaneGivesAStraightLineAtTheLevel) {
    const ContourMesh mesh = squares(3, [](double x, double) { return 2.0 * x; });
    const std::vector<ContourLine> lines = traceContours(mesh, 1.0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].closed);
    for (const PlanXY& vertex : lines[0].vertices) EXPECT_EQ(vertex.x, 0.5);
    EXPECT_EQ(lines[0].vertices.front().y * lines[0].vertices.back().y, -9.0);  // from y = -3 to 3 or back
    EXPECT_TRUE(traceContours(mesh, 7.0).empty());
}

// A cone closes round its apex, each crossing in order on the way round; a triangle with a
// value that is not finite opens the loop there.
TEST(ContourMesh, AConeClosesAndANonNumberOpensIt) {
    ContourMesh mesh = squares(4, [](double x, double y) { return 10.0 - std::hypot(x, y); });
    const std::vector<ContourLine> loop = traceContours(mesh, 7.5);
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_TRUE(loop[0].closed);
    const std::vector<PlanXY>& v = loop[0].vertices;
    for (std::size_t k = 0; k < v.size(); ++k) {
        const PlanXY& next = v[(k + 1) % v.size()];
        EXPECT_LE(std::hypot(next.x - v[k].x, next.y - v[k].y), std::sqrt(2.0));
        EXPECT_NEAR(std::hypot(v[k].x, v[k].y), 2.5, 0.2);  // linear between nodes: near the circle
    }
    mesh.values[4 * 9 + 6] = std::numeric_limits<double>::quiet_NaN();  // node (2, 0), on the circle's way
    const std::vector<ContourLine> open = traceContours(mesh, 7.5);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_FALSE(open[0].closed);
}

}  // namespace
}  // namespace morvex
