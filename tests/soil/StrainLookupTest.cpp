#include "soil/StrainLookup.h"

#include <cmath>

#include <gtest/gtest.h>

#include "morvex/soil_profile.hpp"
#include "support/ProblemBuilder.h"

namespace morvex {
namespace {

struct SemiLogCase { float f0, f1, p0, p1, stress, expected; };
// Binary-exact inputs at powers of ten, so every expected value is exact.
constexpr SemiLogCase kSemiLogCases[] = {
    //   f0       f1      p0     p1     stress   expected
    { 0.125f,  0.375f,  1.0f, 100.0f,   1.0f,   0.125f },
    { 0.125f,  0.375f,  1.0f, 100.0f,  10.0f,   0.25f  },
    { 0.125f,  0.375f,  1.0f, 100.0f, 100.0f,   0.375f },
};
TEST(StrainLookup, IsLinearInLog10OfPressure) {
    for (const SemiLogCase& c : kSemiLogCases) {
        SCOPED_TRACE(c.stress);
        EXPECT_EQ(interpolateSemiLog(c.f0, c.f1, c.p0, c.p1, c.stress), c.expected);
    }
}

struct LookupCase { float stress; float strain; float tolerance; TableRange range; };
// Table (1 %, 1.0), (3 %, 10.0), (5 %, 100.0): strain grows 0.02 per decade.
const LookupCase kLookupCases[] = {
    {20.0f,                 0.036020600f, 1e-6f, TableRange::Inside},
    {std::sqrt(1000.0f),    0.04f,        1e-6f, TableRange::Inside},
    {10.0f,                 0.03f,        0.0f,  TableRange::Inside},  // a tabulated pressure: its strain
    {1.0f,                  0.01f,        0.0f,  TableRange::Inside},
    {0.5f,                  0.01f,        0.0f,  TableRange::Below},
    {200.0f,                0.05f,        0.0f,  TableRange::Above},
};
TEST(StrainLookup, TableInsideAtAndOutside) {
    CompressibilityCurve curve;
    testing::setTableCurve(curve, {{0.01f, 1.0f}, {0.03f, 10.0f}, {0.05f, 100.0f}});
    for (const LookupCase& c : kLookupCases) {
        SCOPED_TRACE(c.stress);
        const StrainAtStress at = lookupStrain(curve, c.stress);
        if (c.tolerance == 0.0f) {
            EXPECT_EQ(at.strain, c.strain);
        } else {
            EXPECT_NEAR(at.strain, c.strain, c.tolerance);
        }
        EXPECT_EQ(at.range, c.range);
    }
}

TEST(StrainLookup, InitialStrainsUseTablesAndZeroOnSlopes) {
    Problem problem;
    problem.curves.resize(2);
    testing::setTableCurve(problem.curves[0], {{0.01f, 1.0f}, {0.03f, 10.0f}});
    problem.curves[1].slope = 0.05f;
    SoilProfile profile;
    //                     bottom thickness unit weight curve factor overburden initial strain
    profile.sublayers = {{0.5f,  0.5f,     120.0f,     1,    1.0f,  0.03f,     9.0f},
                         {1.0f,  0.5f,     120.0f,     1,    1.0f,  50.0f,     9.0f},   // above the table
                         {1.5f,  0.5f,     120.0f,     2,    1.0f,  50.0f,     9.0f}};
    computeInitialStrains(profile, problem);
    EXPECT_EQ(profile.sublayers[0].initialStrain, 0.01f);
    EXPECT_EQ(profile.sublayers[1].initialStrain, 0.03f);
    EXPECT_EQ(profile.sublayers[2].initialStrain, 0.0f);

    // one table point is no table: the curve is a slope curve
    testing::setTableCurve(problem.curves[1], {{0.02f, 1.0f}});
    computeInitialStrains(profile, problem);
    EXPECT_EQ(profile.sublayers[2].initialStrain, 0.0f);
}

}  // namespace
}  // namespace morvex
