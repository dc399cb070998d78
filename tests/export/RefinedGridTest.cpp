#include "export/RefinedGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "export/Contours.h"
#include "export/SettlementGrid.h"
#include "morvex/morvex.hpp"

namespace morvex {
namespace {

Problem example(const std::string& path) {
    const std::string full = std::string(MORVEX_SOURCE_DIR) + "/examples/" + path;
    ProblemRead read = path.ends_with(".json") ? readProblemJsonFile(full) : readLegacyProblem(full);
    EXPECT_TRUE(read.ok()) << path;
    return std::move(read.problem);
}

const char* const kExamples[] = {"site-si/site.json", "tanks-si/tanks.dat", "warehouse-us/warehouse.dat"};

// The triangles cover the grid's rectangle once, with no crack where a fine cell meets a coarse
// one: their areas add up to the rectangle's, and every side is shared by two triangles but
// for those along the rectangle's edge. The grid's own points are all analysed, in order.
TEST(RefinedGrid, TrianglesTileTheGridWithoutCracks) {
    for (const char* path : kExamples) {
        SCOPED_TRACE(path);
        const Problem problem = example(path);
        const RefinedGrid grid = refinedGridOverLoads(problem, 40, 30);
        const ContourMesh mesh = contourMesh(grid, std::vector<float>(grid.points.size(), 0.0f));
        ASSERT_GT(mesh.nodes.size(), grid.points.size());  // and the cells' centres

        double area = 0.0;
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> sides;
        for (const auto& t : mesh.triangles) {
            const PlanXY& a = mesh.nodes[t[0]];
            const PlanXY& b = mesh.nodes[t[1]];
            const PlanXY& c = mesh.nodes[t[2]];
            const double twice = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            EXPECT_GT(twice, 0.0);  // counter-clockwise, none degenerate
            area += 0.5 * twice;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t u = t[static_cast<std::size_t>(k)];
                const std::uint32_t v = t[static_cast<std::size_t>((k + 1) % 3)];
                ++sides[{std::min(u, v), std::max(u, v)}];
            }
        }
        const PlanExtent& e = grid.extent;
        // Points are rounded to float: the area to float's precision of the coordinates.
        EXPECT_NEAR(area, (e.xMax - e.xMin) * (e.yMax - e.yMin), 1e-4 * (e.xMax - e.xMin) * (e.yMax - e.yMin));
        const double tolerance = 1e-4 * std::max(e.xMax - e.xMin, e.yMax - e.yMin);
        const auto onEdge = [&](const PlanXY& p) {
            return std::fabs(p.x - e.xMin) < tolerance || std::fabs(p.x - e.xMax) < tolerance ||
                   std::fabs(p.y - e.yMin) < tolerance || std::fabs(p.y - e.yMax) < tolerance;
        };
        for (const auto& [side, count] : sides) {
            if (count == 2) continue;
            EXPECT_EQ(count, 1);
            EXPECT_TRUE(onEdge(mesh.nodes[side.first]) && onEdge(mesh.nodes[side.second]));
        }

        // The 40 x 30 grid's points, exactly where the unrefined grid puts them; row by row, x fastest.
        const Problem plain = gridOverLoads(problem, 40, 30);
        for (const SettlementPoint& point : plain.points) {
            EXPECT_TRUE(std::any_of(grid.points.begin(), grid.points.end(), [&](const SettlementPoint& p) {
                return p.x == point.x && p.y == point.y;
            })) << point.number;
        }
        EXPECT_GT(grid.points.size(), plain.points.size());
        for (std::size_t p = 0; p < grid.points.size(); ++p) {
            EXPECT_EQ(grid.points[p].number, static_cast<std::int32_t>(p + 1));
            if (p == 0) continue;
            const SettlementPoint& a = grid.points[p - 1];
            const SettlementPoint& b = grid.points[p];
            EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.x < b.x)) << p;
        }
    }
    Problem unloaded;
    unloaded.points = {{1, 0.0f, 0.0f, 1}};
    const RefinedGrid none = refinedGridOverLoads(unloaded, 10, 10);
    EXPECT_TRUE(none.points.empty());
    EXPECT_TRUE(contourMesh(none, {}).triangles.empty());
}

// Points stand a sixteenth of a cell apart at a tank's rim, and a whole cell apart far from
// every load.
TEST(RefinedGrid, CellsAreFineAtRimsAndCoarseAwayFromLoads) {
    Problem problem;
    problem.areas.push_back({"T", kShapeCircle, 0.0f, 0.0f, 12.0f, 0.0f, 0.0f, 100.0f, 0.0f});
    problem.areas.push_back({"S", kShapeRectangle, 60.0f, 0.0f, 30.0f, 10.0f, 0.0f, 20.0f, 0.0f});
    const RefinedGrid grid = refinedGridOverLoads(problem, 41, 11);
    const double cell = (grid.extent.xMax - grid.extent.xMin) / 40.0;
    const auto nearest = [&](const SettlementPoint& from) {
        double least = INFINITY;
        for (const SettlementPoint& to : grid.points) {
            if (to.number == from.number) continue;
            least = std::min(least, std::hypot(double(to.x - from.x), double(to.y - from.y)));
        }
        return least;
    };
    std::size_t atRim = 0;
    std::size_t farOut = 0;
    for (const SettlementPoint& point : grid.points) {
        const double fromCentre = std::hypot(double(point.x), double(point.y));
        if (std::fabs(fromCentre - 6.0) < 0.1) {
            ++atRim;
            EXPECT_LE(nearest(point), cell / 16.0 * 1.001) << point.x << " " << point.y;
        }
        if (point.x > 90.0f || (point.x < -10.0f && point.x > -30.0f && std::fabs(point.y) > 8.0f)) {
            ++farOut;
            EXPECT_GE(nearest(point), cell * 0.999) << point.x << " " << point.y;
        }
    }
    EXPECT_GT(atRim, 50u);
    EXPECT_GT(farOut, 10u);
}

// The largest and least distance from a tank's centre to its (closed) contour lines near it, as
// a share of their mean.
double radiusSpread(const std::vector<ContourLine>& lines, PlanXY centre, double within) {
    double least = INFINITY;
    double most = 0.0;
    for (const ContourLine& line : lines) {
        // At the vertices and halfway between them, where a coarse polygon cuts inside the circle.
        for (std::size_t k = 0; k < line.vertices.size(); ++k) {
            const PlanXY& a = line.vertices[k];
            const PlanXY& b = line.vertices[(k + 1) % line.vertices.size()];
            for (const PlanXY v : {a, PlanXY{0.5 * (a.x + b.x), 0.5 * (a.y + b.y)}}) {
                const double r = std::hypot(v.x - centre.x, v.y - centre.y);
                if (r > within) continue;  // another load's line
                least = std::min(least, r);
                most = std::max(most, r);
            }
        }
    }
    return (most - least) / (0.5 * (most + least));
}

// A 12 m tank on the site example's 40 x 40 grid (the slab and the other tank there but unloaded,
// so that the settlement round the tank is the tank's alone): refined, a contour through the tank
// is a circle to a percent or two; the grid alone, some four cells across the tank, draws a polygon.
TEST(RefinedGrid, ATanksContoursAreRound) {
    Problem problem = example("site-si/site.json");
    problem.areas[0].loading = 0.0f;
    problem.areas[2].loading = 0.0f;
    const RefinedGrid refined = refinedGridOverLoads(problem, 40, 40);
    const Results results = analyse(withRefinedGrid(problem, refined));
    ASSERT_TRUE(results.completed());
    const ContourMesh mesh = contourMesh(refined, results.totalSettlements());
    const Problem plainProblem = gridOverLoads(problem, 40, 40);
    const Results plainResults = analyse(plainProblem);
    const std::optional<SettlementGrid> plain = settlementGrid(plainProblem.points, plainResults.totalSettlements());
    ASSERT_TRUE(plain);

    const PlanXY centre{50.0, 15.0};  // tank TA, 6 m in radius
    // The settlement at the centre and at the rim, from the nodes nearest them.
    const auto valueNear = [&](PlanXY at) {
        std::size_t best = 0;
        for (std::size_t n = 0; n < mesh.nodes.size(); ++n) {
            if (std::hypot(mesh.nodes[n].x - at.x, mesh.nodes[n].y - at.y) <
                std::hypot(mesh.nodes[best].x - at.x, mesh.nodes[best].y - at.y)) {
                best = n;
            }
        }
        return mesh.values[best];
    };
    const double atCentre = valueNear(centre);
    const double atRim = valueNear({56.0, 15.0});
    const double outside = valueNear({59.0, 15.0});
    for (const double level : {0.5 * (atCentre + atRim), 0.5 * (atRim + outside)}) {
        SCOPED_TRACE(level);
        const double round = radiusSpread(traceContours(mesh, level), centre, 12.0);
        const double polygon = radiusSpread(traceContours(*plain, level), centre, 12.0);
        EXPECT_LT(round, 0.02);
        EXPECT_GT(polygon, 3.0 * round);
    }
}

}  // namespace
}  // namespace morvex
