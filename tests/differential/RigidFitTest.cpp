#include "differential/RigidFit.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/Analysis.h"
#include "differential/DifferentialSettlement.h"
#include "support/ProblemBuilder.h"

namespace morvex {
namespace {

TEST(RigidFit, PlaneThroughGivenSettlements) {
    // s = 10 + 0.5 (x - 2) - 0.25 (y - 1) mm at four corners and the middle of a 4 x 2 m area:
    // an exact plane, so the fit gives it back.
    const std::vector<double> x = {0.0, 4.0, 4.0, 0.0, 2.0};
    const std::vector<double> y = {0.0, 0.0, 2.0, 2.0, 1.0};
    std::vector<float> s;
    for (std::size_t k = 0; k < x.size(); ++k) s.push_back(static_cast<float>(10.0 + 0.5 * (x[k] - 2.0) - 0.25 * (y[k] - 1.0)));
    const RigidFit fit = fitRigidPlane(x, y, s, 3.0, 1.0, kUnitSystemSI);
    EXPECT_EQ(fit.status, RigidFitStatus::Fitted);
    EXPECT_EQ(fit.pointCount, 5u);
    EXPECT_EQ(fit.meanSettlement, 10.0f);
    EXPECT_EQ(fit.gradientX, 0.5f);
    EXPECT_EQ(fit.gradientY, -0.25f);
    EXPECT_EQ(fit.centreSettlement, 10.5f);
    // sqrt(0.5^2 + 0.25^2) mm per m, as a ratio; towards the south of east.
    EXPECT_EQ(fit.tilt, static_cast<float>(std::sqrt(0.3125) / 1000.0));
    EXPECT_NEAR(fit.direction, 360.0 - std::atan2(0.25, 0.5) * 180.0 / 3.14159265358979323846, 1e-4);
}

TEST(RigidFit, NoneBelowThreePointsOrOnALine) {
    struct Case { std::vector<double> x, y; RigidFitStatus status; };
    const Case cases[] = {
        {{}, {}, RigidFitStatus::TooFewPoints},
        {{1.0}, {1.0}, RigidFitStatus::TooFewPoints},
        {{0.0, 5.0}, {0.0, 5.0}, RigidFitStatus::TooFewPoints},
        {{0.0, 5.0, 10.0, 20.0}, {1.0, 2.0, 3.0, 5.0}, RigidFitStatus::Collinear},
        {{3.0, 3.0, 3.0}, {0.0, 1.0, 7.0}, RigidFitStatus::Collinear},
        {{2.0, 2.0, 2.0}, {2.0, 2.0, 2.0}, RigidFitStatus::Collinear},  // one place, three times
        {{0.0, 5.0, 10.0}, {0.0, 0.0, 0.001}, RigidFitStatus::Fitted},  // thin, not flat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x.size());
        const std::vector<float> s(c.x.size(), 2.0f);
        const RigidFit fit = fitRigidPlane(c.x, c.y, s, 0.0, 0.0, kUnitSystemUS);
        EXPECT_EQ(fit.status, c.status);
        EXPECT_EQ(fit.pointCount, c.x.size());
        if (!c.x.empty()) {
            EXPECT_EQ(fit.meanSettlement, 2.0f);
        }
        if (c.status != RigidFitStatus::Fitted) {
            EXPECT_EQ(fit.tilt, 0.0f);
        }
    }
}

// A single clay layer on a linear slope curve (strain per kPa), S.I.
Problem clayUnder(float bottomDepth, float strainPerKpa) {
    Problem problem;
    problem.unitSystem = kUnitSystemSI;
    testing::setLayers(problem, {bottomDepth}, 1800.0f);
    CompressibilityCurve curve;
    curve.number = 1;
    curve.slope = -strainPerKpa;  // negative: strain per unit pressure
    problem.curves.push_back(curve);
    return problem;
}

LoadedArea rectangle(std::string id, float x, float y, float xLength, float yLength, float loading) {
    LoadedArea area;
    area.id = std::move(id);
    area.shape = kShapeRectangle;
    area.x = x;
    area.y = y;
    area.xLength = xLength;
    area.yLength = yLength;
    area.loading = loading;
    return area;
}

TEST(RigidFit, UniformLoadOnUniformSoilDoesNotTilt) {
    // A 20 x 20 m raft with points on its centre, corners and edges, and a 12 m tank with points
    // on its centre and rim, each alone on 8 m of clay (together, each would tilt towards the
    // other): symmetric about the centre, so the fitted plane is level.
    LoadedArea raft = rectangle("RAFT", 10.0f, 10.0f, 20.0f, 20.0f, 50.0f);
    LoadedArea tank = rectangle("TANK", 60.0f, 10.0f, 12.0f, 0.0f, 80.0f);
    tank.shape = kShapeCircle;
    std::vector<SettlementPoint> raftPoints;
    for (const float y : {0.0f, 10.0f, 20.0f}) {
        for (const float x : {0.0f, 10.0f, 20.0f}) raftPoints.push_back({0, x, y, 1});
    }
    std::vector<SettlementPoint> tankPoints;
    for (const auto& [dx, dy] : {std::pair{6.0f, 0.0f}, {0.0f, 6.0f}, {-6.0f, 0.0f}, {0.0f, -6.0f}, {0.0f, 0.0f}}) {
        tankPoints.push_back({0, 60.0f + dx, 10.0f + dy, 1});
    }
    for (const auto& [load, points] : {std::pair{raft, raftPoints}, {tank, tankPoints}}) {
        SCOPED_TRACE(load.id);
        Problem problem = clayUnder(8.0f, 0.0002f);
        problem.areas.push_back(load);
        problem.points = points;
        const Results results = analyse(problem, Options{});
        ASSERT_TRUE(results.completed());
        const std::vector<RigidLoad> loads = rigidLoads(problem, results.totalSettlements());
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].points.size(), points.size());
        ASSERT_EQ(loads[0].fit.status, RigidFitStatus::Fitted);
        EXPECT_GT(loads[0].fit.meanSettlement, 10.0f);
        // Level to the float rounding of the settlements (a few parts in 10^7 of some 50 mm,
        // spread over the 12 m or 20 m across the load, is below 1e-9).
        EXPECT_LT(loads[0].fit.tilt, 1e-9f);
    }
}

TEST(RigidFit, ClayThickeningAcrossTheAreaTiltsByHand) {
    // A load wide enough for one-dimensional conditions (100 km square) of 100 kPa on clay whose
    // bottom deepens by 0.05 m per m of x: each point is analysed with its own profile (the
    // engine's layers are horizontal), its clay 4 m thick at x = 0 and 5 m at x = 20. With a
    // linear curve the settlement is strain per kPa x load x thickness, so by hand the plane's
    // gradient is 1e-4 x 100 x 0.05 x 1000 = 0.5 mm per m along x, none along y: a tilt of
    // 1/2000 towards +x.
    constexpr float kStrainPerKpa = 0.0001f;
    constexpr float kLoad = 100.0f;
    const LoadedArea wide = rectangle("WIDE", 10.0f, 10.0f, 100000.0f, 100000.0f, kLoad);
    Problem site;
    site.unitSystem = kUnitSystemSI;
    site.areas.push_back(wide);
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<float> settlements;
    for (const float y : {0.0f, 10.0f, 20.0f}) {
        for (const float x : {0.0f, 10.0f, 20.0f}) {
            Problem own = clayUnder(4.0f + 0.05f * x, kStrainPerKpa);
            own.areas.push_back(wide);
            own.points.push_back({1, x, y, 1});
            const Results results = analyse(own, Options{});
            ASSERT_TRUE(results.completed());
            site.points.push_back({static_cast<std::int32_t>(site.points.size() + 1), x, y, 1});
            xs.push_back(x);
            ys.push_back(y);
            settlements.push_back(results.totalSettlement(0));
        }
    }
    // One-dimensional to float rounding: the centre's settlement is 1e-4 x 100 x 4.5 m = 45 mm
    // within a few units in the last place (the engine gives 44.9999962).
    EXPECT_NEAR(settlements[4], 45.0f, 2e-5f);
    const RigidFit fit = fitRigidPlane(xs, ys, settlements, 10.0, 10.0, kUnitSystemSI);
    ASSERT_EQ(fit.status, RigidFitStatus::Fitted);
    // Tolerances of a few float ulps of the gradient: each settlement carries the rounding of
    // some 50 mm (4e-6), spread over the 20 m across the points.
    EXPECT_NEAR(fit.gradientX, 0.5f, 1e-6f);
    EXPECT_NEAR(fit.gradientY, 0.0f, 1e-6f);
    EXPECT_NEAR(fit.tilt, 0.0005f, 1e-9f);
    EXPECT_LT(std::fabs(std::remainder(fit.direction, 360.0f)), 0.01f);  // towards +x: 0, or just below 360
    // The same fit through the load's footprint: all nine points lie under it.
    const std::vector<RigidLoad> loads = rigidLoads(site, settlements);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].points.size(), 9u);
    EXPECT_EQ(loads[0].fit.tilt, fit.tilt);
}

}  // namespace
}  // namespace morvex
