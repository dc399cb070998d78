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

// circleFactor in three stages: circleStage, then phi = atan2Double(sine, cosine) where
// needsAtan2, then the sines of the 12 weddleAngles(phi) where needsLambda, then
// circleFactorFinish. circleFactor itself is these stages; stress/CircleLevels performs the
// same operations with a level in each lane, and its tests hold the two equal to the bit.
struct CircleStage {
    double a = 0.0, r = 0.0, z = 0.0;
    bool done = false;          // the factor is known already (on the axis, or the rim at the surface)
    double factor = 0.0;
    double d = 0.0, r1 = 0.0, r2 = 0.0, kPrimeSquared = 0.0, kSquared = 0.0;
    bool needsLambda = false;   // off the rim: Heuman's Lambda is integrated up to phi
    bool needsAtan2 = false;    // phi = atan2(sine, cosine); otherwise pi/2
    double sine = 0.0, cosine = 0.0;
    double phi = 0.0;
};
inline constexpr std::size_t kWeddleAngles = 12;
CircleStage circleStage(double a, double r, double z);
// The 12 node angles of the rule over [0, phi] (node 0, at 0, has none).
void weddleAngles(double phi, double* angles);
// `nodeSines`: the sines of weddleAngles(stage.phi), read only when stage.needsLambda.
double circleFactorFinish(const CircleStage& stage, const double* nodeSines);

}  // namespace morvex
