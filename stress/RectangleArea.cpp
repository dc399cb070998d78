// Rotated rectangles by superposition: the perpendiculars from the point onto sides AB and BC
// cut the plane into four corner rectangles that share the corner above the point; their
// corner factors are added or subtracted by where the point lies (nine position cases).
// Single precision in the written order, except the final sum of the four factors.
#include "stress/RectangleArea.h"

#include <cassert>
#include <cmath>

#include "model/RectangleGeometry.h"
#include "stress/InfluenceKernels.h"

namespace morvex {

namespace {

// Distances closer than this (the float 0.0500000007) count as equal when placing the point,
// and a corner rectangle at the loaded surface needs both sides longer than this.
constexpr float kTolerance = 0.05f;

bool withinTolerance(float difference) { return std::fabs(difference) <= kTolerance; }

// trunc(x * 1000) / 1000: the product rounded to float, cut toward zero, divided in float.
// Distances are never negative, so this cuts them down to three decimals.
float truncateToThreeDecimals(float x) { return std::trunc(x * 1000.0f) / 1000.0f; }

float distance(PlanPoint p, PlanPoint q) {
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    return sqrtf(dx * dx + dy * dy);
}

// Signs of I1 (a1, b1), I2 (a1, b2), I3 (a2, b1), I4 (a2, b2) for cases 1..9: the corner
// rectangles that overlap the area are added, those that only extend past it subtracted.
constexpr double kCornerSigns[9][4] = {
    {+1.0, +1.0, -1.0, -1.0},  // 1 beyond side BC
    {+1.0, -1.0, +1.0, -1.0},  // 2 beyond side CD
    {+1.0, -1.0, -1.0, +1.0},  // 3 beyond corner C
    {-1.0, +1.0, +1.0, -1.0},  // 4 beyond corner D
    {-1.0, +1.0, -1.0, +1.0},  // 5 beyond side AB
    {-1.0, +1.0, +1.0, -1.0},  // 6 beyond corner B
    {+1.0, -1.0, -1.0, +1.0},  // 7 beyond corner A
    {-1.0, -1.0, +1.0, +1.0},  // 8 beyond side DA
    {+1.0, +1.0, +1.0, +1.0},  // 9 inside or on the boundary
};

// At the loaded surface a corner rectangle contributes its full quarter or nothing.
float surfaceCornerFactor(float side1, float side2) {
    return side1 > kTolerance && side2 > kTolerance ? 0.25f : 0.0f;
}

}  // namespace

RectangleCorners rectangleCorners(const RectanglePlan& rectangle) {
    const std::array<CornerXY<float>, 4> c = rectangleCornersOf(rectangle.centre.x, rectangle.centre.y,
                                                                rectangle.xLength, rectangle.yLength, rectangle.slope);
    return {{c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y}};
}

const double* cornerSigns(int positionCase) {
    assert(positionCase >= 1 && positionCase <= 9);
    return kCornerSigns[positionCase - 1];
}

PointPosition classifyPoint(const RectangleCorners& corners, float slope, PlanPoint point) {
    const float px = point.x;
    const float py = point.y;
    const PlanPoint& a = corners.a;
    const PlanPoint& b = corners.b;
    const PlanPoint& c = corners.c;
    const PlanPoint& d = corners.d;
    PointPosition position{};
    if (slope == 0.0f) {
        // Sides along the axes: plain coordinate differences, and no -1/s.
        position.a1 = std::fabs(a.x - px);
        position.a2 = std::fabs(b.x - px);
        position.b1 = std::fabs(py - b.y);
        position.b2 = std::fabs(c.y - py);
        position.sideL = std::fabs(b.x - a.x);
        position.sideW = std::fabs(a.y - d.y);
    } else {
        const float perpendicular = -1.0f / slope;
        const float interceptAB = a.y - slope * a.x;
        const float interceptBC = b.y - perpendicular * b.x;
        // Q1: line AB meets the line of slope s-perp through P.
        PlanPoint q1{};
        q1.x = (interceptAB - (py - perpendicular * px)) / (perpendicular - slope);
        q1.y = slope * q1.x + interceptAB;
        // Q2: line BC meets the line of slope s through P.
        PlanPoint q2{};
        q2.x = (interceptBC - (py - slope * px)) / (slope - perpendicular);
        q2.y = interceptBC + perpendicular * q2.x;
        position.a1 = distance(a, q1);
        position.a2 = distance(b, q1);
        position.b1 = distance(b, q2);
        position.b2 = distance(c, q2);
        position.sideL = distance(a, b);
        position.sideW = distance(a, d);
    }
    position.a1 = truncateToThreeDecimals(position.a1);
    position.a2 = truncateToThreeDecimals(position.a2);
    position.b1 = truncateToThreeDecimals(position.b1);
    position.b2 = truncateToThreeDecimals(position.b2);
    position.sideL = truncateToThreeDecimals(position.sideL);
    position.sideW = truncateToThreeDecimals(position.sideW);

    const float a1 = position.a1;
    const float a2 = position.a2;
    const float b1 = position.b1;
    const float b2 = position.b2;
    const float sideL = position.sideL;
    const float sideW = position.sideW;
    // The tests run in this order, and the order settles every tie: within the tolerance
    // of the boundary on both axes is inside, and a point near the line of CD or AB is
    // placed by the BC axis first.
    const bool inX = withinTolerance(a1 + (a2 - sideL));  // Q1 on segment AB
    const bool inY = withinTolerance(b2 - (sideW - b1));  // Q2 on segment BC
    const bool pastB = withinTolerance((sideL + a2) - a1);  // a1 = L + a2
    const bool pastA = withinTolerance(a1 - (a2 - sideL));  // a2 = L + a1
    if (inX && inY) {
        position.positionCase = 9;
    } else if (withinTolerance(b2 + (sideW - b1))) {  // b1 = W + b2: past C along BC
        position.positionCase = pastB ? 3 : (inX ? 2 : 4);
    } else if (withinTolerance((sideW + b1) - b2)) {  // b2 = W + b1: past B along CB
        position.positionCase = pastB ? 6 : (pastA ? 7 : 5);
    } else {
        position.positionCase = pastA ? 8 : 1;
    }
    return position;
}

double rectangleFactor(const PointPosition& position, float z) {
    assert(position.positionCase >= 1 && position.positionCase <= 9);
    assert(z >= 0.0f);
    float i1 = 0.0f;
    float i2 = 0.0f;
    float i3 = 0.0f;
    float i4 = 0.0f;
    if (z == 0.0f) {
        // In the plane of the loaded surface the ratios a/z have no value: a corner rectangle
        // loaded right at the point gives a quarter, unless a side is within the tolerance.
        i1 = surfaceCornerFactor(position.a1, position.b1);
        i2 = surfaceCornerFactor(position.a1, position.b2);
        i3 = surfaceCornerFactor(position.a2, position.b1);
        i4 = surfaceCornerFactor(position.a2, position.b2);
    } else {
        // Each ratio is rounded to float before the corner factor sees it.
        i1 = cornerFactor(position.a1 / z, position.b1 / z);
        i2 = cornerFactor(position.a1 / z, position.b2 / z);
        i3 = cornerFactor(position.a2 / z, position.b1 / z);
        i4 = cornerFactor(position.a2 / z, position.b2 / z);
    }
    // ((+-I1 +- I3) +- I4) +- I2 in double; a sign of -1.0 is an exact negation.
    const double* sign = cornerSigns(position.positionCase);
    double sum = sign[0] * static_cast<double>(i1);
    sum = sum + sign[2] * static_cast<double>(i3);
    sum = sum + sign[3] * static_cast<double>(i4);
    sum = sum + sign[1] * static_cast<double>(i2);
    return sum;
}

}  // namespace morvex
