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

// circleFactor in three stages, for callers that take the arctangent and the sines of many
// levels together (stress/CircleLevels): circleStage, then phi = atan2Double(sine, cosine)
// where needsAtan2, then the sines of the 12 weddleAngles(phi) where needsLambda, then
// circleFactorFinish. circleFactor itself is these stages, so both give the same bits.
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
