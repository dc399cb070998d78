/*
 * Draws settlement against log time as one SVG string. timeCurveSvg builds a TimeDrawing, whose
 * constructor gathers everything drawn: the load stages and their load names, the points picked by
 * timeCurvePoints, the decade range over output and stage times from decadeRange, and a settlement
 * scale rounded to a tidy step. svg() then appends the header, axes, stage bands and curves inside
 * the frame's clip group, the stage tags above the frame, the border and the legend, in that
 * order, so later layers paint over earlier ones. The px and py mappings depend on decades_ and
 * settlementMax_ being set before any writing starts.
 */
#include "export/TimeCurveSvg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "export/LoadStages.h"
#include "export/PlanView.h"
#include "export/SvgMarkup.h"
#include "export/SvgPage.h"
#include "export/UnitNames.h"

namespace morvex {

namespace {

// The page, in SVG user units (CSS pixels at 100 %): the title across the top, the plot's
// frame on the left, the legend on its right; the same places as the plan view's.
constexpr double kPlotLeft = 96.0;
// The 16 units between kFrameTop and the plot leave room for the stage tags, which writeStageTags
// places at kPlotTop - 5.
constexpr double kPlotTop = kFrameTop + 16.0;  // the load stages' tags above the frame
constexpr double kPlotWidth = 600.0;
constexpr double kPlotHeight = 400.0;
constexpr double kPlotRight = kPlotLeft + kPlotWidth;
constexpr double kPlotBottom = kPlotTop + kPlotHeight;
constexpr PageRect kPlotRect{kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight};
// These three heights are shared by writeLegend's steps and legendHeight's estimate, so the page
// height tracks the legend.
constexpr double kCurveEntryHeight = 36.0;
constexpr double kMarkEntryHeight = 22.0;
constexpr double kStageEntryHeight = 32.0;
// Beyond this many stages the legend names the first ones and counts the rest.
constexpr std::size_t kMaxListedStages = 6;
// Beyond this many output times the curves are drawn without a dot at each.
constexpr std::size_t kMaxDottedTimes = 30;

constexpr std::string_view kStageFill = "#f3d9ae";    // the plan's loaded areas
constexpr std::string_view kStageStroke = "#9c5a1a";
// This colour goes to the last curve drawn, which has the greatest settlement at the last time.
constexpr std::string_view kLargestColour = "#c0392b";  // the plan's largest settlement
// The other curves, in an order whose neighbours differ most.
constexpr std::array<std::string_view, kMaxTimeCurves - 1> kCurveColours = {
    "#1f77b4", "#2ca02c", "#9467bd", "#ff7f0e", "#17becf", "#8c564b", "#e377c2"};

// A time in days to three significant digits (at most four decimals): "0.25", "12.3", "1450".
std::string daysText(double days) {
    // A non-finite time, such as one never reached, prints as "never" instead of going through
    // log10.
    if (!std::isfinite(days)) return "never";
    if (days <= 0.0) return "0";
    // Aims at three significant digits. For 12.3, floor(log10) is 1, giving 1 decimal. For 1450,
    // it is 3, giving -1, clamped to 0. For 0.00012, it is -4, giving 6, clamped to 4.
    const int decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(days))), 0, 4);
    return plainNumber(days, decimals);
}

// 10^k as the axis labels it: plain from 0.001 to 100000, else with a superscript exponent.
std::string decadeLabel(int k) {
    // Decimals follow the exponent below zero: k = -2 gives 0.01 with 2 decimals, and k = 3 gives
    // 1000 with none.
    if (k >= -3 && k <= 5) return plainNumber(std::pow(10.0, k), std::max(0, -k));
    return "10<tspan" + attribute("baseline-shift", "super") + attribute("font-size", "8") + ">" + std::to_string(k) +
           "</tspan>";
}

// The smallest step of 1, 2 or 5 times a power of ten that divides 0..high into at most 8.
double settlementStep(double high) {
    // A zero, negative, NaN or infinite maximum falls back to a step of 1.
    if (!(high > 0.0) || !std::isfinite(high)) return 1.0;
    // Starting at the power of ten of high/8 keeps the first candidates at or below the needed
    // step. For high = 37, the power is 1; 1 gives 37 rows and 2 gives 19, both over 8, while 5
    // gives ceil(7.4) = 8, so the step is 5.
    double power = std::pow(10.0, std::floor(std::log10(high / 8.0)));
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            // The 1e-9 keeps an exact multiple from rounding up: 40/5 is 8, not 9.
            if (std::ceil(high / (factor * power) - 1e-9) <= 8.0) return factor * power;
        }
        // When no factor fits within 8, the next decade is tried. For high = 79.2, the power
        // starts at 1, and 5 still needs 16 rows, so 10 is returned.
        power *= 10.0;
    }
}

// Draws a square of side 2*half centred on (x, y), using relative moves from its top-left corner.
std::string squarePath(double x, double y, double half) {
    return "M" + plainNumber(x - half, 2) + " " + plainNumber(y - half, 2) + " h" + plainNumber(2.0 * half, 2) + " v" +
           plainNumber(2.0 * half, 2) + " h" + plainNumber(-2.0 * half, 2) + " Z";
}

class TimeDrawing {
public:
    // haveTimes_ also requires pointCount() to equal points.size(), so the indices in curves_ can
    // later read points[p].number.
    TimeDrawing(const Problem& problem, const Results& results)
        : problem_(problem),
          results_(results),
          units_(unitNames(problem.unitSystem)),
          settlementUnit_(units_.settlement),
          settlementDecimals_(problem.unitSystem == kUnitSystemSI ? 1 : 2),
          haveTimes_(results.completed() && results.hasTimes() && results.pointCount() == results.points.size()),
          stages_(loadStages(problem)) {
        // stageNames_ runs parallel to stages_; writeLegend reads both with the same index.
        for (const LoadStage& stage : stages_) stageNames_.push_back(stageLoadNames(problem, stage));
        // Without times, curves_ stays empty, so the largest-settlement loop and the curve drawing
        // do nothing.
        if (haveTimes_) curves_ = timeCurvePoints(results_);
        std::vector<double> times;
        if (haveTimes_) {
            for (const float t : results_.times) times.push_back(static_cast<double>(t));
        }
        // Stage starts and ends join the output times, so the time axis also spans the stages.
        // Times of 0 or less are dropped by decadeRange.
        for (const LoadStage& stage : stages_) {
            times.push_back(static_cast<double>(stage.start));
            times.push_back(static_cast<double>(stage.end));
        }
        decades_ = decadeRange(times);
        double largest = 0.0;
        for (const std::size_t p : curves_) {
            for (std::size_t i = 0; i < results_.times.size(); ++i) {
                const auto value = static_cast<double>(results_.settlementAt(p)[i]);
                // Only values at positive times count, as only those are plotted, so the scale
                // fits the drawn curves.
                if (results_.times[i] > 0.0f && std::isfinite(value)) largest = std::max(largest, value);
            }
        }
        step_ = settlementStep(largest);
        // The maximum is rounded up to a whole step: largest 37 with step 5 gives 40. With no
        // positive settlement, it is one step, so py never divides by zero.
        settlementMax_ = largest > 0.0 ? std::ceil(largest / step_ - 1e-9) * step_ : step_;
    }

    std::string svg() const {
        std::string svg;
        writeHeader(svg);
        writeAxes(svg);
        // The group's clip-path names the id given to clipPath in writeHeader; stage bands and
        // curve parts outside the frame are cut off.
        svg += "<g" + attribute("clip-path", "url(#timeFrame)") + ">\n";
        writeStages(svg);
        writeCurves(svg);
        svg += "</g>\n";
        // The tags are written after the clip group closes, because they sit above the frame and
        // would otherwise be clipped away.
        writeStageTags(svg);
        svg += frameBorder(kPlotRect);
        writeLegend(svg);
        svg += "</svg>\n";
        return svg;
    }

private:
    double px(double days) const {
        // The position is the fraction of the decade span. With decades 0..3, 10 days gives 1/3,
        // and x = 96 + 200 = 296. Callers pass only positive days, and decadeRange guarantees last
        // > first.
        const double position = (std::log10(days) - decades_.first) / (decades_.last - decades_.first);
        // Clamping pins times outside the decade range to the frame's edges.
        return kPlotLeft + std::clamp(position, 0.0, 1.0) * kPlotWidth;
    }
    // Settlement 0 sits at the top and grows downward: with settlementMax_ 40, a settlement of 10
    // lies 100 units below kPlotTop.
    double py(double settlement) const { return kPlotTop + settlement / settlementMax_ * kPlotHeight; }

    // Colour of the i-th curve drawn: the largest settlement's in the plan's red.
    std::string_view colour(std::size_t i) const {
        // curves_ ascends by final settlement, so the last index is the greatest. The other seven
        // colours cover the remaining curves of the default maximum of eight without repeating.
        if (i + 1 == curves_.size()) return kLargestColour;
        return kCurveColours[i % kCurveColours.size()];
    }

    // The settlement of point p at `days`, linear in log time between the output times that
    // hold it; nullopt outside them.
    std::optional<double> settlementAt(std::size_t p, double days) const {
        const std::vector<float>& times = results_.times;
        const std::span<const float> values = results_.settlementAt(p);
        // Zero, negative and non-finite days have no place on the log axis.
        if (!(days > 0.0) || !std::isfinite(days)) return std::nullopt;
        for (std::size_t i = 0; i < times.size(); ++i) {
            const auto t1 = static_cast<double>(times[i]);
            // An exact match returns the stored value, even at the first time.
            if (t1 == days) return static_cast<double>(values[i]);
            // The walk skips to the first time at or after days; index 0 is never an interval's
            // end.
            if (i == 0 || t1 < days) continue;
            const auto t0 = static_cast<double>(times[i - 1]);
            // A day before the first output time, or a previous time of 0, gives no interpolation,
            // since log10 needs positive times.
            if (!(t0 > 0.0) || t0 > days) return std::nullopt;
            // The interpolation is linear in log time: between 10 and 100, a day of 31.6 gives a
            // share of about 0.5.
            const double share = std::log10(days / t0) / std::log10(t1 / t0);
            const auto v0 = static_cast<double>(values[i - 1]);
            const double value = v0 + share * (static_cast<double>(values[i]) - v0);
            if (!std::isfinite(value)) return std::nullopt;
            return value;
        }
        // A day past the last output time is reached only here.
        return std::nullopt;
    }

    double legendHeight() const {
        // This follows writeLegend's steps as an estimate: the Points heading and caption, then
        // one entry per curve, then the Marks heading and two entries.
        double height = 34.0 + kCurveEntryHeight * static_cast<double>(curves_.size());
        height += 30.0 + 2.0 * kMarkEntryHeight;
        if (!stages_.empty()) {
            const std::size_t listed = std::min(stages_.size(), kMaxListedStages);
            // The stage list adds its heading and up to six entries, plus a line for the "later
            // stages" count when some are left out.
            height += 30.0 + kStageEntryHeight * static_cast<double>(listed) + (stages_.size() > listed ? 16.0 : 0.0);
        }
        // The last 70 units leave room for up to four notes at 14 units each.
        return height + 70.0;
    }

    void writeHeader(std::string& svg) const {
        // The page is as tall as the taller of two parts: the plot with its axis title underneath,
        // or the legend.
        const double height = std::max(kPlotBottom + 64.0, kPlotTop + legendHeight());
        const std::string title0 = xmlText(trimmedText(problem_.title[0]));
        const std::string title1 = xmlText(trimmedText(problem_.title[1]));
        // This string fills the heading's muted `what` line, while the same words serve as the
        // document title when the problem's title is empty. For example, 8 curves of 12 points
        // read "Settlement against time: 8 of 12 points".
        std::string subtitle = "Settlement against time";
        if (haveTimes_) {
            const std::size_t points = results_.pointCount();
            subtitle += curves_.size() == points
                            ? ": " + std::to_string(points) + (points == 1 ? " point" : " points")
                            : ": " + std::to_string(curves_.size()) + " of " + std::to_string(points) + " points";
        }
        svg += pageOpening(height, kPlotLeft, {title0, title1, "Settlement against time", subtitle},
                           clipPath("timeFrame", kPlotRect));
    }

    // Decades across, with lines at each and ticks between; settlement down the page from 0.
    void writeAxes(std::string& svg) const {
        const int span = decades_.last - decades_.first;
        // A span over ten decades labels every other one so the labels do not crowd.
        const int labelEvery = span > 10 ? 2 : 1;
        std::string lines;
        std::string marks;
        std::string labels;
        for (int k = decades_.first; k <= decades_.last; ++k) {
            const double x = px(std::pow(10.0, k));
            lines += "<line" + attribute("x1", x) + attribute("y1", kPlotTop) + attribute("x2", x) +
                     attribute("y2", kPlotBottom) + "/>\n";
            marks += "<line" + attribute("x1", x) + attribute("y1", kPlotBottom) + attribute("x2", x) +
                     attribute("y2", kPlotBottom + 6.0) + "/>\n";
            if ((k - decades_.first) % labelEvery == 0) {
                labels += "<text" + attribute("x", x) + attribute("y", kPlotBottom + 19.0) +
                          attribute("text-anchor", "middle") + ">" + decadeLabel(k) + "</text>\n";
            }
            // Minor ticks at 2 to 9 times each decade are drawn only up to eight decades, and
            // never past the last.
            if (k == decades_.last || span > 8) continue;
            for (int m = 2; m <= 9; ++m) {
                const double minor = px(m * std::pow(10.0, k));
                marks += "<line" + attribute("x1", minor) + attribute("y1", kPlotBottom) + attribute("x2", minor) +
                         attribute("y2", kPlotBottom + 3.0) + "/>\n";
            }
        }
        const int decimals = stepDecimals(step_);
        // The number of steps down the axis, rounded: 40 with step 5 gives 8 rows and 9 labels,
        // from 0 to 40.
        const auto rows = static_cast<int>(std::lround(settlementMax_ / step_));
        for (int k = 0; k <= rows; ++k) {
            const double value = k * step_;
            const double y = py(value);
            // Grid lines at 0 and at the maximum are left out, because the frame's top and bottom
            // edges fall there.
            if (k > 0 && k < rows) {
                lines += "<line" + attribute("x1", kPlotLeft) + attribute("y1", y) + attribute("x2", kPlotRight) +
                         attribute("y2", y) + "/>\n";
            }
            marks += "<line" + attribute("x1", kPlotLeft - 5.0) + attribute("y1", y) + attribute("x2", kPlotLeft) +
                     attribute("y2", y) + "/>\n";
            // The 3.5-unit drop centres the 10-unit label on its tick.
            labels += "<text" + attribute("x", kPlotLeft - 8.0) + attribute("y", y + 3.5) +
                      attribute("text-anchor", "end") + ">" + plainNumber(value, decimals) + "</text>\n";
        }
        svg += frameBackground(kPlotRect);
        svg += "<g" + attribute("stroke", kGridColour) + attribute("stroke-width", "1") + ">\n" + lines + "</g>\n";
        svg += "<g" + attribute("stroke", kFrameColour) + attribute("stroke-width", "1") + ">\n" + marks + "</g>\n";
        svg += "<g" + attribute("font-size", "10") + attribute("fill", kAxisInk) + ">\n" + labels + "</g>\n";
        svg += "<text" + attribute("x", kPlotLeft + 0.5 * kPlotWidth) + attribute("y", kPlotBottom + 40.0) +
               attribute("text-anchor", "middle") + attribute("font-size", "11") + attribute("fill", kAxisInk) +
               ">Time (days, log scale)</text>\n";
        const double middle = kPlotTop + 0.5 * kPlotHeight;
        // Rotating about its own anchor turns the title to read upward at x = 40, mid-height of
        // the plot.
        svg += "<text" + attribute("x", "40") + attribute("y", middle) + attribute("text-anchor", "middle") +
               attribute("font-size", "11") + attribute("fill", kAxisInk) +
               attribute("transform", "rotate(-90 40 " + plainNumber(middle, 2) + ")") + ">Settlement (" +
               settlementUnit_ + ")</text>\n";
    }

    // Where stage s starts and ends across the page: the left edge for a time before the axis.
    double stageX(float days) const { return days > 0.0f ? px(static_cast<double>(days)) : kPlotLeft; }

    // Each stage from its start (a dashed line) to its end (a band, when its loads are ramped).
    void writeStages(std::string& svg) const {
        for (const LoadStage& stage : stages_) {
            const double start = stageX(stage.start);
            const double end = stageX(stage.end);
            // A stage whose end does not lie right of its start, as when both fall at the same
            // place, gets only its dashed line.
            if (end > start) {
                svg += "<rect" + attribute("class", "stage") + attribute("x", start) + attribute("y", kPlotTop) +
                       attribute("width", end - start) + attribute("height", kPlotHeight) +
                       attribute("fill", kStageFill) + attribute("fill-opacity", "0.5") + "/>\n";
            }
            svg += "<line" + attribute("class", "stage-start") + attribute("x1", start) + attribute("y1", kPlotTop) +
                   attribute("x2", start) + attribute("y2", kPlotBottom) + attribute("stroke", kStageStroke) +
                   attribute("stroke-width", "1.2") + attribute("stroke-dasharray", "5 3") + "/>\n";
        }
    }

    // S1, S2... over each stage's start, above the frame, where no curve runs; a tag that
    // would sit on the one before moves right of it.
    void writeStageTags(std::string& svg) const {
        // Starting at minus infinity lets the first tag sit right over its stage.
        double lastTag = -std::numeric_limits<double>::infinity();
        for (std::size_t s = 0; s < stages_.size(); ++s) {
            std::string tag = "S";  // appended: GCC 12 warns falsely (-Wrestrict) of "S" + ... here
            tag += std::to_string(s + 1);
            // Each tag keeps at least 6 units per character plus 6 from the one before. Two stages
            // both starting at x = 200 put S1 at 200 and S2 at 218.
            const double x = std::max(stageX(stages_[s].start), lastTag + 6.0 * static_cast<double>(tag.size()) + 6.0);
            lastTag = x;
            svg += "<text" + attribute("class", "stage-tag") + attribute("x", x) + attribute("y", kPlotTop - 5.0) +
                   attribute("text-anchor", "middle") + attribute("font-size", "10") + attribute("font-weight", "bold") +
                   attribute("fill", kStageStroke) + ">" + tag + "</text>\n";
        }
    }

    void writeCurves(std::string& svg) const {
        if (curves_.empty()) {
            // The checks run in order: nothing computed, then no usable times, and otherwise no
            // point with a finite settlement at the last time.
            const std::string_view note = !results_.completed() ? "Nothing was computed."
                                          : !haveTimes_         ? "The problem has no time analysis."
                                                                : "No settlement after time 0 to draw.";
            svg += "<text" + attribute("x", kPlotLeft + 0.5 * kPlotWidth) + attribute("y", kPlotTop + 0.5 * kPlotHeight) +
                   attribute("text-anchor", "middle") + attribute("font-size", "13") + attribute("fill", kMutedInk) +
                   ">" + std::string(note) + "</text>\n";
            return;
        }
        const std::vector<float>& times = results_.times;
        // Output times beyond the threshold leave the dots out, even for times that get skipped.
        const bool dotted = times.size() <= kMaxDottedTimes;
        for (std::size_t c = 0; c < curves_.size(); ++c) {
            const std::size_t p = curves_[c];
            const std::span<const float> values = results_.settlementAt(p);
            std::string path;
            std::string dots;
            bool open = false;
            for (std::size_t i = 0; i < times.size(); ++i) {
                // A time of 0 or less, or a non-finite time or value, ends the current subpath;
                // the next valid value starts a new one.
                if (!(times[i] > 0.0f) || !std::isfinite(times[i]) || !std::isfinite(values[i])) {
                    open = false;  // the line breaks where a value is missing
                    continue;
                }
                const double x = px(static_cast<double>(times[i]));
                const double y = py(static_cast<double>(values[i]));
                // The first point opens with "M", a point after a break with " M", and the rest
                // continue with " L".
                path += (open ? " L" : (path.empty() ? "M" : " M")) + plainNumber(x, 2) + " " + plainNumber(y, 2);
                open = true;
                if (dotted) dots += "<circle" + attribute("cx", x) + attribute("cy", y) + attribute("r", "1.8") + "/>";
            }
            // The group carries the curve colour as both stroke and fill, so the dots and marks
            // inherit it; the path itself turns fill off.
            svg += "<g" + attribute("class", "curve") + attribute("data-point", std::to_string(results_.points[p].number)) +
                   attribute("stroke", colour(c)) + attribute("fill", colour(c)) + ">\n";
            svg += "<path" + attribute("d", path) + attribute("fill", "none") + attribute("stroke-width", "1.8") +
                   attribute("stroke-linejoin", "round") + attribute("stroke-linecap", "round") + "/>\n";
            if (!dots.empty()) svg += dots + "\n";
            const auto t50 = static_cast<double>(results_.time50(p));
            const auto t90 = static_cast<double>(results_.time90(p));
            // A t50 that is non-finite, or outside the output times, gets no mark. The circle is
            // white inside with the curve-coloured outline.
            if (const std::optional<double> at = settlementAt(p, t50)) {
                svg += "<circle" + attribute("class", "t50") + attribute("cx", px(t50)) +
                       attribute("cy", py(*at)) + attribute("r", "4.5") + attribute("fill", kWhite) +
                       attribute("stroke-width", "1.8") + "/>\n";
            }
            // The t90 square is filled with the group's curve colour and outlined in white, so it
            // stands apart from the t50 circle.
            if (const std::optional<double> at = settlementAt(p, t90)) {
                svg += "<path" + attribute("class", "t90") + attribute("d", squarePath(px(t90), py(*at), 4.0)) + attribute("stroke", kWhite) +
                       attribute("stroke-width", "1") + "/>\n";
            }
            svg += "</g>\n";
        }
    }

    // Writes a bold line at y and returns the baseline 24 units lower for what follows.
    double heading(std::string& svg, double y, std::string_view text) const {
        svg += "<text" + attribute("x", kPanelLeft) + attribute("y", y) + attribute("font-size", "13") +
               attribute("font-weight", "bold") + ">" + std::string(text) + "</text>\n";
        return y + 24.0;
    }

    // Both lines sit 38 units right of the panel's edge, clear of the 28-unit swatches. The detail
    // line goes 13 units below, and only when it is not empty.
    void entryText(std::string& svg, double y, const std::string& title, const std::string& detail) const {
        svg += "<text" + attribute("x", kPanelLeft + 38.0) + attribute("y", y - 1.0) + attribute("font-size", "11") +
               ">" + title + "</text>\n";
        if (detail.empty()) return;
        svg += "<text" + attribute("x", kPanelLeft + 38.0) + attribute("y", y + 13.0) + attribute("font-size", "10") +
               attribute("fill", kMutedInk) + ">" + detail + "</text>\n";
    }

    static std::string markText(std::string_view name, float days) {
        // A non-finite time reads "not reached"; otherwise it reads, for example, "t50 12.3 d".
        return std::string(name) + (std::isfinite(days) ? " " + daysText(static_cast<double>(days)) + " d" : " not reached");
    }

    std::string stageTimes(const LoadStage& stage) const {
        const auto start = static_cast<double>(stage.start);
        // A ramped stage reads "days 0 to 30", and one applied at once reads "day 5".
        if (stage.end > stage.start) return "days " + daysText(start) + " to " + daysText(static_cast<double>(stage.end));
        return "day " + daysText(start);
    }

    // The loads of a stage, as many as fit in the panel, then how many more.
    static std::string stageLoads(const std::vector<std::string>& loads) {
        std::string text;
        for (std::size_t i = 0; i < loads.size(); ++i) {
            const std::string next = (i == 0 ? "" : ", ") + loads[i];
            // Names are added while the raw text stays within 30 characters, and the rest are
            // counted: "A, B and 3 more". A first name over 30 characters leaves only the count.
            if (text.size() + next.size() > 30) {
                text += " and " + std::to_string(loads.size() - i) + " more";
                break;
            }
            text += next;
        }
        // Escaping comes last, so the 30-character limit counts unescaped characters.
        return xmlText(text);
    }

    void writeLegend(std::string& svg) const {
        double y = heading(svg, kPlotTop + 6.0, "Points");
        if (!curves_.empty()) {
            // This caption is written only with curves, which need times, so results_.times has a
            // last element here.
            svg += "<text" + attribute("x", kPanelLeft) + attribute("y", y - 6.0) + attribute("font-size", "10") +
                   attribute("fill", kMutedInk) + ">settlement at the last time, day " +
                   daysText(static_cast<double>(results_.times.back())) + "</text>\n";
            y += 10.0;
        }
        for (std::size_t c = 0; c < curves_.size(); ++c) {
            const std::size_t p = curves_[c];
            const double entry = y + 6.0;
            svg += "<line" + attribute("x1", kPanelLeft) + attribute("y1", entry) + attribute("x2", kPanelLeft + 28.0) +
                   attribute("y2", entry) + attribute("stroke", colour(c)) + attribute("stroke-width", "2.4") + "/>\n";
            // timeCurvePoints keeps only points whose last value is finite, so this figure always
            // prints as a number.
            const auto last = static_cast<double>(results_.settlementAt(p).back());
            entryText(svg, entry,
                      "P" + std::to_string(results_.points[p].number) + ": " + fixedNumber(last, settlementDecimals_) +
                          " " + settlementUnit_,
                      markText("t50", results_.time50(p)) + ", " + markText("t90", results_.time90(p)));
            y += kCurveEntryHeight;
        }
        // The mark swatches repeat the curve marks in plain ink, since each curve draws them in
        // its own colour.
        y = heading(svg, y + 6.0, "Marks");
        svg += "<circle" + attribute("cx", kPanelLeft + 14.0) + attribute("cy", y) + attribute("r", "4.5") +
               attribute("fill", kWhite) + attribute("stroke", kInk) + attribute("stroke-width", "1.8") + "/>\n";
        entryText(svg, y + 4.0, "50 % of primary consolidation (t50)", "");
        y += kMarkEntryHeight;
        svg += "<path" + attribute("d", squarePath(kPanelLeft + 14.0, y, 4.0)) + attribute("fill", kInk) + "/>\n";
        entryText(svg, y + 4.0, "90 % of primary consolidation (t90)", "");
        y += kMarkEntryHeight;
        if (!stages_.empty()) {
            y = heading(svg, y + 8.0, "Load stages");
            // At most kMaxListedStages entries are listed; the rest are summed up by the count
            // line below.
            const std::size_t listed = std::min(stages_.size(), kMaxListedStages);
            for (std::size_t s = 0; s < listed; ++s) {
                const double entry = y + 6.0;
                svg += "<rect" + attribute("x", kPanelLeft) + attribute("y", entry - 8.0) + attribute("width", "28") +
                       attribute("height", "16") + attribute("fill", kStageFill) + attribute("stroke", kStageStroke) +
                       attribute("stroke-width", "1") + attribute("stroke-dasharray", "5 3") + "/>\n";
                entryText(svg, entry, "S" + std::to_string(s + 1) + ": " + stageTimes(stages_[s]), stageLoads(stageNames_[s]));
                y += kStageEntryHeight;
            }
            if (stages_.size() > listed) {
                svg += "<text" + attribute("x", kPanelLeft) + attribute("y", y + 4.0) + attribute("font-size", "10") +
                       attribute("fill", kMutedInk) + ">and " + std::to_string(stages_.size() - listed) +
                       " later stages</text>\n";
                y += 16.0;
            }
        }
        std::vector<std::string> notes = {"Settlement (" + settlementUnit_ + ") grows downwards."};
        // These notes explain the pick, but only when fewer curves are drawn than there are
        // points.
        if (haveTimes_ && curves_.size() < results_.pointCount()) {
            notes.push_back(std::to_string(curves_.size()) + " of " + std::to_string(results_.pointCount()) +
                            " points: the least and greatest");
            notes.push_back("settlement at the last time, and");
            notes.push_back("points evenly spread between.");
        }
        for (const std::string& note : notes) {
            y += 14.0;
            svg += "<text" + attribute("x", kPanelLeft) + attribute("y", y) + attribute("font-size", "10") +
                   attribute("fill", kMutedInk) + ">" + note + "</text>\n";
        }
    }

    const Problem& problem_;
    const Results& results_;
    const UnitNames& units_;
    const std::string settlementUnit_;
    const int settlementDecimals_;
    const bool haveTimes_;
    const std::vector<LoadStage> stages_;
    std::vector<std::vector<std::string>> stageNames_;  // each stage's loads, by name
    std::vector<std::size_t> curves_;
    DecadeRange decades_;
    double step_ = 1.0;
    double settlementMax_ = 1.0;
};

}  // namespace

// Points with a non-finite settlement at the last time are left out. The rest are ordered
// ascending by that settlement, and stable_sort keeps input order for ties.
std::vector<std::size_t> timeCurvePoints(const Results& results, std::size_t maxCurves) {
    std::vector<std::size_t> ranked;
    if (!results.hasTimes()) return ranked;
    for (std::size_t p = 0; p < results.pointCount(); ++p) {
        if (std::isfinite(results.settlementAt(p).back())) ranked.push_back(p);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) {
        return results.settlementAt(a).back() < results.settlementAt(b).back();
    });
    // The floor of 2 keeps count - 1 above zero in the spacing below.
    const std::size_t count = std::max<std::size_t>(maxCurves, 2);
    if (ranked.size() <= count) return ranked;
    // Ranks 0 and n-1 and the evenly spaced ranks between; more than `count` points make
    // the spacing above 1, so no rank is taken twice.
    std::vector<std::size_t> chosen;
    // With 20 ranked points and count 8, the spacing is 19/7, about 2.714, and the ranks taken are
    // 0, 3, 5, 8, 11, 14, 16 and 19.
    const double spacing = static_cast<double>(ranked.size() - 1) / static_cast<double>(count - 1);
    for (std::size_t j = 0; j < count; ++j) {
        chosen.push_back(ranked[static_cast<std::size_t>(std::lround(spacing * static_cast<double>(j)))]);
    }
    return chosen;
}

DecadeRange decadeRange(const std::vector<double>& times) {
    double low = std::numeric_limits<double>::infinity();
    double high = 0.0;
    for (const double t : times) {
        // Zero, negative, NaN and infinite times are skipped; when none remain, the default range
        // 0..1 is returned.
        if (!(t > 0.0) || !std::isfinite(t)) continue;
        low = std::min(low, t);
        high = std::max(high, t);
    }
    if (!(high > 0.0)) return {};
    DecadeRange range;
    // A time at a decade (log10 a hair off its integer) opens or closes the range there.
    range.first = static_cast<int>(std::floor(std::log10(low) + 1e-9));
    range.last = static_cast<int>(std::ceil(std::log10(high) - 1e-9));
    // A single time, such as 100, gives first and last both 2; widening to 2..3 keeps the span
    // positive for px.
    if (range.last <= range.first) range.last = range.first + 1;
    return range;
}

std::string timeCurveSvg(const Problem& problem, const Results& results) {
    // The drawing is a temporary object; it holds only references to problem and results while
    // svg() builds the string.
    return TimeDrawing(problem, results).svg();
}

}  // namespace morvex
