// Settlement over time against closed forms and an independent solution.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "morvex/analysis.hpp"
#include "support/ProblemBuilder.h"

namespace morvex {
namespace {

// Terzaghi's average degree of consolidation for a uniform initial excess pressure and time
// factor tv = cv t / H^2 (H the drainage path): 1 - sum 2 / M^2 exp(-M^2 tv), M = (2m + 1) pi / 2.
double terzaghi(double tv) {
    double sum = 0.0;
    for (int m = 0; m < 100000; ++m) {
        const double big = (2.0 * m + 1.0) * 3.141592653589793 / 2.0;
        const double term = 2.0 / (big * big) * std::exp(-big * big * tv);
        sum += term;
        if (term < 1e-17) break;
    }
    return 1.0 - sum;
}

// One layer `thickness` deep on a linear curve (strain proportional to the stress change, so
// the degree of settlement is the degree of pore pressure dissipation) under a load so wide
// that its stress increase is the same at every depth.
Problem uniformLayer(float thickness, float cv, Drainage bottom, std::vector<float> times) {
    Problem problem;
    problem.unitSystem = kUnitSystemUS;
    testing::setLayers(problem, {thickness});
    CompressibilityCurve curve;
    curve.number = 1;
    curve.slope = -0.01f;  // 0.01 per ksf
    problem.curves.push_back(curve);
    problem.points.push_back({1, 0.0f, 0.0f, 1});
    LoadedArea area;
    area.id = "W";
    area.shape = kShapeRectangle;
    area.xLength = 1.0e5f;
    area.yLength = 1.0e5f;
    area.loading = 1.0f;
    problem.areas.push_back(area);
    Consolidation consolidation;
    consolidation.times = std::move(times);
    consolidation.top = Drainage::Drained;
    consolidation.bottom = bottom;
    consolidation.layers.push_back({.layer = 1, .cv = cv});
    problem.consolidation = consolidation;
    return problem;
}

TEST(Consolidation, UniformLayerFollowsTerzaghi) {
    const std::vector<double> factors = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.197, 0.3, 0.5, 0.848, 1.0, 1.5, 2.0};
    for (const Drainage bottom : {Drainage::Drained, Drainage::Undrained}) {
        SCOPED_TRACE(bottom == Drainage::Drained ? "double drainage" : "single drainage");
        const double thickness = 10.0;
        const double cv = 2.0;
        const double path = bottom == Drainage::Drained ? thickness / 2.0 : thickness;
        std::vector<float> times;
        for (double tv : factors) times.push_back(static_cast<float>(tv * path * path / cv));
        const Results results = analyse(uniformLayer(static_cast<float>(thickness), static_cast<float>(cv), bottom, times));
        ASSERT_TRUE(results.completed());
        ASSERT_EQ(results.times.size(), times.size());
        for (std::size_t i = 0; i < times.size(); ++i) {
            const double tv = static_cast<double>(times[i]) * cv / (path * path);
            EXPECT_NEAR(results.degreeAt(0)[i], terzaghi(tv), 0.001) << "Tv " << tv;
        }
        // 50 % at Tv = 0.197, 90 % at Tv = 0.848.
        EXPECT_NEAR(static_cast<double>(results.time50(0)) * cv / (path * path), 0.197, 0.002);
        EXPECT_NEAR(static_cast<double>(results.time90(0)) * cv / (path * path), 0.848, 0.004);
    }
}

}  // namespace
}  // namespace morvex
