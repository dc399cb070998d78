/*
 * Draws the angular distortion between neighbouring points as a one-page SVG plan. Each neighbour
 * pair becomes a coloured segment over the loads, together with points, section tags, rigid-tilt
 * arrows, the largest distortion circled and a legend. distortionSvg builds one DistortionDrawing
 * and calls render. The constructor fixes the view from the plan's extent, then scans every pair
 * for the largest distortion, the ramp's top, the stroke width and the count per limit band, which
 * render and the legend read. Marks that carry text queue it in wanted_ and reserve their area in
 * taken_; writeLabels, called after them, places all the text.
 */
#include "export/DistortionSvg.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "export/DifferentialNames.h"
#include "export/JoinedText.h"
#include "export/PlanGeometry.h"
#include "export/PlanPage.h"
#include "export/PlanView.h"
#include "export/RatioText.h"
#include "export/SvgMarkup.h"
#include "export/UnitNames.h"

namespace morvex {

namespace {

constexpr double kLegendTop = kFrameTop + 8.0;
constexpr std::string_view kAreaFill = "#f4ead8";
constexpr std::string_view kAreaStroke = "#b08a5a";
constexpr std::string_view kTiltColour = "#6a3d9a";
constexpr std::string_view kOutline = "#5c3d14";
// The segments within every limit: a ramp of blues from light (no distortion) to dark (the
// lowest limit, or the largest distortion when there is no limit).
constexpr double kRampLight[] = {198.0, 219.0, 239.0};
constexpr double kRampDark[] = {8.0, 48.0, 107.0};
// Beyond the first, second, third ... limit: warmer and darker, the last repeated.
constexpr std::string_view kBeyondColours[] = {"#f39c12", "#d7301f", "#7f0000"};
constexpr double kPi = 3.14159265358979323846;

// Each channel is rounded, clamped to 0..255 and written as two lowercase hex digits, so 200 gives
// "c8" and 255 gives "ff".
std::string hexColour(const double rgb[3]) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string colour = "#";
    for (int c = 0; c < 3; ++c) {
        const int value = std::clamp(static_cast<int>(std::lround(rgb[c])), 0, 255);
        colour += kDigits[value / 16];
        colour += kDigits[value % 16];
    }
    return colour;
}

// The fraction is clamped to 0..1, and a non-finite one counts as 0 (lightest). Each channel moves
// linearly from light to dark, so 0.5 gives each channel's midpoint, for example (198 + 8) / 2 =
// 103.
std::string rampColour(double fraction) {
    const double t = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    double rgb[3];
    for (int c = 0; c < 3; ++c) rgb[c] = kRampLight[c] + (kRampDark[c] - kRampLight[c]) * t;
    return hexColour(rgb);
}

std::string_view beyondColour(std::size_t exceeded) {
    // exceeded is 1-based: 1 gives the first colour, and 3 or more give the last. Callers pass
    // only exceeded >= 1, as the index subtracts one.
    return kBeyondColours[std::min(exceeded, std::size(kBeyondColours)) - 1];
}

// Singular only for exactly one: 0 gives "0 pairs".
std::string pairsText(std::size_t count) { return joined({std::to_string(count), count == 1 ? " pair" : " pairs"}); }

class DistortionDrawing {
public:
    // view_ is initialised from extent(), which reads problem_ and differential_. It works because
    // those two members are declared before view_; reordering the fields would read them unset.
    DistortionDrawing(const Problem& problem, const DifferentialSettlement& differential)
        : problem_(problem), differential_(differential), view_(planView(extent())),
          lengthUnit_(unitNames(problem.unitSystem).length) {
        const std::span<const double> limits = differential_.options.limits;
        for (const NeighbourDistortion& pair : allPairs()) {
            // Non-finite distortions are skipped so largest_ stays finite. It starts at 0, so with
            // no pairs it stays 0.
            if (std::isfinite(pair.distortion)) largest_ = std::max(largest_, static_cast<double>(pair.distortion));
        }
        // The ramp ends at the first limit given. Without limits it ends at the largest
        // distortion, so the whole ramp is used.
        rampTop_ = limits.empty() ? largest_ : limits.front();
        // Strokes in proportion to the spacing of the neighbours on the page (the shortest pair),
        // so that a fine grid's segments do not run into each other.
        double spacing = 0.0;
        for (const NeighbourDistortion& pair : allPairs()) {
            // The pair's length on the page. Zero or negative lengths are skipped, leaving spacing
            // at 0 when no pair has a positive one.
            const double page = static_cast<double>(pair.length) * view_.scale;
            if (page > 0.0 && (spacing == 0.0 || page < spacing)) spacing = page;
        }
        // Fourteen percent of the shortest page spacing, kept within 1..3.2. A spacing of 10 gives
        // 1.4, 30 gives 3.2 after clamping, and no spacing gives 3.2.
        strokeWidth_ = spacing > 0.0 ? std::clamp(0.14 * spacing, 1.0, 3.2) : 3.2;
        // One counter per limit; a pair beyond n limits counts in slot n-1, the band the legend
        // reports for limit n.
        beyondCounts_.assign(limits.size(), 0);
        for (const NeighbourDistortion& pair : allPairs()) {
            const std::size_t exceeded = limitsExceeded(pair.distortion, limits);
            if (exceeded > 0) ++beyondCounts_[exceeded - 1];
        }
    }

    // Later SVG elements paint over earlier ones, so the order matters. Filled loads come first,
    // then segments, outlines drawn again, points, tags, tilt arrows and the circled largest, with
    // labels last. writeSectionTags, writeTilts and writeLargest queue labels into wanted_ and
    // taken_, so render is meant to be called once.
    std::string render() {
        std::string svg;
        writeHeader(svg);
        writePlanAxes(svg, view_, lengthUnit_, false);
        // Everything in the plan is clipped to the frame rectangle that writeHeader defines as
        // "planFrame".
        svg += "<g" + attribute("clip-path", "url(#planFrame)") + ">\n";
        writeLoads(svg, attribute("fill", kAreaFill) + attribute("stroke", kAreaStroke) + attribute("stroke-width", "1.2"),
                   attribute("fill", "#eeeeee") + attribute("stroke", "#555555") + attribute("stroke-width", "1.2") +
                       attribute("stroke-dasharray", "4 2"));
        writePairs(svg, problem_.points, differential_.pairs);
        for (const SectionProfile& section : differential_.sections) writePairs(svg, section.points, section.pairs);
        // The loads' outlines again over the segments, unfilled, so that a dense grid does not hide
        // them.
        const std::string outline = attribute("fill", "none") + attribute("stroke", kOutline) +
                                    attribute("stroke-width", "1.6") + attribute("stroke-dasharray", "6 3");
        writeLoads(svg, outline, outline);
        writePoints(svg);
        writeSectionTags(svg);
        writeTilts(svg);
        writeLargest(svg);
        writeLabels(svg);
        svg += "</g>\n";
        svg += frameBorder(frameRect(view_));
        // The scale bar sits 50 units below the frame, outside the clip group.
        writeScaleBar(svg, view_, view_.frame().bottom + 50.0, joined({lengthUnit_, "  (north up)"}));
        writeLegend(svg);
        svg += "</svg>\n";
        return svg;
    }

private:
    // Every pair drawn, grid and sections, for the scale of colours and the counts.
    std::vector<NeighbourDistortion> allPairs() const {
        // A fresh copy on each call, made by the constructor's three loops and by the legend.
        std::vector<NeighbourDistortion> pairs = differential_.pairs;
        for (const SectionProfile& section : differential_.sections) {
            pairs.insert(pairs.end(), section.pairs.begin(), section.pairs.end());
        }
        return pairs;
    }

    PlanExtent extent() const {
        // The view is fitted to this extent: the loads' extent widened by every settlement point
        // and section vertex.
        PlanExtent extent = loadsExtent(problem_);
        for (const SettlementPoint& point : problem_.points) {
            extent.include(static_cast<double>(point.x), static_cast<double>(point.y));
        }
        for (const SectionProfile& section : differential_.sections) {
            for (const SectionVertex& vertex : section.vertices) extent.include(vertex.x, vertex.y);
        }
        return extent;
    }

    double height() const {
        // The page is tall enough for both the plan and the legend. The legend needs 150 units
        // plus 18 per limit and 30 when loads exist. For example, two limits and some loads need
        // kLegendTop + 216.
        return std::max(view_.frame().bottom + 90.0, kLegendTop + 150.0 + 18.0 * static_cast<double>(beyondCounts_.size()) +
                                                         30.0 * static_cast<double>(differential_.loads.size() > 0));
    }

    void writeHeader(std::string& svg) const {
        const std::string title0 = xmlText(trimmedText(problem_.title[0]));
        const std::string title1 = xmlText(trimmedText(problem_.title[1]));
        std::string what = "Angular distortion between neighbouring points";
        // The subtitle names what was drawn: grid pairs (with or without diagonals), sections, or
        // both.
        if (differential_.grid) {
            what += differential_.options.diagonals ? " of the grid (along x, y and the diagonals)"
                                                    : " of the grid (along x and y)";
        }
        if (!differential_.sections.empty()) what += differential_.grid ? " and along the sections" : " along the sections";
        // With neither a grid nor sections, the whole subtitle is replaced by the reason nothing
        // is drawn.
        if (!differential_.grid && differential_.sections.empty()) {
            what = "Angular distortion: the points form no grid and no section was given";
        }
        svg += pageOpening(height(), kFrameLeft, {title0, title1, "Angular distortion", what},
                           clipPath("planFrame", frameRect(view_)));
    }

    // The loaded areas in `areaStyle`, the pile groups' footprints in `pileStyle`.
    void writeLoads(std::string& svg, const std::string& areaStyle, const std::string& pileStyle) const {
        for (const LoadedArea& area : problem_.areas) {
            // Areas placed at a non-finite position are not drawn.
            if (!std::isfinite(area.x) || !std::isfinite(area.y)) continue;
            if (area.shape == kShapeCircle) {
                // A circle's xLength is taken as its diameter. fabs lets a negative length still
                // draw a circle.
                svg += "<circle" + attribute("cx", view_.sx(area.x)) + attribute("cy", view_.sy(area.y)) +
                       attribute("r", 0.5 * std::fabs(static_cast<double>(area.xLength)) * view_.scale) + areaStyle +
                       "/>\n";
            } else {
                writePolygon(svg, rectangleOutline(area), areaStyle);
            }
        }
        // Pile groups are drawn through writePolygon, which writes nothing when pagePoints gives
        // no text.
        for (const PileGroup& group : problem_.pileGroups) writePolygon(svg, footprintOutline(group), pileStyle);
    }

    void writePolygon(std::string& svg, const std::array<PlanXY, 4>& corners, const std::string& style) const {
        if (const std::optional<std::string> points = pagePoints(view_, corners)) {
            svg += "<polygon" + attribute("points", *points) + style + "/>\n";
        }
    }

    // Within the limits first, then beyond them, so that the marked segments lie on top.
    void writePairs(std::string& svg, std::span<const SettlementPoint> points,
                    std::span<const NeighbourDistortion> pairs) const {
        const std::span<const double> limits = differential_.options.limits;
        // Two passes over the same pairs. Pass 0 draws only pairs within every limit and pass 1
        // only those beyond one, so the test skips a pair whose state does not match the pass.
        for (int pass = 0; pass < 2; ++pass) {
            for (const NeighbourDistortion& pair : pairs) {
                const std::size_t exceeded = limitsExceeded(pair.distortion, limits);
                if ((exceeded > 0) != (pass == 1)) continue;
                const SettlementPoint& from = points[pair.from];
                const SettlementPoint& to = points[pair.to];
                std::string colour;
                if (exceeded > 0) {
                    colour = std::string(beyondColour(exceeded));
                } else if (!std::isfinite(pair.distortion)) {
                    // A distortion that is not finite and exceeds no limit is drawn grey, off the
                    // ramp.
                    colour = "#bbbbbb";
                } else {
                    // The distortion as a fraction of the ramp's top. With a top of 0.002, a
                    // distortion of 0.001 gives 0.5, midway. A top of 0 (no limits and no positive
                    // distortion) gives the lightest colour.
                    colour = rampColour(rampTop_ > 0.0 ? static_cast<double>(pair.distortion) / rampTop_ : 0.0);
                }
                svg += "<line" + attribute("x1", view_.sx(from.x)) + attribute("y1", view_.sy(from.y)) +
                       attribute("x2", view_.sx(to.x)) + attribute("y2", view_.sy(to.y)) + attribute("stroke", colour) +
                       attribute("stroke-width", exceeded > 0 ? 1.6 * strokeWidth_ : strokeWidth_) +
                       attribute("stroke-linecap", "round") +
                       "><title>" + ratioText(static_cast<double>(pair.distortion)) + "</title></line>\n";
            }
        }
    }

    void writePoints(std::string& svg) const {
        std::string dots;
        for (const SettlementPoint& point : problem_.points) {
            if (!std::isfinite(point.x) || !std::isfinite(point.y)) continue;
            dots += "<circle" + attribute("cx", view_.sx(point.x)) + attribute("cy", view_.sy(point.y)) +
                    attribute("r", std::clamp(0.6 * strokeWidth_, 1.2, 2.2)) + "/>\n";
        }
        svg += "<g" + attribute("fill", kInk) + attribute("stroke", kWhite) + attribute("stroke-width", "0.8") + ">\n" +
               dots + "</g>\n";
    }

    void writeSectionTags(std::string& svg) {
        for (std::size_t s = 0; s < differential_.sections.size(); ++s) {
            const SectionProfile& section = differential_.sections[s];
            if (section.vertices.empty()) continue;
            const SectionVertex& start = section.vertices.front();
            const double x = view_.sx(start.x);
            const double y = view_.sy(start.y);
            svg += "<circle" + attribute("cx", x) + attribute("cy", y) + attribute("r", "4") + attribute("fill", kWhite) +
                   attribute("stroke", kInk) + attribute("stroke-width", "1.4") + "/>\n";
            // Each section is tagged S1, S2 and so on at its first vertex, with rank 3 so these
            // labels are placed last.
            wanted_.push_back({x, y, 7.0, joined({"S", std::to_string(s + 1)}), kInk, 3});
        }
    }

    // An arrow from each fitted load's centre towards the side that settles most, labelled with
    // its tilt.
    void writeTilts(std::string& svg) {
        for (const RigidLoad& load : differential_.loads) {
            const RigidFit& fit = load.fit;
            if (fit.status != RigidFitStatus::Fitted || !std::isfinite(fit.direction)) continue;
            const double x = view_.sx(load.centreX);
            const double y = view_.sy(load.centreY);
            // direction is in degrees counter-clockwise from +x. Page y runs down, so 90 (north)
            // gives dx 0 and dy -1, an arrow pointing up the page.
            const double angle = static_cast<double>(fit.direction) * kPi / 180.0;
            const double dx = std::cos(angle);
            const double dy = -std::sin(angle);  // the page's y runs south
            constexpr double kLength = 34.0;
            // The tip lies 34 units from the centre, and the shaft stops 9 short of it where the
            // head begins.
            const double tipX = x + kLength * dx;
            const double tipY = y + kLength * dy;
            const double backX = tipX - 9.0 * dx;
            const double backY = tipY - 9.0 * dy;
            svg += "<line" + attribute("x1", x) + attribute("y1", y) + attribute("x2", backX) + attribute("y2", backY) +
                   attribute("stroke", kTiltColour) + attribute("stroke-width", "2") + "/>\n";
            // The head is a triangle from the tip to two corners 4.5 either side of the shaft's
            // end, offset along the perpendicular (-dy, dx).
            svg += "<path" +
                   attribute("d", "M" + plainNumber(tipX, 2) + " " + plainNumber(tipY, 2) + " L" +
                                      plainNumber(backX - 4.5 * dy, 2) + " " + plainNumber(backY + 4.5 * dx, 2) + " L" +
                                      plainNumber(backX + 4.5 * dy, 2) + " " + plainNumber(backY - 4.5 * dx, 2) + " Z") +
                   attribute("fill", kTiltColour) + "/>\n";
            svg += "<circle" + attribute("cx", x) + attribute("cy", y) + attribute("r", "3") +
                   attribute("fill", kTiltColour) + "/>\n";
            // The label on the side away from the arrow.
            taken_.push_back({std::min(x, tipX) - 5.0, std::min(y, tipY) - 5.0, std::max(x, tipX) + 5.0,
                              std::max(y, tipY) + 5.0});
            // The label is anchored 6 units behind the centre, opposite the arrow, with rank 1.
            wanted_.push_back({x - 6.0 * dx, y - 6.0 * dy, 6.0,
                               joined({loadLabel(problem_, load), ": tilt ", ratioText(static_cast<double>(fit.tilt))}),
                               kTiltColour, 1});
        }
    }

    void writeLargest(std::string& svg) {
        // The largest pair over the grid and all sections. points keeps the span it came from,
        // since from and to index that span.
        const NeighbourDistortion* best = nullptr;
        std::span<const SettlementPoint> points;
        auto consider = [&](std::span<const SettlementPoint> among, std::span<const NeighbourDistortion> pairs) {
            if (const std::optional<std::size_t> k = largestDistortion(pairs)) {
                // Strictly greater, so on a tie the pair found first (the grid before the
                // sections) is kept.
                if (best == nullptr || pairs[*k].distortion > best->distortion) {
                    best = &pairs[*k];
                    points = among;
                }
            }
        };
        consider(problem_.points, differential_.pairs);
        for (const SectionProfile& section : differential_.sections) consider(section.points, section.pairs);
        // No circle is drawn when there are no pairs or the largest is not positive; a NaN also
        // fails the test and returns here.
        if (best == nullptr || !(best->distortion > 0.0f)) return;
        // The circle sits at the segment's midpoint on the page.
        const double x = 0.5 * (view_.sx(points[best->from].x) + view_.sx(points[best->to].x));
        const double y = 0.5 * (view_.sy(points[best->from].y) + view_.sy(points[best->to].y));
        svg += "<circle" + attribute("cx", x) + attribute("cy", y) + attribute("r", "6") + attribute("fill", "none") +
               attribute("stroke", kInk) + attribute("stroke-width", "1.6") + "/>\n";
        // A 14 by 14 box around the circle is reserved, and its label gets rank 0, so it is placed
        // first.
        taken_.push_back({x - 7.0, y - 7.0, x + 7.0, y + 7.0});
        wanted_.push_back({x, y, 8.0, joined({"largest ", ratioText(static_cast<double>(best->distortion))}), kInk, 0});
    }

    // The labels in order of importance (the largest distortion, the tilts, the loads without
    // one, the sections), each at the first place around its mark that no earlier label or
    // mark holds and that lies in the frame; where none is free, at the first place.
    void writeLabels(std::string& svg) {
        // Loads drawn without an arrow get a plain label at their centre, with rank 2.
        for (const RigidLoad& load : differential_.loads) {
            if (load.fit.status == RigidFitStatus::Fitted && std::isfinite(load.fit.direction)) continue;
            wanted_.push_back({view_.sx(load.centreX), view_.sy(load.centreY), 4.0, loadLabel(problem_, load),
                               kOutline, 2});
        }
        // stable_sort keeps the queued order within a rank. The ranks run 0 for the largest, 1 for
        // tilts, 2 for loads without a tilt and 3 for sections.
        std::stable_sort(wanted_.begin(), wanted_.end(),
                         [](const WantedLabel& a, const WantedLabel& b) { return a.rank < b.rank; });
        const PageBox frame = view_.frame();
        for (const WantedLabel& label : wanted_) {
            // The width is estimated at 0.62 of the 12-unit font per byte. "largest 1/500" has 13
            // bytes and gives 96.72.
            const double width = 0.62 * 12.0 * static_cast<double>(label.text.size());
            const double gap = label.gap;
            struct Place { double x, y; std::string_view anchor; double left; };
            // Six candidates, tried in order: right above, right below, left above, left below,
            // centred above and centred below. left is the box's left edge for each text anchor.
            const Place places[] = {
                {label.x + gap, label.y - gap, "start", label.x + gap},
                {label.x + gap, label.y + gap + 9.0, "start", label.x + gap},
                {label.x - gap, label.y - gap, "end", label.x - gap - width},
                {label.x - gap, label.y + gap + 9.0, "end", label.x - gap - width},
                {label.x, label.y - gap - 2.0, "middle", label.x - 0.5 * width},
                {label.x, label.y + gap + 11.0, "middle", label.x - 0.5 * width},
            };
            const Place* chosen = &places[0];
            for (const Place& place : places) {
                // The label's box spans from 11 above the baseline to 3 below it.
                const PageBox box{place.left, place.y - 11.0, place.left + width, place.y + 3.0};
                const bool inFrame = box.left >= frame.left && box.right <= frame.right && box.top >= frame.top &&
                                     box.bottom <= frame.bottom;
                // The overlap test is strict, so boxes that only touch at an edge do not collide.
                const bool free = std::none_of(taken_.begin(), taken_.end(), [&](const PageBox& other) {
                    return box.left < other.right && other.left < box.right && box.top < other.bottom &&
                           other.top < box.bottom;
                });
                if (inFrame && free) {
                    chosen = &place;
                    break;
                }
            }
            // The chosen box is reserved even when it is the fallback first place, so later labels
            // avoid it.
            taken_.push_back({chosen->left, chosen->y - 11.0, chosen->left + width, chosen->y + 3.0});
            haloText(svg, chosen->x, chosen->y, chosen->anchor, attribute("font-size", "12") + attribute("font-weight", "bold"),
                     label.colour, xmlText(label.text), kWhite, {}, "3.5");
        }
    }

    void legendText(std::string& svg, double y, const std::string& text, std::string_view size = "11",
                    std::string_view colour = kInk) const {
        svg += "<text" + attribute("x", kPanelLeft + 40.0) + attribute("y", y) + attribute("font-size", size) +
               attribute("fill", colour) + ">" + xmlText(text) + "</text>\n";
    }

    void legendSwatch(std::string& svg, double y, std::string_view colour, std::string_view width) const {
        // The swatch is 30 long, drawn 4 above the baseline so it lines up with the text to its
        // right.
        svg += "<line" + attribute("x1", kPanelLeft) + attribute("y1", y - 4.0) + attribute("x2", kPanelLeft + 30.0) +
               attribute("y2", y - 4.0) + attribute("stroke", colour) + attribute("stroke-width", width) +
               attribute("stroke-linecap", "round") + "/>\n";
    }

    void writeLegend(std::string& svg) const {
        const std::span<const double> limits = differential_.options.limits;
        double y = kLegendTop;
        svg += "<text" + attribute("x", kPanelLeft) + attribute("y", y) + attribute("font-size", "13") +
               attribute("font-weight", "bold") + ">Angular distortion</text>\n";
        y += 16.0;
        svg += "<text" + attribute("x", kPanelLeft) + attribute("y", y) + attribute("font-size", "10") +
               attribute("fill", kMutedInk) + ">settlement difference / distance</text>\n";
        y += 22.0;
        // The ramp, in ten steps, from 0 to its top.
        for (int k = 0; k < 10; ++k) {
            // Each step is 22 wide but drawn 22.5 wide so no gap shows between steps. Its colour
            // is taken at the step's centre, (k + 0.5) / 10. The ten steps span 220, where the end
            // label sits.
            svg += "<rect" + attribute("x", kPanelLeft + 22.0 * k) + attribute("y", y - 10.0) +
                   attribute("width", "22.5") + attribute("height", "12") +
                   attribute("fill", rampColour((static_cast<double>(k) + 0.5) / 10.0)) + "/>\n";
        }
        y += 14.0;
        svg += "<text" + attribute("x", kPanelLeft) + attribute("y", y) + attribute("font-size", "10") + ">0</text>\n";
        // The ramp's right end is labelled with its top, the first limit or the largest
        // distortion.
        svg += "<text" + attribute("x", kPanelLeft + 220.0) + attribute("y", y) + attribute("font-size", "10") +
               attribute("text-anchor", "end") + ">" + xmlText(ratioText(rampTop_)) + "</text>\n";
        y += 14.0;
        svg += "<text" + attribute("x", kPanelLeft) + attribute("y", y) + attribute("font-size", "10") +
               attribute("fill", kMutedInk) + ">" +
               (limits.empty() ? std::string("up to the largest") : std::string("within ") + ratioText(limits.front())) +
               "</text>\n";
        y += 24.0;
        for (std::size_t k = 0; k < limits.size(); ++k) {
            legendSwatch(svg, y, beyondColour(k + 1), "5");
            // Band k runs from limits[k] to the next limit, and the last band reads "beyond". Its
            // swatch uses beyondColour(k + 1), the colour writePairs gives a pair beyond k + 1
            // limits.
            const std::string band = k + 1 < limits.size() ? joined({ratioText(limits[k]), " to ", ratioText(limits[k + 1])})
                                                           : joined({"beyond ", ratioText(limits[k])});
            legendText(svg, y, joined({band, ": ", pairsText(beyondCounts_[k])}));
            y += 18.0;
        }
        if (limits.empty()) {
            legendText(svg, y, "no limits given", "10", kMutedInk);
            y += 18.0;
        }
        // The total counts grid and section pairs alike.
        const std::size_t count = allPairs().size();
        legendText(svg, y, pairsText(count) + " of neighbours", "10", kMutedInk);
        y += 16.0;
        // The largest value is listed only when there are pairs, since largest_ is 0 without them.
        if (count > 0) {
            legendText(svg, y, joined({"largest ", ratioText(largest_), " (circled)"}), "10", kMutedInk);
            y += 16.0;
        }
        if (!differential_.loads.empty()) {
            y += 8.0;
            // A small copy of the tilt arrow: a 20-unit shaft and a head 9 long and 9 wide.
            svg += "<line" + attribute("x1", kPanelLeft + 2.0) + attribute("y1", y - 4.0) +
                   attribute("x2", kPanelLeft + 22.0) + attribute("y2", y - 4.0) + attribute("stroke", kTiltColour) +
                   attribute("stroke-width", "2") + "/>\n";
            svg += "<path" +
                   attribute("d", "M" + plainNumber(kPanelLeft + 30.0, 2) + " " + plainNumber(y - 4.0, 2) + " l-9 -4.5 l0 9 Z") +
                   attribute("fill", kTiltColour) + "/>\n";
            legendText(svg, y, "rigid tilt of a load, towards", "11");
            legendText(svg, y + 14.0, "the side that settles most", "11");
        }
    }

    // Held by reference, so the drawing must not outlive the problem or the results.
    const Problem& problem_;
    const DifferentialSettlement& differential_;
    // Must stay declared after problem_ and differential_, as its initialiser reads them.
    PlanView view_;
    std::string_view lengthUnit_;
    // The largest finite distortion, 0 when there is none; the legend prints it.
    double largest_ = 0.0;
    // Distortion that maps to the ramp's darkest colour; 0 makes every within-limit segment
    // lightest.
    double rampTop_ = 0.0;
    // Width of within-limit segments, set by the constructor from the shortest pair's page length.
    double strokeWidth_ = 3.2;
    // A label waiting for its place: its mark, the gap to keep from it, and its rank (0 first).
    struct WantedLabel {
        double x, y, gap;
        std::string text;
        std::string_view colour;
        int rank;
    };
    // Labels queued by the mark writers and placed by writeLabels in rank order.
    std::vector<WantedLabel> wanted_;
    // Page boxes already occupied by marks and placed labels; writeLabels tests each candidate
    // against them.
    std::vector<PageBox> taken_;
    // Pairs per limit band, filled by the constructor and printed in the legend.
    std::vector<std::size_t> beyondCounts_;
};

}  // namespace

std::string distortionSvg(const Problem& problem, const DifferentialSettlement& differential) {
    // A temporary drawing, so render runs once on fresh label state.
    return DistortionDrawing(problem, differential).render();
}

}  // namespace morvex
