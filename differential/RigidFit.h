// A loaded area taken as rigid: the plane that fits the settlements of the points under it best
// (least squares), its mean settlement and its tilt. A pure function of the points' positions
// and settlements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace morvex {

enum class RigidFitStatus : std::uint8_t {
    Fitted,        // three or more points, not on one line
    TooFewPoints,  // fewer than three points under the load
    Collinear,     // the points under it lie on one line: the plane's tilt across it is unknown
};

struct RigidFit {
    RigidFitStatus status = RigidFitStatus::TooFewPoints;
    std::size_t pointCount = 0;
    // With one point or more: the mean of the settlements, in / mm.
    float meanSettlement = 0.0f;
    // Fitted only (0 otherwise): the plane's settlement at the centre given, in / mm;
    float centreSettlement = 0.0f;
    // its gradients, the settlement's increase per unit of x and of y (in/ft or mm/m);
    float gradientX = 0.0f;
    float gradientY = 0.0f;
    // its tilt, the steepest gradient as a pure ratio (1/500 is 0.002);
    float tilt = 0.0f;
    float tiltOneIn = 0.0f;  // the N of 1/N (infinity for no tilt)
    // and the direction in which the load settles most, degrees counter-clockwise from the
    // +x axis, from 0 up to 360 (NaN for no tilt).
    float direction = 0.0f;
};

// The least-squares plane s = m + gx (x - xm) + gy (y - ym) through the settlements s at (x, y)
// (ft / m, in / mm), xm and ym the points' centroid and m their mean, solved in double about
// the centroid; the points are taken as collinear when the determinant of the normal equations
// is below 1e-10 of its scale. The plane's settlement at (centreX, centreY) is reported.
// The three spans are of one length.
RigidFit fitRigidPlane(std::span<const double> x, std::span<const double> y, std::span<const float> settlement,
                       double centreX, double centreY, std::int32_t unitSystem);

}  // namespace morvex
