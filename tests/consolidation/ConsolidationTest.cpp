// Settlement over time against closed forms and an independent solution.
#include <algorithm>
#include <atomic>
#include <utility>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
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

// Olson's average degree under a load ramped linearly to its full value at time factor tc.
double olson(double tv, double tc) {
    double sum = 0.0;
    for (int m = 0; m < 100000; ++m) {
        const double big = (2.0 * m + 1.0) * 3.141592653589793 / 2.0;
        const double m2 = big * big;
        const double term = tv <= tc ? (1.0 - std::exp(-m2 * tv)) / (m2 * m2)
                                     : (std::exp(-m2 * (tv - tc)) - std::exp(-m2 * tv)) / (m2 * m2);
        sum += term;
        if (std::fabs(term) < 1e-19 && m > 10) break;
    }
    return tv <= tc ? (tv / tc) * (1.0 - 2.0 / tv * sum) : 1.0 - 2.0 / tc * sum;
}

TEST(Consolidation, RampedLoadFollowsOlson) {
    const double thickness = 10.0;  // single drainage: the path is the whole layer
    const double cv = 1.0;
    const double tc = 0.3;          // the ramp's time factor
    const std::vector<double> factors = {0.01, 0.05, 0.1, 0.2, 0.3, 0.4, 0.6, 1.0, 1.5};
    std::vector<float> times;
    for (double tv : factors) times.push_back(static_cast<float>(tv * thickness * thickness / cv));
    Problem problem = uniformLayer(static_cast<float>(thickness), static_cast<float>(cv), Drainage::Undrained, times);
    problem.areas[0].appliedAt = 0.0f;
    problem.areas[0].rampDays = static_cast<float>(tc * thickness * thickness / cv);
    const Results results = analyse(problem);
    ASSERT_TRUE(results.completed());
    for (std::size_t i = 0; i < times.size(); ++i) {
        const double tv = static_cast<double>(times[i]) * cv / (thickness * thickness);
        EXPECT_NEAR(results.degreeAt(0)[i], olson(tv, tc), 0.002) << "Tv " << tv;
    }
    // A load placed later starts later: the same curve shifted by its start.
    Problem later = problem;
    later.areas[0].appliedAt = 50.0f;
    for (float& t : later.consolidation->times) t += 50.0f;
    const Results shifted = analyse(later);
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(shifted.degreeAt(0)[i], results.degreeAt(0)[i], 1e-5);
    }
}

// Once every excess pressure is gone the time curve is the final settlement to the bit,
// whatever the curve; before the load nothing has settled.
TEST(Consolidation, LateTimesGiveTheFinalSettlementBitForBit) {
    Problem problem = uniformLayer(12.0f, 0.5f, Drainage::Drained, {1.0f, 10.0f, 1.0e4f, 1.0e6f, 1.0e9f});
    CompressibilityCurve table;
    table.number = 2;
    testing::setTableCurve(table, {{0.0f, 0.1f}, {0.02f, 1.0f}, {0.09f, 8.0f}});
    CompressibilityCurve logSlope;
    logSlope.number = 3;
    logSlope.slope = 0.05f;
    problem.curves = {problem.curves[0], table, logSlope};
    testing::setLayers(problem, {4.0f, 8.0f, 12.0f});
    problem.layers[1].curveNumber = 2;
    problem.layers[2].curveNumber = 3;
    problem.areas[0].xLength = 20.0f;  // a real footing: the increase falls with depth
    problem.areas[0].yLength = 12.0f;
    problem.areas[0].loading = 2.5f;
    problem.consolidation->layers = {{.layer = 1, .cv = 0.5f}, {.layer = 2, .cv = 0.1f}, {.layer = 3, .cv = 2.0f}};
    problem.points.push_back({2, 14.0f, 3.0f, 2});
    const Results results = analyse(problem);
    ASSERT_TRUE(results.completed());
    for (std::size_t p = 0; p < results.pointCount(); ++p) {
        const std::span<const float> settlement = results.settlementAt(p);
        EXPECT_EQ(settlement.back(), results.totalSettlement(p)) << "point " << p + 1;
        EXPECT_EQ(results.degreeAt(p).back(), 1.0f);
        EXPECT_TRUE(std::is_sorted(settlement.begin(), settlement.end()));
        EXPECT_GT(settlement.front(), 0.0f);
        EXPECT_LT(settlement.front(), 0.5f * settlement.back());
        EXPECT_LT(results.time50(p), results.time90(p));
    }
    // Placed after the last output time: nothing has happened yet.
    problem.areas[0].appliedAt = 2.0e9f;
    const Results early = analyse(problem);
    for (std::size_t p = 0; p < early.pointCount(); ++p) {
        for (float s : early.settlementAt(p)) EXPECT_EQ(s, 0.0f);
        EXPECT_EQ(early.time50(p), std::numeric_limits<float>::infinity());
    }
}

// Layers of the given bottoms, each on its own linear curve of the given strain per unit
// stress (its mv), under the wide uniform load.
Problem linearLayers(std::initializer_list<float> bottoms, std::vector<float> mvs, std::vector<ConsolidationLayer> flow,
                     Drainage bottom, std::vector<float> times) {
    Problem problem = uniformLayer(1.0f, 1.0f, bottom, std::move(times));
    testing::setLayers(problem, bottoms);
    problem.curves.clear();
    for (std::size_t i = 0; i < mvs.size(); ++i) {
        CompressibilityCurve curve;
        curve.number = static_cast<std::int32_t>(i + 1);
        curve.slope = -mvs[i];
        problem.curves.push_back(curve);
        problem.layers[i].curveNumber = static_cast<std::int32_t>(i + 1);
    }
    problem.consolidation->layers = std::move(flow);
    return problem;
}

TEST(Consolidation, LayeredColumns) {
    const std::vector<float> times = {0.5f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f};
    // Two identical layers are one layer.
    const Results one = analyse(linearLayers({10.0f}, {0.01f}, {{.layer = 1, .cv = 1.0f}}, Drainage::Undrained, times));
    const Results two = analyse(linearLayers({4.0f, 10.0f}, {0.01f, 0.01f}, {{.layer = 1, .cv = 1.0f}, {.layer = 2, .cv = 1.0f}},
                                             Drainage::Undrained, times));
    ASSERT_TRUE(one.completed() && two.completed());
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(two.degreeAt(0)[i], one.degreeAt(0)[i], 1e-6);

    // A free-draining layer between two clays drains both: the upper 6-unit clay drains at
    // both ends (path 3), the lower one into the sand alone (path 6, the base sealed), and
    // the sand (1 unit of 13) settles at once.
    const Results split =
        analyse(linearLayers({6.0f, 7.0f, 13.0f}, {0.01f, 0.01f, 0.01f},
                             {{.layer = 1, .cv = 1.0f}, {.layer = 2, .freeDraining = true}, {.layer = 3, .cv = 1.0f}},
                             Drainage::Undrained, times));
    ASSERT_TRUE(split.completed());
    for (std::size_t i = 0; i < times.size(); ++i) {
        const double t = static_cast<double>(times[i]);
        const double expected = (6.0 * terzaghi(t / 9.0) + 6.0 * terzaghi(t / 36.0) + 1.0) / 13.0;
        EXPECT_NEAR(split.degreeAt(0)[i], expected, 0.001) << "t " << times[i];
    }
}

// An independent solution of two layers of different cv and mv: finite volumes of 1/20 unit,
// flow k = cv mv between cells (harmonic at faces), Crank-Nicolson steps of 4e-3 days after
// implicit half steps; its average degree.
std::vector<double> finiteVolumeDegrees(double h1, double cv1, double mv1, double h2, double cv2, double mv2,
                                        const std::vector<float>& times) {
    const double dz = 1.0 / 20.0;
    const auto n1 = static_cast<std::size_t>(std::lround(h1 / dz));
    const std::size_t n = n1 + static_cast<std::size_t>(std::lround(h2 / dz));
    std::vector<double> mv(n), k(n), u(n, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        mv[i] = i < n1 ? mv1 : mv2;
        k[i] = i < n1 ? cv1 * mv1 : cv2 * mv2;
    }
    // Conductances of the faces: face 0 is the drained surface, face n the sealed base.
    std::vector<double> g(n + 1, 0.0);
    g[0] = 2.0 * k[0] / dz;
    for (std::size_t i = 1; i < n; ++i) g[i] = 1.0 / (dz / (2.0 * k[i - 1]) + dz / (2.0 * k[i]));
    // One step of theta-weighted implicit time stepping.
    const auto step = [&](double dt, double theta) {
        std::vector<double> a(n), b(n), c(n), r(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double s = mv[i] * dz / dt;
            const double left = g[i];
            const double right = g[i + 1];
            const double explicitFlow = (i > 0 ? left * (u[i - 1] - u[i]) : -left * u[i]) +
                                        (i + 1 < n ? right * (u[i + 1] - u[i]) : 0.0);
            a[i] = i > 0 ? -theta * left : 0.0;
            c[i] = i + 1 < n ? -theta * right : 0.0;
            b[i] = s + theta * (left + (i + 1 < n ? right : 0.0));
            r[i] = s * u[i] + (1.0 - theta) * explicitFlow;
        }
        for (std::size_t i = 1; i < n; ++i) {
            const double f = a[i] / b[i - 1];
            b[i] -= f * c[i - 1];
            r[i] -= f * r[i - 1];
        }
        u[n - 1] = r[n - 1] / b[n - 1];
        for (std::size_t i = n - 1; i-- > 0;) u[i] = (r[i] - c[i] * u[i + 1]) / b[i];
    };
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) total += mv[i];
    std::vector<double> degrees;
    double now = 0.0;
    const double dt = 4e-3;
    for (int s = 0; s < 4; ++s) step(dt / 2.0, 1.0);
    now = 2.0 * dt;
    for (float t : times) {
        while (now < static_cast<double>(t) - 1e-9) {
            step(dt, 0.5);
            now += dt;
        }
        double remaining = 0.0;
        for (std::size_t i = 0; i < n; ++i) remaining += mv[i] * u[i];
        degrees.push_back(1.0 - remaining / total);
    }
    return degrees;
}

TEST(Consolidation, TwoLayersAgreeWithAnIndependentSolution) {
    const std::vector<float> times = {0.5f, 2.0f, 5.0f, 10.0f, 20.0f, 40.0f, 80.0f, 160.0f};
    const Results results = analyse(linearLayers({6.0f, 14.0f}, {0.01f, 0.03f},
                                                 {{.layer = 1, .cv = 1.5f}, {.layer = 2, .cv = 0.25f}},
                                                 Drainage::Undrained, times));
    ASSERT_TRUE(results.completed());
    const std::vector<double> expected = finiteVolumeDegrees(6.0, 1.5, 0.01, 8.0, 0.25, 0.03, times);
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(results.degreeAt(0)[i], expected[i], 0.005) << "t " << times[i];
    }
}

// Every vector width and thread count gives the same bits, pore pressures included.
TEST(Consolidation, SameBitsOnEveryInstructionSetAndThreadCount) {
    Problem problem = linearLayers({6.0f, 14.0f}, {0.01f, 0.03f}, {{.layer = 1, .cv = 1.5f}, {.layer = 2, .cv = 0.25f}},
                                   Drainage::Drained, {0.01f, 0.5f, 3.0f, 30.0f, 300.0f});
    problem.areas[0].xLength = 15.0f;
    problem.areas[0].yLength = 9.0f;
    problem.areas.push_back(problem.areas[0]);
    problem.areas[1].x = 12.0f;
    problem.areas[1].appliedAt = 2.0f;
    problem.areas[1].rampDays = 5.0f;
    for (int p = 0; p < 9; ++p) problem.points.push_back({p + 2, 2.5f * static_cast<float>(p), 1.0f, 1});
    problem.consolidation->porePressures = true;
    Options reference;
    reference.instructionSet = InstructionSet::Scalar;
    reference.threads = 1;
    const Results expected = analyse(problem, reference);
    for (const InstructionSet set : {InstructionSet::SSE2, InstructionSet::AVX2, InstructionSet::AVX512}) {
        if (!isSupported(set)) continue;
        Options options;
        options.instructionSet = set;
        options.threads = 4;
        const Results results = analyse(problem, options);
        for (std::size_t p = 0; p < results.pointCount(); ++p) {
            for (std::size_t i = 0; i < results.times.size(); ++i) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(results.settlementAt(p)[i]),
                          std::bit_cast<std::uint32_t>(expected.settlementAt(p)[i]));
                for (std::size_t k = 0; k < results.sublayerCount(); ++k) {
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(results.porePressure(p, i)[k]),
                              std::bit_cast<std::uint32_t>(expected.porePressure(p, i)[k]));
                }
            }
            EXPECT_EQ(results.time50(p), expected.time50(p));
        }
    }
}

// Progress counts each point twice, and a stop during the time pass cancels the analysis.
TEST(Consolidation, ProgressCoversTheTimePassWhichCanBeStopped) {
    Problem problem = uniformLayer(10.0f, 1.0f, Drainage::Drained, {1.0f, 10.0f, 100.0f});
    for (int p = 0; p < 7; ++p) problem.points.push_back({p + 2, static_cast<float>(p), 0.0f, 1});
    const std::size_t points = problem.points.size();
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    Options options;
    options.threads = 1;
    options.progress = [&](std::size_t done, std::size_t total) { calls.emplace_back(done, total); };
    ASSERT_TRUE(analyse(problem, options).completed());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), std::make_pair(2 * points, 2 * points));
    for (std::size_t c = 0; c < calls.size(); ++c) {
        EXPECT_EQ(calls[c].second, 2 * points);
        if (c > 0) {
            EXPECT_GE(calls[c].first, calls[c - 1].first);
        }
    }
    std::atomic<bool> stop{false};
    options.cancel = &stop;
    options.progress = [&](std::size_t done, std::size_t) {
        if (done > points) stop = true;  // during the time pass
    };
    EXPECT_EQ(analyse(problem, options).outcome, Outcome::Cancelled);
}

// Vertical drains alone (both ends sealed): Hansbo's Ur = 1 - exp(-8 Th / mu), Th = ch t / de^2.
TEST(Consolidation, RadialDrainsFollowHansbo) {
    const std::vector<float> times = {1.0f, 5.0f, 20.0f, 60.0f, 150.0f};
    for (const DrainPattern pattern : {DrainPattern::Square, DrainPattern::Triangular}) {
        Problem problem = uniformLayer(10.0f, 0.1f, Drainage::Undrained, times);
        problem.consolidation->top = Drainage::Undrained;
        problem.consolidation->layers[0].ch = 0.5f;
        problem.consolidation->verticalDrains =
            VerticalDrains{.spacing = 5.0f, .pattern = pattern, .diameter = 0.2f, .smearRatio = 3.0f,
                           .permeabilityRatio = 2.0f, .depth = 10.0f};
        const Results results = analyse(problem);
        ASSERT_TRUE(results.completed());
        const double de = 5.0 * (pattern == DrainPattern::Square ? std::sqrt(4.0 / 3.141592653589793)
                                                                 : std::sqrt(2.0 * std::sqrt(3.0) / 3.141592653589793));
        const double n = de / 0.2;
        const double s = 3.0;
        const double kr = 2.0;
        const double mu = n * n / (n * n - 1.0) * (std::log(n / s) + kr * std::log(s) - 0.75) +
                          s * s / (n * n - 1.0) * (1.0 - s * s / (4.0 * n * n)) +
                          kr / (n * n - 1.0) * ((std::pow(s, 4.0) - 1.0) / (4.0 * n * n) - s * s + 1.0);
        for (std::size_t i = 0; i < times.size(); ++i) {
            const double th = 0.5 * static_cast<double>(times[i]) / (de * de);
            EXPECT_NEAR(results.degreeAt(0)[i], 1.0 - std::exp(-8.0 * th / mu), 0.002) << "t " << times[i];
        }
    }
}

// Secondary compression between two times long after primary consolidation adds
// C x H x log10(t2 / t1).
TEST(Consolidation, SecondaryCompressionAddsItsLogOfTime) {
    Problem problem = uniformLayer(10.0f, 2.0f, Drainage::Undrained, {1.0e4f, 1.0e5f, 1.0e6f});
    problem.consolidation->layers[0].secondaryCompression = 0.01f;
    const Results results = analyse(problem);
    ASSERT_TRUE(results.completed());
    const std::span<const float> s = results.settlementAt(0);
    const double perCycle = 0.01 * 10.0 * 12.0;  // inches
    EXPECT_NEAR(static_cast<double>(s[1] - s[0]), perCycle, 1e-4);
    EXPECT_NEAR(static_cast<double>(s[2] - s[1]), perCycle, 1e-4);
    EXPECT_GT(s[0], results.totalSettlement(0));
    EXPECT_EQ(results.degreeAt(0)[2], 1.0f);  // the degree is of primary consolidation
}

// Any time range: tiny and huge times, a load never reached, nothing drains.
TEST(Consolidation, ExtremeTimesAreFinite) {
    Problem problem = uniformLayer(10.0f, 1.0f, Drainage::Drained, {1e-6f, 1e-3f, 1.0f, 1e3f, 1e6f, 1e9f});
    problem.consolidation->porePressures = true;
    const Results results = analyse(problem);
    ASSERT_TRUE(results.completed());
    for (std::size_t i = 0; i < results.times.size(); ++i) {
        EXPECT_TRUE(std::isfinite(results.settlementAt(0)[i]));
        EXPECT_GE(results.degreeAt(0)[i], 0.0f);
        EXPECT_LE(results.degreeAt(0)[i], 1.0f);
        for (float u : results.porePressure(0, i)) EXPECT_TRUE(std::isfinite(u));
    }
    EXPECT_LT(results.degreeAt(0)[0], 0.01f);
    // Sealed at both ends with no drains: it never consolidates.
    problem.consolidation->top = Drainage::Undrained;
    problem.consolidation->bottom = Drainage::Undrained;
    const Results sealed = analyse(problem);
    EXPECT_EQ(sealed.time50(0), std::numeric_limits<float>::infinity());
    EXPECT_LT(sealed.degreeAt(0).back(), 1e-3f);
}

}  // namespace
}  // namespace morvex
