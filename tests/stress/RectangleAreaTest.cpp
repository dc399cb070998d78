#include "stress/RectangleArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "stress/InfluenceKernels.h"

namespace morvex {
namespace {

// The fixture of every test: a rectangle centred at (10, 5), XLEN 6, YLEN 4 (hx 3, hy 2).
constexpr float kCenterX = 10.0f;
constexpr float kCenterY = 5.0f;
constexpr float kSlopes[] = {0.0f, 0.5f, -1.2f};

RectangleCorners fixtureCorners(float slope) {
    return rectangleCorners({.centre = {kCenterX, kCenterY}, .xLength = 6.0f, .yLength = 4.0f, .slope = slope});
}

// The plan point at (xi, eta) in the area's own axes (xi along AB, eta along BC), turned by
// the slope's angle in double and rounded once.
PlanPoint planPoint(float slope, double xi, double eta) {
    const double theta = std::atan(static_cast<double>(slope));
    return {static_cast<float>(static_cast<double>(kCenterX) + xi * std::cos(theta) - eta * std::sin(theta)),
            static_cast<float>(static_cast<double>(kCenterY) + xi * std::sin(theta) + eta * std::cos(theta))};
}

PointPosition positionAt(float slope, double xi, double eta) {
    return classifyPoint(fixtureCorners(slope), slope, planPoint(slope, xi, eta));
}

TEST(RectangleArea, CornersAreTheOwnAxesCornersTurnedBySlope) {
    for (const float slope : kSlopes) {
        SCOPED_TRACE(slope);
        const RectangleCorners corners = fixtureCorners(slope);
        const PlanPoint got[] = {corners.a, corners.b, corners.c, corners.d};
        const PlanPoint expected[] = {planPoint(slope, -3, -2), planPoint(slope, 3, -2),
                                      planPoint(slope, 3, 2), planPoint(slope, -3, 2)};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // A few float roundings of coordinates near 10: about 4 ulps there.
            EXPECT_NEAR(got[i].x, expected[i].x, 4e-6);
            EXPECT_NEAR(got[i].y, expected[i].y, 4e-6);
        }
    }
    // Unturned, every corner is exact.
    const RectangleCorners flat = fixtureCorners(0.0f);
    EXPECT_EQ(flat.a.x, 7.0f);
    EXPECT_EQ(flat.a.y, 3.0f);
    EXPECT_EQ(flat.b.x, 13.0f);
    EXPECT_EQ(flat.b.y, 3.0f);
    EXPECT_EQ(flat.c.x, 13.0f);
    EXPECT_EQ(flat.c.y, 7.0f);
    EXPECT_EQ(flat.d.x, 7.0f);
    EXPECT_EQ(flat.d.y, 7.0f);
}

struct LocalCase { float xi, eta; int positionCase; double factor, tolerance; };
// Published factors at z = 2 for slope 0, to three significant digits (tolerance half a unit
// in the third digit). Cases 4 to 8 are mirror images of cases 1 to 3 across the rectangle's
// axes and take their values.
constexpr LocalCase kLocalCases[] = {
    //  xi     eta  case  factor   tolerance
    {  0.0f,  0.0f, 9,  0.775,   0.0005  },  // centre: 4 x cornerFactor(1.5, 1)
    {  0.5f,  0.3f, 9,  0.762,   0.0005  },
    {  5.0f,  0.0f, 1,  0.0579,  0.00005 },
    {  0.0f,  4.0f, 2,  0.0691,  0.00005 },
    {  5.0f,  4.0f, 3,  0.0132,  0.00005 },
    { -5.0f,  4.0f, 4,  0.0132,  0.00005 },
    {  0.0f, -4.0f, 5,  0.0691,  0.00005 },
    {  5.0f, -4.0f, 6,  0.0132,  0.00005 },
    { -5.0f, -4.0f, 7,  0.0132,  0.00005 },
    { -5.0f,  0.0f, 8,  0.0579,  0.00005 },
};

TEST(RectangleArea, EveryPositionCaseGivesItsFactorUnturned) {
    for (const LocalCase& c : kLocalCases) {
        SCOPED_TRACE(testing::Message() << "xi=" << c.xi << " eta=" << c.eta);
        const PointPosition position = positionAt(0.0f, c.xi, c.eta);
        EXPECT_EQ(position.positionCase, c.positionCase);
        EXPECT_NEAR(rectangleFactor(position, 2.0f), c.factor, c.tolerance);
    }
}

TEST(RectangleArea, TurnedAreasGiveTheSameCasesAndNearlyTheSameFactors) {
    // Turned, the truncated distances may come out 0.001 short; at z = 2 that moves a factor
    // by less than 1e-4.
    for (const float slope : {0.5f, -1.2f}) {
        for (const LocalCase& c : kLocalCases) {
            SCOPED_TRACE(testing::Message() << "slope=" << slope << " xi=" << c.xi
                                            << " eta=" << c.eta);
            const PointPosition position = positionAt(slope, c.xi, c.eta);
            EXPECT_EQ(position.positionCase, c.positionCase);
            EXPECT_NEAR(rectangleFactor(position, 2.0f),
                        rectangleFactor(positionAt(0.0f, c.xi, c.eta), 2.0f), 1e-4);
        }
    }
}

TEST(RectangleArea, DistancesAreTheProjectionsOnTheSides) {
    // a1 = xi + hx from A, a2 = hx - xi from B along AB; b1 = eta + hy from B, b2 = hy - eta
    // from C along BC (all as distances). Cut to three decimals after float rounding, each
    // lies within 0.001 below the exact distance.
    for (const float slope : kSlopes) {
        for (const LocalCase& c : kLocalCases) {
            SCOPED_TRACE(testing::Message() << "slope=" << slope << " xi=" << c.xi
                                            << " eta=" << c.eta);
            const PointPosition position = positionAt(slope, c.xi, c.eta);
            EXPECT_NEAR(position.a1, std::fabs(static_cast<double>(c.xi) + 3.0), 0.0011);
            EXPECT_NEAR(position.a2, std::fabs(3.0 - static_cast<double>(c.xi)), 0.0011);
            EXPECT_NEAR(position.b1, std::fabs(static_cast<double>(c.eta) + 2.0), 0.0011);
            EXPECT_NEAR(position.b2, std::fabs(2.0 - static_cast<double>(c.eta)), 0.0011);
            EXPECT_NEAR(position.sideL, 6.0, 0.0011);
            EXPECT_NEAR(position.sideW, 4.0, 0.0011);
        }
    }
}

TEST(RectangleArea, DistancesAreCutTowardZeroToThreeDecimals) {
    const PointPosition position = classifyPoint(fixtureCorners(0.0f), 0.0f, {10.123456f, 5.0004f});
    EXPECT_EQ(position.a1, 3.123f);  // 3.123456
    EXPECT_EQ(position.a2, 2.876f);  // 2.876544: cut, not rounded to 2.877
    EXPECT_EQ(position.b1, 2.0f);    // 2.0004
    EXPECT_EQ(position.b2, 1.999f);  // 1.9996: cut, not rounded to 2.000
    EXPECT_EQ(position.sideL, 6.0f);
    EXPECT_EQ(position.sideW, 4.0f);
}

struct BoundaryCase { float xi, eta; int positionCase; double surfaceFactor; };
// Unturned, at the loaded surface (z = 0) where each corner rectangle gives 0.25 or 0. The
// tolerance 0.05 decides both the case and the surface rule. Expected values by hand.
constexpr BoundaryCase kBoundaryCases[] = {
    //  xi     eta   case surface
    { 0.0f,  0.0f,  9,  1.0  },  // centre
    { 3.0f,  0.0f,  9,  0.5  },  // midpoint of BC: a2 = 0, two corners give 0
    { 3.0f,  2.0f,  9,  0.25 },  // corner C
    { 3.02f, 0.0f,  9,  0.5  },  // |a1 + a2 - L| = 0.04: still on the segment AB
    { 3.03f, 0.0f,  1,  0.5  },  // 0.058: beyond BC, but a2 = 0.029 is no side
    { 3.04f, 0.0f,  1,  0.5  },
    { 3.05f, 0.0f,  1,  0.5  },  // a2 = 0.05 exactly is not greater than the tolerance
    { 3.06f, 0.0f,  1,  0.0  },  // a2 = 0.059 is a side: +I1 +I2 -I3 -I4 = 0
    { 4.0f,  0.0f,  1,  0.0  },
    { 5.0f,  2.01f, 3,  0.0  },  // near the line of CD beyond BC: the BC axis decides
    { 5.0f,  1.99f, 3,  0.0  },  // b1 = W + b2 within 0.05: past C as well
    { 5.0f,  1.9f,  1,  0.0  },
    { 3.0f,  4.0f,  3,  0.0  },  // on the line of BC past C: past B along AB before inX
};

TEST(RectangleArea, ToleranceDecidesCaseAndSurfaceFactorAtTheEdges) {
    for (const BoundaryCase& c : kBoundaryCases) {
        SCOPED_TRACE(testing::Message() << "xi=" << c.xi << " eta=" << c.eta);
        const PointPosition position = positionAt(0.0f, c.xi, c.eta);
        EXPECT_EQ(position.positionCase, c.positionCase);
        EXPECT_EQ(rectangleFactor(position, 0.0f), c.surfaceFactor);
    }
}

TEST(RectangleArea, SurfaceRuleHoldsTurned) {
    for (const float slope : {0.5f, -1.2f}) {
        SCOPED_TRACE(slope);
        EXPECT_EQ(rectangleFactor(positionAt(slope, 0.0, 0.0), 0.0f), 1.0);
        EXPECT_EQ(rectangleFactor(positionAt(slope, 3.0, 0.0), 0.0f), 0.5);
        EXPECT_EQ(rectangleFactor(positionAt(slope, 3.0, 2.0), 0.0f), 0.25);
        EXPECT_EQ(rectangleFactor(positionAt(slope, 4.0, 0.0), 0.0f), 0.0);
    }
}

TEST(RectangleArea, PointOnASideLineLosesTwoCornersBelowTheSurface) {
    // Below the midpoint of BC, a2 = 0: I3 and I4 fall to the corner factor's guard, and the
    // double sum of the two equal others is exact.
    const PointPosition position = positionAt(0.0f, 3.0, 0.0);
    EXPECT_EQ(rectangleFactor(position, 2.0f), 2.0 * static_cast<double>(cornerFactor(3.0f, 1.0f)));
}

TEST(RectangleArea, VeryDeepLevelGivesNothingAtFiveDecimals) {
    const PointPosition centre = positionAt(0.0f, 0.0, 0.0);
    // Far down the area acts as a point load, 3A / (2 pi z^2) with A = 24: below the
    // five-decimal cut from about z = 1070 on ...
    const double deep = rectangleFactor(centre, 4000.0f);
    EXPECT_GT(deep, 0.0);
    EXPECT_LT(deep * 100000.0, 1.0);
    // ... and past z = 11000 every corner's 2mn is under the corner factor's guard.
    EXPECT_EQ(rectangleFactor(centre, 12000.0f), 0.0);
}

}  // namespace
}  // namespace morvex
