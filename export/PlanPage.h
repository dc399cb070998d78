// The parts of a page that draws a plan in a PlanView's frame (the plan view, the map of angular
// distortion): the frame's grid lines and coordinates, the scale bar, and outlines in page
// coordinates.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "export/PlanGeometry.h"
#include "export/PlanView.h"
#include "export/SvgPage.h"

namespace morvex {

// The frame on the page.
PageRect frameRect(const PlanView& view);

// The frame's white background, light lines across it at the multiples of view.gridStep() with
// their coordinates outside, and the axes' titles in `lengthUnit`. With `tickMarks`, a short
// mark outside the frame at each line, and the coordinates and titles 2 units farther out.
void writePlanAxes(std::string& svg, const PlanView& view, std::string_view lengthUnit, bool tickMarks);

// A bar view.scaleBarLength() long in four alternating parts, from the frame's left edge at
// `top`, with its 0, middle and end marked and `caption` after it.
void writeScaleBar(std::string& svg, const PlanView& view, double top, std::string_view caption);

// The corners on the page as a polygon's points ("x,y x,y ..."); none when a corner is not
// finite.
std::optional<std::string> pagePoints(const PlanView& view, std::span<const PlanXY> corners);

}  // namespace morvex
