#include "consolidation/RadialDrainage.h"

#include "numeric/PortableMath.h"

namespace morvex {

double naturalLog(double x) {
    // A float start (log10 x ln 10, good to about 1e-7) and three Newton steps on
    // e^y = x: y <- y + 2 (x - e^y) / (x + e^y), which triples the correct digits each time.
    double y = static_cast<double>(log10Float(static_cast<float>(x))) * 2.302585092994046;
    for (int step = 0; step < 3; ++step) {
        const double e = expDouble(y);
        y = y + 2.0 * (x - e) / (x + e);
    }
    return y;
}

double influenceDiameter(const VerticalDrains& drains) {
    const double spacing = static_cast<double>(drains.spacing);
    if (drains.pattern == DrainPattern::Triangular) return spacing * 1.0500751358086;  // sqrt(2 sqrt 3 / pi)
    return spacing * 1.1283791670955126;                                                // sqrt(4 / pi)
}

double drainFactor(double n, double s, double permeabilityRatio) {
    const double n2 = n * n;
    const double s2 = s * s;
    const double k = permeabilityRatio;
    const double main = (n2 / (n2 - 1.0)) * ((naturalLog(n / s) + k * naturalLog(s)) - 0.75);
    const double smear = (s2 / (n2 - 1.0)) * (1.0 - s2 / (4.0 * n2));
    const double drain = (k / (n2 - 1.0)) * (((s2 * s2 - 1.0) / (4.0 * n2) - s2) + 1.0);
    return (main + smear) + drain;
}

double radialRate(const VerticalDrains& drains, double ch) {
    const double de = influenceDiameter(drains);
    const double n = de / static_cast<double>(drains.diameter);
    const double mu = drainFactor(n, static_cast<double>(drains.smearRatio),
                                  static_cast<double>(drains.permeabilityRatio));
    return 8.0 * ch / ((de * de) * mu);
}

}  // namespace morvex
