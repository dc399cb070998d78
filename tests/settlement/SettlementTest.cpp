#include "settlement/Settlement.h"

#include <gtest/gtest.h>

#include "support/ProblemBuilder.h"
#include "textio/RecordSink.h"

namespace morvex {
namespace {

// One U.S. sublayer 0.5 ft thick under one point, thickness factor 1, so
// T x factor x L = 6. Curve 1: (1 %, 1.0), (3 %, 10.0), (5 %, 100.0) ksf.
class OneSublayer : public ::testing::Test {
protected:
    void SetUp() override {
        problem = testing::makeProblem();
        problem->lengthFactor = 12.0f;
        problem->sublayerCount = 1;
        problem->pointCount = 1;
        problem->points[1].startSublayer = 1;
        testing::setTableCurve(problem->curves[1], {{0.01f, 1.0f}, {0.03f, 10.0f}, {0.05f, 100.0f}});
        problem->curves[2].pointCount = 1;
        problem->sublayers[1] = {1, 0.5f, 0.5f, 120.0f, 1, 1.0f, 0.03f, 0.01f};
    }
    float settle(float overburden, float increase) {
        problem->sublayers[1].overburden = overburden;
        problem->grid.averageIncrease[1][1] = increase;
        computeSettlements(*problem, output, log);
        EXPECT_EQ(problem->grid.totalSettlement[1], problem->grid.sublayerSettlement[1][1]);
        return problem->grid.totalSettlement[1];
    }
    std::unique_ptr<ProblemData> problem;
    StringSink output;
    StringSink log;
};

TEST_F(OneSublayer, TableCurveSettlement) {
    EXPECT_NEAR(settle(0.03f, 1.0f), 0.00156f, 0.00001f);        // SF = 1.03
    EXPECT_NEAR(settle(0.15f, 9.85f), 6.0f * 0.02f / 0.99f, 1e-6f);  // SF = 10.0 is tabulated
    EXPECT_EQ(output.bytes(), "");
    EXPECT_EQ(settle(0.03f, 0.0f), 0.0f);  // SF = OB: FF = F0
    // the final stress 0.03 lies below the table: F0 was looked up silently, FF is not
    EXPECT_NE(output.bytes().find(" THE CALCULATED STRESS     0.0300\r\n"), std::string::npos);
}

TEST_F(OneSublayer, OutOfTableStressWritesWarningToReportThenLog) {
    problem->sublayers[1].initialStrain = 0.03f;
    const float settlement = settle(50.0f, 100.0f);
    EXPECT_EQ(settlement, static_cast<float>(6.0 * (double(0.05f) - double(0.03f)) / (1.0 - double(0.03f))));
    const std::string warning =
        "\r\n\r\n*********** WARNING *************\r\n THE CALCULATED STRESS   150.0000\r\n"
        " IS HIGHER THAN THE LARGEST PRESSURE  100.0000\r\n ON THE SOIL COMPRESSIBILITY CURVE NUMBER    1\r\n"
        " ADD NEW PRESSURE DATA.\r\n\r\n";
    EXPECT_EQ(output.bytes(), warning);
    EXPECT_EQ(log.bytes(), warning);

    output.clear();
    settle(0.25f, 0.25f);
    EXPECT_NE(output.bytes().find(" THE CALCULATED STRESS     0.5000\r\n IS SMALLER THAN THE SMALLEST PRESSURE    1.0000"),
              std::string::npos)
        << output.bytes();
}

TEST_F(OneSublayer, SlopeCurves) {
    problem->sublayers[1].curveNumber = 2;
    problem->sublayers[1].initialStrain = 0.0f;
    problem->curves[2].slope = -0.2f * 0.01f;  // linear: 0.2 % per ksf
    EXPECT_NEAR(settle(0.15f, 1.0f), 0.012f, 1e-7f);
    problem->curves[2].slope = 5.0f * 0.01f;   // logarithmic: 5 % per decade
    EXPECT_NEAR(settle(0.15f, 1.35f), 0.3f, 1e-6f);
    problem->curves[2].slope = 0.0f;
    EXPECT_EQ(settle(0.15f, 1.35f), 0.0f);
}

TEST_F(OneSublayer, ThicknessFactorAndSiLengthFactorScale) {
    problem->sublayers[1].curveNumber = 2;
    problem->curves[2].slope = -0.002f;
    problem->sublayers[1].thicknessFactor = 2.0f;
    EXPECT_NEAR(settle(0.15f, 1.0f), 0.024f, 1e-7f);
    problem->sublayers[1].thicknessFactor = 1.0f;
    problem->lengthFactor = 1000.0f;  // 0.5 x 1000 = 500 in place of 6
    EXPECT_NEAR(settle(0.15f, 1.0f), 1.0f, 1e-6f);
}

TEST(Settlement, PointsBelowTheProfileOrStartingLowerSumOnlyTheirSublayers) {
    auto problem = testing::makeProblem();
    problem->lengthFactor = 12.0f;
    problem->sublayerCount = 3;
    problem->pointCount = 2;
    problem->curves[1].pointCount = 0;
    problem->curves[1].slope = -0.01f;
    for (std::size_t k = 1; k <= 3; ++k) {
        problem->sublayers[k] = {static_cast<std::int32_t>(k), 0.5f * k, 0.5f, 100.0f, 1, 1.0f, 0.1f, 0.0f};
        problem->grid.averageIncrease[k][1] = 1.0f;
        problem->grid.averageIncrease[k][2] = 1.0f;
        problem->grid.sublayerSettlement[k][1] = 99.0f;  // stale values from an earlier run
    }
    problem->points[1].startSublayer = 2;
    problem->points[2].startSublayer = 4;  // below the profile
    StringSink output, log;
    computeSettlements(*problem, output, log);
    EXPECT_EQ(problem->grid.sublayerSettlement[1][1], 0.0f);
    EXPECT_NEAR(problem->grid.totalSettlement[1], 2 * 0.06f, 1e-7f);
    EXPECT_EQ(problem->grid.totalSettlement[2], 0.0f);
}

}  // namespace
}  // namespace morvex
