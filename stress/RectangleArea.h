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

// Corners of the area with centre (xCenter, yCenter), sides xLength (XLEN) and yLength (YLEN),
// the XLEN side at slope `slope` to the x axis. Single precision.
RectangleCorners rectangleCorners(float xCenter, float yCenter, float xLength, float yLength,
                                  float slope);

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

// Where the point (px, py) lies relative to the area; `slope` is the one its corners were
// built with. Single precision.
PointPosition classifyPoint(const RectangleCorners& corners, float slope, float px, float py);

// The signs of the corner factors I1 (a1, b1), I2 (a1, b2), I3 (a2, b1) and I4 (a2, b2) in
// rectangleFactor's sum for position case 1..9: +1.0 or -1.0.
const double* cornerSigns(int positionCase);

// Summed signed corner factor at depth z >= 0 below the area's base, in double. Callers cut it
// to five decimals (times 100000 in double, rounded to float, truncated).
double rectangleFactor(const PointPosition& position, float z);

}  // namespace morvex
