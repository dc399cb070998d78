/*
 * Checks how computePointSettlement turns a point's average stress increases into per-sublayer
 * final strains and settlements, summed from a starting sublayer down, for table curves, linear
 * and logarithmic slope curves, and both unit systems. Stresses outside a table are clamped to its
 * end strain and reported as warnings appended to the caller's list, naming the point, 1-based
 * sublayer and curve. The fixture holds one sublayer; settle() sets its overburden and the single
 * increase, clears warnings and runs the computation. The free tests build their own profiles to
 * check the starting sublayer and warning order.
 */
#include "settlement/Settlement.h"

#include <vector>

#include <gtest/gtest.h>

#include "legacy/RunLog.h"
#include "support/ProblemBuilder.h"
#include "textio/RecordSink.h"

namespace morvex {
namespace {

// One U.S. sublayer 0.5 ft thick under one point, thickness factor 1, so
// T x factor x L = 6. Curve 1: (1 %, 1.0), (3 %, 10.0), (5 %, 100.0) ksf; curve 2 a slope.
class OneSublayer : public ::testing::Test {
protected:
    void SetUp() override {
        problem.unitSystem = kUnitSystemUS;
        problem.curves.resize(2);
        testing::setTableCurve(problem.curves[0], {{0.01f, 1.0f}, {0.03f, 10.0f}, {0.05f, 100.0f}});
        //                      bottom thickness unit weight curve factor overburden initial strain
        profile.sublayers = {{0.5f,  0.5f,     120.0f,     1,    1.0f,  0.03f,     0.01f}};
    }
    Sublayer& sublayer() { return profile.sublayers[0]; }
    float settle(float overburden, float increase) {
        sublayer().overburden = overburden;
        const float averages[] = {increase};
        // The computation appends to the list, as the last test shows, so each call starts from
        // empty to count only its own warnings.
        warnings.clear();
        const float total = computePointSettlement(
            problem, profile, {.pointNumber = 1, .startSublayer = 0, .averageIncrease = averages,
                               .finalStrain = finalStrain, .sublayerSettlement = settlement},
            warnings);
        // With one sublayer the total is just that sublayer's row.
        EXPECT_EQ(total, settlement[0]);
        return total;
    }
    Problem problem;
    SoilProfile profile;
    // The -1 starting values make a row the computation fails to write show up in the checks.
    float finalStrain[1] = {-1.0f};
    float settlement[1] = {-1.0f};
    std::vector<Diagnostic> warnings;
};

TEST_F(OneSublayer, TableCurveSettlement) {
    // Final stress 1.03 lies between 1.0 and 10.0: FF = 0.01 + 0.02 log10(1.03) ≈ 0.010257, and 6
    // x (0.010257 - 0.01) / (1 - 0.01) ≈ 0.00156.
    EXPECT_NEAR(settle(0.03f, 1.0f), 0.00156f, 0.00001f);        // SF = 1.03
    EXPECT_NEAR(settle(0.15f, 9.85f), 6.0f * 0.02f / 0.99f, 1e-6f);  // SF = 10.0 is tabulated
    EXPECT_EQ(finalStrain[0], 0.03f);
    EXPECT_TRUE(warnings.empty());
    // Zero increase leaves the final stress at 0.03, below the table's first pressure 1.0, so FF
    // is clamped to 0.01, which equals the stored initial strain.
    EXPECT_EQ(settle(0.03f, 0.0f), 0.0f);  // SF = OB: FF = F0
    // the final stress 0.03 lies below the table: F0 was looked up silently, FF is not
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].kind, DiagnosticKind::StressBelowCurve);
    EXPECT_EQ(warnings[0].stress, 0.03f);
    EXPECT_EQ(warnings[0].pressure, 1.0f);
}

TEST_F(OneSublayer, OutOfTableStressIsAWarningWithTheTableEnd) {
    sublayer().initialStrain = 0.03f;
    // Final stress 50 + 100 = 150 passes the last pressure 100, so FF is clamped to 0.05.
    const float total = settle(50.0f, 100.0f);
    // The expected value is worked in double and rounded once, so the equality is exact only if
    // the code does the same.
    EXPECT_EQ(total, static_cast<float>(6.0 * (double(0.05f) - double(0.03f)) / (1.0 - double(0.03f))));
    EXPECT_EQ(finalStrain[0], 0.05f);
    ASSERT_EQ(warnings.size(), 1u);
    const Diagnostic& above = warnings[0];
    EXPECT_EQ(above.kind, DiagnosticKind::StressAboveCurve);
    EXPECT_FALSE(above.isError());
    EXPECT_EQ(above.place.point, 1);
    // The sublayer at index 0 is reported as 1.
    EXPECT_EQ(above.place.sublayer, 1);
    EXPECT_EQ(above.place.curve, 1);
    EXPECT_EQ(above.stress, 150.0f);
    EXPECT_EQ(above.pressure, 100.0f);
    // what the report and the run log print of it
    StringSink text;
    // The warning text uses CRLF line ends, with the stress and pressure printed to four decimals
    // and the curve number right-aligned.
    writeStressWarning(text, above);
    EXPECT_EQ(text.bytes(),
              "\r\n\r\n*********** WARNING *************\r\n THE CALCULATED STRESS   150.0000\r\n"
              " IS HIGHER THAN THE LARGEST PRESSURE  100.0000\r\n ON THE SOIL COMPRESSIBILITY CURVE NUMBER    1\r\n"
              " ADD NEW PRESSURE DATA.\r\n\r\n");

    // Final stress 0.25 + 0.25 = 0.5 falls under the table, so FF drops to the first strain 0.01.
    settle(0.25f, 0.25f);
    EXPECT_EQ(finalStrain[0], 0.01f);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].kind, DiagnosticKind::StressBelowCurve);
    EXPECT_EQ(warnings[0].stress, 0.5f);
    EXPECT_EQ(warnings[0].pressure, 1.0f);
}

TEST_F(OneSublayer, SlopeCurves) {
    sublayer().curveNumber = 2;
    sublayer().initialStrain = 0.0f;
    problem.curves[1].slope = -0.2f * 0.01f;  // linear: 0.2 % per ksf
    // A negative slope is linear: strain = 1.0 ksf x 0.002 = 0.002, and 6 x 0.002 / (1 - 0) =
    // 0.012.
    EXPECT_NEAR(settle(0.15f, 1.0f), 0.012f, 1e-7f);
    EXPECT_NEAR(finalStrain[0], 0.002f, 1e-9f);  // the increase times the slope's magnitude
    problem.curves[1].slope = 5.0f * 0.01f;   // logarithmic: 5 % per decade
    // A positive slope is per decade: 0.15 to 1.5 is one decade, so strain 0.05 and 6 x 0.05 =
    // 0.3.
    EXPECT_NEAR(settle(0.15f, 1.35f), 0.3f, 1e-6f);
    EXPECT_NEAR(finalStrain[0], 0.05f, 1e-7f);  // one decade, 1.5 / 0.15
    problem.curves[1].slope = 0.0f;
    EXPECT_EQ(settle(0.15f, 1.35f), 0.0f);
    EXPECT_TRUE(warnings.empty());  // slope curves have no table to leave
}

TEST_F(OneSublayer, ThicknessFactorAndSiLengthFactorScale) {
    sublayer().curveNumber = 2;
    problem.curves[1].slope = -0.002f;
    sublayer().thicknessFactor = 2.0f;
    // Doubling the thickness factor doubles the 0.012 of the linear case.
    EXPECT_NEAR(settle(0.15f, 1.0f), 0.024f, 1e-7f);
    sublayer().thicknessFactor = 1.0f;
    problem.unitSystem = kUnitSystemSI;  // 0.5 x 1000 = 500 in place of 6
    // SI uses 1000 for the length factor, so 0.5 x 1000 x 1 x 0.002 = 1.0.
    EXPECT_NEAR(settle(0.15f, 1.0f), 1.0f, 1e-6f);
}

TEST(Settlement, PointsBelowTheProfileOrStartingLowerSumOnlyTheirSublayers) {
    Problem problem;
    problem.curves.resize(1);
    problem.curves[0].slope = -0.01f;
    SoilProfile profile;
    for (std::size_t k = 1; k <= 3; ++k) {
        // Bottoms 0.5, 1.0, 1.5; with slope -0.01 and an increase of 1 each sublayer strains 0.01
        // and settles 6 x 0.01 = 0.06.
        profile.sublayers.push_back({0.5f * static_cast<float>(k), 0.5f, 100.0f, 1, 1.0f, 0.1f, 0.0f});
    }
    const std::vector<float> averages(3, 1.0f);
    std::vector<float> strain(3, 99.0f);  // what the point's rows held before
    std::vector<float> settlement(3, 99.0f);
    std::vector<Diagnostic> warnings;
    const PointSettlementRows rows{.pointNumber = 1, .startSublayer = 1, .averageIncrease = averages,
                                   .finalStrain = strain, .sublayerSettlement = settlement};
    const float total = computePointSettlement(problem, profile, rows, warnings);
    // Starting at index 1 sums only sublayers 1 and 2.
    EXPECT_NEAR(total, 2 * 0.06f, 1e-7f);
    EXPECT_NEAR(settlement[1], 0.06f, 1e-7f);
    EXPECT_EQ(settlement[1], settlement[2]);
    EXPECT_EQ(strain[2], 0.01f);
    // rows above the starting sublayer are the caller's (the analysis allocates them as 0)
    EXPECT_EQ(settlement[0], 99.0f);
    EXPECT_EQ(strain[0], 99.0f);

    // starting below the profile: nothing to sum
    PointSettlementRows below = rows;
    below.pointNumber = 2;
    // A start equal to the sublayer count leaves no sublayer to visit, so the total is zero and
    // nothing is reported.
    below.startSublayer = 3;
    EXPECT_EQ(computePointSettlement(problem, profile, below, warnings), 0.0f);
    EXPECT_TRUE(warnings.empty());
}

TEST(Settlement, WarningsNameThePointSublayerAndCurveInSublayerOrder) {
    Problem problem;
    problem.curves.resize(3);
    problem.curves[0].slope = 0.02f;
    testing::setTableCurve(problem.curves[1], {{0.01f, 1.0f}, {0.02f, 2.0f}});
    testing::setTableCurve(problem.curves[2], {{0.01f, 4.0f}, {0.02f, 8.0f}});
    SoilProfile profile;
    //                       bottom thickness unit weight curve factor overburden initial strain
    profile.sublayers = {{0.5f,  0.5f,     100.0f,     1,    1.0f,  0.5f,      0.0f},
                         {1.0f,  0.5f,     100.0f,     2,    1.0f,  0.5f,      0.01f},   // 3.0: above
                         {1.5f,  0.5f,     100.0f,     2,    1.0f,  0.5f,      0.01f},   // 1.5: inside
                         {2.0f,  0.5f,     100.0f,     3,    1.0f,  0.5f,      0.01f}};  // 1.0: below
    // Final stresses 3.0, 3.0, 1.5 and 1.0; the first sublayer uses the slope curve, so only the
    // second and fourth leave their tables.
    const float averages[] = {2.5f, 2.5f, 1.0f, 0.5f};
    float strain[4] = {};
    float settlement[4] = {};
    // One default warning already in the list; the new ones must follow it, so the function
    // appends.
    std::vector<Diagnostic> warnings(1);  // warnings found earlier stay first
    computePointSettlement(problem, profile,
                           {.pointNumber = 7, .startSublayer = 0, .averageIncrease = averages,
                            .finalStrain = strain, .sublayerSettlement = settlement},
                           warnings);
    ASSERT_EQ(warnings.size(), 3u);
    // Each warning carries the table end it passed: 2.0 is curve 2's largest pressure, 4.0 is
    // curve 3's smallest.
    const struct { DiagnosticKind kind; std::int32_t sublayer, curve; float stress, pressure; } expected[] = {
        {DiagnosticKind::StressAboveCurve, 2, 2, 3.0f, 2.0f},
        {DiagnosticKind::StressBelowCurve, 4, 3, 1.0f, 4.0f},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Diagnostic& warning = warnings[i + 1];
        EXPECT_EQ(warning.kind, expected[i].kind);
        EXPECT_EQ(warning.place.point, 7);
        EXPECT_EQ(warning.place.sublayer, expected[i].sublayer);
        EXPECT_EQ(warning.place.curve, expected[i].curve);
        EXPECT_EQ(warning.stress, expected[i].stress);
        EXPECT_EQ(warning.pressure, expected[i].pressure);
    }
}

}  // namespace
}  // namespace morvex
