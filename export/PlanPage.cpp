/*
 * Appends the shared parts of a plan page as SVG text to a caller's string: the frame's axes and
 * grid, a scale bar, and polygon point lists. Plan coordinates reach the page only through view.sx
 * and view.sy, and lengths only through view.scale. These functions therefore rely on a PlanView
 * already fitted to the plan. writePlanAxes writes the frame's background first, so it has to come
 * before anything drawn inside the frame; later elements paint over it.
 */
#include "export/PlanPage.h"

#include <cmath>

#include "export/SvgMarkup.h"

namespace morvex {

PageRect frameRect(const PlanView& view) { return {kFrameLeft, kFrameTop, kFrameWidth, view.frameHeight}; }

void writePlanAxes(std::string& svg, const PlanView& view, std::string_view lengthUnit, bool tickMarks) {
    const PageBox frame = view.frame();
    // Where the coordinates and titles stand off the frame; marks 5 long push them out by 2.
    const double labelsBelow = tickMarks ? 18.0 : 16.0;
    const double labelsBeside = tickMarks ? 8.0 : 6.0;
    const double titleBelow = tickMarks ? 34.0 : 32.0;
    svg += frameBackground(frameRect(view));
    const double step = view.gridStep();
    const int decimals = stepDecimals(step);
    std::string lines;
    std::string marks;
    std::string labels;
    // Multiples of the step, not sums, so no error accumulates.
    const auto firstColumn = static_cast<long long>(std::ceil(view.xMin / step));
    for (auto k = firstColumn; static_cast<double>(k) * step <= view.xMax; ++k) {
        // The same value k·step is both placed and printed, so each coordinate label matches its
        // line.
        const double x = view.sx(static_cast<double>(k) * step);
        lines += "<line" + attribute("x1", x) + attribute("y1", frame.top) + attribute("x2", x) +
                 attribute("y2", frame.bottom) + "/>\n";
        if (tickMarks) {
            marks += "<line" + attribute("x1", x) + attribute("y1", frame.bottom) + attribute("x2", x) +
                     attribute("y2", frame.bottom + 5.0) + "/>\n";
        }
        labels += "<text" + attribute("x", x) + attribute("y", frame.bottom + labelsBelow) +
                  attribute("text-anchor", "middle") + ">" + plainNumber(static_cast<double>(k) * step, decimals) +
                  "</text>\n";
    }
    const auto firstRow = static_cast<long long>(std::ceil(view.yMin / step));
    for (auto k = firstRow; static_cast<double>(k) * step <= view.yMax; ++k) {
        const double y = view.sy(static_cast<double>(k) * step);
        lines += "<line" + attribute("x1", frame.left) + attribute("y1", y) + attribute("x2", frame.right) +
                 attribute("y2", y) + "/>\n";
        if (tickMarks) {
            marks += "<line" + attribute("x1", frame.left - 5.0) + attribute("y1", y) + attribute("x2", frame.left) +
                     attribute("y2", y) + "/>\n";
        }
        // The 3.5 lowers the 10-unit text so that its middle, not its baseline, lines up with the
        // row.
        labels += "<text" + attribute("x", frame.left - labelsBeside) + attribute("y", y + 3.5) +
                  attribute("text-anchor", "end") + ">" + plainNumber(static_cast<double>(k) * step, decimals) +
                  "</text>\n";
    }
    // Lines, marks and labels are collected separately and written as three groups, each with one
    // shared stroke or font. The lines go first so the labels paint over them.
    svg += "<g" + attribute("stroke", kGridColour) + attribute("stroke-width", "1") + ">\n" + lines + "</g>\n";
    if (tickMarks) {
        svg += "<g" + attribute("stroke", kFrameColour) + attribute("stroke-width", "1") + ">\n" + marks + "</g>\n";
    }
    svg += "<g" + attribute("font-size", "10") + attribute("fill", kAxisInk) + ">\n" + labels + "</g>\n";
    svg += "<text" + attribute("x", frame.left + 0.5 * kFrameWidth) + attribute("y", frame.bottom + titleBelow) +
           attribute("text-anchor", "middle") + attribute("font-size", "11") + attribute("fill", kAxisInk) + ">x (";
    svg += lengthUnit;
    svg += ")</text>\n";
    const double middle = frame.top + 0.5 * view.frameHeight;
    // The y title is turned a quarter turn anticlockwise about its own anchor (22, middle), so it
    // reads from bottom to top beside the frame.
    svg += "<text" + attribute("x", "22") + attribute("y", middle) + attribute("text-anchor", "middle") +
           attribute("font-size", "11") + attribute("fill", kAxisInk) +
           attribute("transform", "rotate(-90 22 " + plainNumber(middle, 2) + ")") + ">y (";
    svg += lengthUnit;
    svg += ")</text>\n";
}

void writeScaleBar(std::string& svg, const PlanView& view, double top, std::string_view caption) {
    const double length = view.scaleBarLength();
    // part is a quarter of the bar in page units, since scaleBarLength is a plan length that is
    // multiplied by view.scale. For example, a 20-unit bar at scale 4 gives parts 20 wide and 80
    // in all.
    const double part = 0.25 * length * view.scale;
    for (int k = 0; k < 4; ++k) {
        svg += "<rect" + attribute("x", kFrameLeft + part * k) + attribute("y", top) + attribute("width", part) +
               attribute("height", "6") + attribute("fill", k % 2 == 0 ? kInk : kWhite) + attribute("stroke", kInk) +
               attribute("stroke-width", "1") + "/>\n";
    }
    // The decimals suit the middle mark, half the bar, and the 0 and end marks use the same count
    // so all three read alike.
    const int decimals = stepDecimals(0.5 * length);
    for (int k = 0; k <= 2; ++k) {
        svg += "<text" + attribute("x", kFrameLeft + 2.0 * part * k) + attribute("y", top + 20.0) +
               attribute("text-anchor", "middle") + attribute("font-size", "10") + ">" +
               plainNumber(0.5 * length * k, decimals) + "</text>\n";
    }
    svg += "<text" + attribute("x", kFrameLeft + 4.0 * part + 10.0) + attribute("y", top + 7.0) +
           attribute("font-size", "11") + ">";
    svg += caption;
    svg += "</text>\n";
}

std::optional<std::string> pagePoints(const PlanView& view, std::span<const PlanXY> corners) {
    std::string points;
    for (const PlanXY& corner : corners) {
        // A single non-finite corner drops the whole polygon, rather than drawing it with a vertex
        // that has no place.
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) return std::nullopt;
        if (!points.empty()) points += ' ';
        // Each pair is written to two decimals, with a comma inside the pair and a space between
        // pairs, as SVG's points attribute reads them.
        points += plainNumber(view.sx(corner.x), 2) + "," + plainNumber(view.sy(corner.y), 2);
    }
    return points;
}

}  // namespace morvex
