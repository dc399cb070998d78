// Radial consolidation towards vertical drains: Hansbo's solution for a drain with a smeared
// zone, equal vertical strain and no well resistance. The average degree of radial
// consolidation is Ur = 1 - exp(-8 Th / mu), Th = ch t / de^2.
#pragma once

#include "morvex/problem.hpp"

namespace morvex {

// The diameter of the soil cylinder each drain serves: sqrt(4 / pi) x spacing on a square
// grid, sqrt(2 sqrt 3 / pi) x spacing on a triangular one (the same plan area per drain).
double influenceDiameter(const VerticalDrains& drains);

// Hansbo's mu for n = de / dw, s = ds / dw and kh / ks, the full expression (the small terms
// in 1 / n^2 kept, so closely spaced drains get the right factor too).
// Precondition: n > s >= 1, kh / ks > 0.
double drainFactor(double n, double s, double permeabilityRatio);

// 8 ch / (de^2 mu), per day: the decay rate of the excess pore pressure by radial flow.
double radialRate(const VerticalDrains& drains, double ch);

// ln x for x > 0: Newton's method on the engine's own exponential, so every platform gets
// the same bits.
double naturalLog(double x);

}  // namespace morvex
