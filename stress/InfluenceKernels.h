// Influence factors of the elastic half-space (Boussinesq) under a uniformly loaded rectangle
// corner and a uniformly loaded circle, and the elliptic integrals the circle needs.
// Pure functions: no state, no I/O, no allocation.
#pragma once

#include <cstddef>

namespace morvex {

// Influence factor below one corner of a loaded rectangle (Newmark's closed form), with
// m = a/z and n = b/z the sides over the depth (both >= 0). Single precision throughout.
float cornerFactor(float m, float n);

struct EllipticIntegrals {
    double secondKind;  // E(phi | k2)
    double firstKind;   // F(phi | k2)
};

// Incomplete elliptic integrals of both kinds by Weddle's rule over 12 panels, in double.
// phi is the upper limit in radians, k2 the squared modulus (0 <= k2 <= 1 for a meaningful
// result; any other value, NaN included, is computed without a trap).
EllipticIntegrals ellipticIntegrals(double phi, double k2);

// The complete integrals, ellipticIntegrals(pi/2, k2) to the last bit, without the 13 sines
// (they are the same in every call).
EllipticIntegrals completeEllipticIntegrals(double k2);

// Influence factor of a loaded circle of radius a at radial offset r and depth z (r, z >= 0),
// in double through Heuman's Lambda function. Callers pass floats widened to double and
// round the result once with static_cast<float>.
double circleFactor(double a, double r, double z);

// The circle factor's constants, shared with its lane form (stress/CircleLevels): pi/2 and pi
// as doubles, the offset below which a point counts as on the axis and R1 as zero, the rule's
// factor 0.3 (the single-precision constant widened: the results keep its excess of 4e-8) and
// the value an integrand of exactly 0 takes as its reciprocal.
inline constexpr double kCircleHalfPi = 1.5707963267948966;
inline constexpr double kCirclePi = 3.141592653589793;
inline constexpr double kCircleOnAxisOffset = 1e-6;
inline constexpr double kWeddleFactor = static_cast<double>(0.3f);
inline constexpr double kWeddleZeroReciprocal = 1e35;

// Weddle's rule over 12 panels: squared sines of its 13 nodes (node 0 at 0) and its factor 0.3h.
inline constexpr std::size_t kWeddleNodes = 13;
struct WeddleNodes {
    double sineSquared[kWeddleNodes];
    double coefficient;
};
// The nodes of the complete integrals, upper limit pi/2 (computed once, with sinDouble).
const WeddleNodes& completeWeddleNodes();

// The rule's node angles after node 0 (which is at 0).
inline constexpr std::size_t kWeddleAngles = kWeddleNodes - 1;

}  // namespace morvex
