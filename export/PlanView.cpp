#include "export/PlanView.h"

#include <algorithm>
#include <cmath>

namespace morvex {

namespace {

constexpr double kFrameMinHeight = 420.0;
constexpr double kFrameMaxHeight = 680.0;
// Room around the drawn items, as a fraction of the plan's larger side, for the labels.
constexpr double kMarginFraction = 0.08;
// Grid lines and coordinates about every tenth of the frame's width.
constexpr double kTicksAcross = 10.0;

// 1, 2 or 5 times a power of ten: the least not below `value` (`upward`), or the greatest
// not above it.
double roundLength(double value, bool upward) {
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    constexpr double kFactors[] = {1.0, 2.0, 5.0, 10.0};
    double best = power;
    for (const double factor : kFactors) {
        if (upward && factor * power >= value) return factor * power;
        if (!upward && factor * power <= value) best = factor * power;
    }
    return upward ? 10.0 * power : best;
}

}  // namespace

double PlanView::gridStep() const { return roundLength((xMax - xMin) / kTicksAcross, true); }

double PlanView::scaleBarLength() const { return roundLength(0.25 * (xMax - xMin), false); }

PlanView planView(PlanExtent extent) {
    if (extent.empty) extent.include(0.0, 0.0);
    double width = extent.xMax - extent.xMin;
    double height = extent.yMax - extent.yMin;
    // A single point or a line of them still needs a plan around it.
    const double side = std::max({width, height, 1.0});
    width = std::max(width, 0.25 * side) + 2.0 * kMarginFraction * side;
    height = std::max(height, 0.25 * side) + 2.0 * kMarginFraction * side;
    const double scale = std::min(kFrameWidth / width, kFrameMaxHeight / height);
    const double frameHeight = std::clamp(height * scale, kFrameMinHeight, kFrameMaxHeight);
    const double xCentre = 0.5 * (extent.xMin + extent.xMax);
    const double yCentre = 0.5 * (extent.yMin + extent.yMax);
    const double halfWidth = 0.5 * kFrameWidth / scale;
    const double halfHeight = 0.5 * frameHeight / scale;
    return {xCentre - halfWidth, xCentre + halfWidth, yCentre - halfHeight, yCentre + halfHeight, scale, frameHeight};
}

int stepDecimals(double step) { return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9))); }

}  // namespace morvex
