// The corners of a rectangle turned in plan, the one computation the stresses (in single
// precision) and the drawings and footprints (in double) share.
#pragma once

#include <array>
#include <cmath>

namespace morvex {

template <typename Real>
struct CornerXY {
    Real x;
    Real y;
};

// Corners of the rectangle with centre (x, y) and sides xLength (XLEN) and yLength (YLEN), the
// XLEN side at slope `slope` (the tangent of its angle) to the x axis, counter-clockwise from
// the one at its own (-XLEN/2, -YLEN/2): A and B end the XLEN side, B and C the YLEN side.
// With theta the angle, cos = 1/sqrt(s^2 + 1) and sin = s/sqrt(s^2 + 1), and each corner is
// the centre plus its own-axes position (+-hx, +-hy) turned by theta, every operation in Real.
template <typename Real>
std::array<CornerXY<Real>, 4> rectangleCornersOf(Real x, Real y, Real xLength, Real yLength, Real slope) {
    const Real root = std::sqrt(slope * slope + Real(1));
    const Real cosine = Real(1) / root;
    const Real sine = slope / root;
    const Real hx = xLength * Real(0.5);
    const Real hy = yLength * Real(0.5);
    return {{{x - hx * cosine + hy * sine, y - hx * sine - hy * cosine},
             {x + hx * cosine + hy * sine, y + hx * sine - hy * cosine},
             {x + hx * cosine - hy * sine, y + hx * sine + hy * cosine},
             {x - hx * cosine - hy * sine, y - hx * sine + hy * cosine}}};
}

}  // namespace morvex
