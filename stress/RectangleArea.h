// A rectangular loaded area turned in plan: its corners, where a settlement point lies
// relative to it, and its influence factor at a depth by superposing four corner rectangles.
#pragma once

namespace morvex {

struct PlanPoint {
    float x;
    float y;
};

// A and B end the XLEN side, B and C the YLEN side; D is opposite B.
struct RectangleCorners {
    PlanPoint a, b, c, d;
};

// A rectangular area in plan as the input places it.
struct RectanglePlan {
    PlanPoint centre;  // ft / m
    float xLength;     // XLEN, the side at `slope` to the x axis
    float yLength;     // YLEN
    float slope;       // tangent of the XLEN side's angle to the x axis
};

// Corners of the area. Single precision.
RectangleCorners rectangleCorners(const RectanglePlan& rectangle);

// A point's projection distances, each cut to three decimals, and its position case 1..9.
struct PointPosition {
    float a1;     // A to the foot of the perpendicular on line AB
    float a2;     // B to that foot
    float b1;     // B to the foot of the perpendicular on line BC
    float b2;     // C to that foot
    float sideL;  // |AB|, recomputed from the corners
    float sideW;  // |AD|, recomputed from the corners
    int positionCase;
};

// Where `point` lies relative to the area; `slope` is the one its corners were built with.
// Single precision.
PointPosition classifyPoint(const RectangleCorners& corners, float slope, PlanPoint point);

// The signs of the corner factors I1 (a1, b1), I2 (a1, b2), I3 (a2, b1) and I4 (a2, b2) in
// rectangleFactor's sum for position case 1..9: +1.0 or -1.0.
const double* cornerSigns(int positionCase);

// Summed signed corner factor at depth z >= 0 below the area's base, in double. Callers cut it
// to five decimals (times 100000 in double, rounded to float, truncated).
double rectangleFactor(const PointPosition& position, float z);

}  // namespace morvex
