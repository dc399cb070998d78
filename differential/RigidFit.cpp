/*
 * Fits a least-squares plane to the settlements under a load. It first finds the centroid and
 * mean, then the centred sums of the normal equations, which Cramer's rule solves unless the
 * points are nearly collinear. From the gradients come the settlement at the given centre, the
 * tilt as a ratio, its 1-in-N form and the direction of steepest settlement.
 */
#include "differential/RigidFit.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "morvex/problem.hpp"
#include "numeric/PortableMath.h"

namespace morvex {

RigidFit fitRigidPlane(std::span<const double> x, std::span<const double> y, std::span<const float> settlement,
                       double centreX, double centreY, std::int32_t unitSystem) {
    assert(x.size() == y.size() && x.size() == settlement.size());
    RigidFit fit;
    const std::size_t n = x.size();
    fit.pointCount = n;
    if (n == 0) return fit;
    double xm = 0.0;
    double ym = 0.0;
    double sm = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        xm += x[k];
        ym += y[k];
        sm += static_cast<double>(settlement[k]);
    }
    const auto count = static_cast<double>(n);
    xm /= count;
    ym /= count;
    sm /= count;
    fit.meanSettlement = static_cast<float>(sm);
    // With one or two points only the mean is set, and the status stays TooFewPoints.
    if (n < 3) return fit;

    // The normal equations about the centroid: [sxx sxy; sxy syy] [gx gy] = [sxs sys].
    double sxx = 0.0, syy = 0.0, sxy = 0.0, sxs = 0.0, sys = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const double dx = x[k] - xm;
        const double dy = y[k] - ym;
        const double ds = static_cast<double>(settlement[k]) - sm;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
        sxs += dx * ds;
        sys += dy * ds;
    }
    const double determinant = sxx * syy - sxy * sxy;
    const double scale = (sxx + syy) * (sxx + syy);
    // The test is relative to the squared trace, so it holds in any length unit; the negated
    // comparison also sends a NaN determinant to Collinear.
    if (!(determinant > 1e-10 * scale)) {
        fit.status = RigidFitStatus::Collinear;
        return fit;
    }
    const double gx = (syy * sxs - sxy * sys) / determinant;
    const double gy = (sxx * sys - sxy * sxs) / determinant;
    fit.status = RigidFitStatus::Fitted;
    fit.gradientX = static_cast<float>(gx);
    fit.gradientY = static_cast<float>(gy);
    fit.centreSettlement = static_cast<float>(sm + gx * (centreX - xm) + gy * (centreY - ym));
    const double steepest = std::sqrt(gx * gx + gy * gy);
    // Dividing by the unit system's lengthFactor turns the gradient into a pure ratio; tiltOneIn
    // is its reciprocal, infinite when the steepest gradient is zero.
    fit.tilt = static_cast<float>(steepest / static_cast<double>(lengthFactor(unitSystem)));
    fit.tiltOneIn = static_cast<float>(static_cast<double>(lengthFactor(unitSystem)) / steepest);
    if (steepest > 0.0) {
        // The engine's own atan2, so that every platform writes the same direction.
        double degrees = atan2Double(gy, gx) * (180.0 / 3.14159265358979323846);
        if (degrees < 0.0) degrees += 360.0;
        fit.direction = static_cast<float>(degrees);
        // Rounding to float can turn a value just below 360 into 360.0f, which is wrapped to 0 to
        // keep the range below 360.
        if (fit.direction >= 360.0f) fit.direction = 0.0f;
    } else {
        fit.direction = std::numeric_limits<float>::quiet_NaN();
    }
    return fit;
}

}  // namespace morvex
