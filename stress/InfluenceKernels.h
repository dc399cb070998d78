// Influence factors of the elastic half-space (Boussinesq) under a uniformly loaded rectangle
// corner and a uniformly loaded circle, and the elliptic integrals the circle needs.
// Pure functions: no state, no I/O, no allocation.
#pragma once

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

}  // namespace morvex
