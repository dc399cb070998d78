// The plan on the page: the frame the plan is drawn in, one scale for x and y with north (+y)
// up, and the round lengths of its grid lines and scale bar.
#pragma once

#include "export/LabelPlacement.h"
#include "export/PlanGeometry.h"

namespace morvex {

// The frame on the page, in SVG user units (CSS pixels at 100 %): its width is fixed, its
// height follows the plan's proportions within limits.
inline constexpr double kFrameLeft = 76.0;
inline constexpr double kFrameTop = 96.0;
inline constexpr double kFrameWidth = 640.0;

// Plan coordinates (ft / m) to the page: one scale for x and y, y turned so that north (+y) is up.
struct PlanView {
    double xMin, xMax, yMin, yMax;  // the plan seen in the frame, ft / m
    double scale;                   // user units per ft / m
    double frameHeight;

    double sx(double x) const { return kFrameLeft + (x - xMin) * scale; }
    double sy(double y) const { return kFrameTop + (yMax - y) * scale; }
    double sx(float x) const { return sx(static_cast<double>(x)); }
    double sy(float y) const { return sy(static_cast<double>(y)); }
    PageBox frame() const { return {kFrameLeft, kFrameTop, kFrameLeft + kFrameWidth, kFrameTop + frameHeight}; }

    // The spacing of the grid lines: about a tenth of the frame's width, 1, 2 or 5 times a
    // power of ten, at least that tenth.
    double gridStep() const;
    // The scale bar's length: 1, 2 or 5 times a power of ten, at most a quarter of the frame.
    double scaleBarLength() const;
};

// The drawn extent with a margin around it for the labels, widened to the frame's proportions
// about its centre. An empty extent stands for the origin; a single point or a line of them
// still gets a plan around it.
PlanView planView(PlanExtent extent);

// Digits after the point that the multiples of a 1-2-5 step need.
int stepDecimals(double step);

}  // namespace morvex
