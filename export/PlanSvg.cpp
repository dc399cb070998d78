#include "export/PlanSvg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "export/ContourMesh.h"
#include "export/Contours.h"
#include "export/LabelPlacement.h"
#include "export/PlanField.h"
#include "export/PlanGeometry.h"
#include "export/PlanPage.h"
#include "export/PlanView.h"
#include "export/SettlementGrid.h"
#include "export/SvgMarkup.h"
#include "export/UnitNames.h"
#include "textio/ShortestFloat.h"

namespace morvex {

namespace {

// The page, in SVG user units (CSS pixels at 100 %): the title across the top, the plan's
// frame on the left (PlanView), the north arrow and the legend on its right, the scale bar below.
constexpr double kPanelWidth = 236.0;
constexpr double kLegendTop = kFrameTop + 96.0;
constexpr double kLegendEntryHeight = 40.0;
constexpr double kLegendTitleLead = 14.0;   // from line to line of an entry's title (11 px)
constexpr double kLegendDetailLead = 13.0;  // and of its detail (10 px)
// Where a legend's text is broken, by textWidth: 782 + 240 is past the page's edge by that
// generous estimate, not in a browser's fonts. The longest line the total settlements' legend
// can have, "every 0.0025 in, from a 2000 x 2000 grid", fits, so that legend is never broken.
constexpr double kLegendTextWidth = 240.0;
constexpr int kMaxContourLevels = 12;
// No load holds more lines than this: more would hide it.
constexpr int kMaxLevelsPerLoad = 6;
// Points farther from the loads' extent than this share of its larger side are shown by an
// arrow at the frame's edge: drawn to scale they would shrink the loads.
constexpr double kFarPointReach = 0.5;
constexpr double kArrowLength = 30.0;
constexpr std::size_t kMaxFarPoints = 8;
// The owners of the lines in the label space that are not contours (those are numbered from 0).
constexpr std::size_t kOutlineOwner = LabelSpace::kNoOwner - 1;  // loads' outlines, far points' arrows
constexpr std::size_t kLeaderOwner = LabelSpace::kNoOwner - 2;   // lines from points to their labels
// Sides of the polygon a circle's outline is taken as where labels must keep off it.
constexpr int kCircleSides = 72;
constexpr double kMarkerRadius = 3.2;
constexpr double kDenseMarkerRadius = 1.6;

constexpr std::string_view kAreaFill = "#f3d9ae";
constexpr std::string_view kAreaStroke = "#9c5a1a";
constexpr std::string_view kPileStroke = "#333333";
constexpr std::string_view kLargestColour = "#c0392b";

struct PointLabel {
    std::size_t point;
    double x, y;  // start of the text's baseline
    // For a label stacked away from its point: the end of the line drawn to it from the point.
    std::optional<PlanXY> leaderEnd;
};

struct AreaLabel {
    double x, y;  // centre of the id's baseline
    std::string id;
    std::string load;
};

struct ContourLabel {
    double x, y, angle;  // centre, and the turn along the line in degrees
    std::string text;
    std::string colour;
};

struct ContourPath {
    std::string path;
    std::string colour;
};

// One traced line on the page, labelled afterwards where a label fits.
struct ContourTrace {
    std::vector<PlanXY> page;
    bool closed;
    std::size_t level;
};

// A point beyond the frame: an arrow from `tail` to `tip` at the frame's edge, pointing at it,
// and its label in two lines from (x, y).
struct FarPointMark {
    std::size_t point;
    PlanXY tail, tip;
    double x, y;
    std::string where;  // the second line: its coordinates
    std::string away;   // the third: its distance from the nearest load (none without loads)
    std::optional<PlanXY> leaderEnd;  // a label slid along the edge: the end of the line to it
};

struct LegendEntry {
    enum Symbol { Area, Pile, Point, Largest, Contour, GridExtent, FarPoint } symbol;
    std::vector<std::string> title;   // its lines, XML character data
    std::vector<std::string> detail;

    // kLegendEntryHeight for a line of each, more for each line more.
    double height() const {
        return kLegendEntryHeight + kLegendTitleLead * static_cast<double>(title.size() - 1) +
               kLegendDetailLead * static_cast<double>(detail.size() - 1);
    }
};

// A shaft from `tail` to `tip` and a head at the tip.
std::string arrowPath(PlanXY tail, PlanXY tip) {
    const double length = std::hypot(tip.x - tail.x, tip.y - tail.y);
    const double ux = (tip.x - tail.x) / length;
    const double uy = (tip.y - tail.y) / length;
    const double bx = tip.x - 9.0 * ux;
    const double by = tip.y - 9.0 * uy;
    return "M" + plainNumber(tail.x, 2) + " " + plainNumber(tail.y, 2) + " L" + plainNumber(bx, 2) + " " + plainNumber(by, 2) +
           " M" + plainNumber(tip.x, 2) + " " + plainNumber(tip.y, 2) + " L" + plainNumber(bx - 4.0 * uy, 2) + " " +
           plainNumber(by + 4.0 * ux, 2) + " L" + plainNumber(bx + 4.0 * uy, 2) + " " + plainNumber(by - 4.0 * ux, 2) + " Z";
}

std::string diamondPath(double x, double y, double half) {
    return "M" + plainNumber(x, 2) + " " + plainNumber(y - half, 2) + " L" + plainNumber(x + half, 2) + " " + plainNumber(y, 2) + " L" +
           plainNumber(x, 2) + " " + plainNumber(y + half, 2) + " L" + plainNumber(x - half, 2) + " " + plainNumber(y, 2) + " Z";
}

// The drawing of one plan: what goes where is settled first (the view, the contours, every
// label's place), then the elements are written from the back to the front.
class PlanDrawing {
public:
    PlanDrawing(const Problem& problem, const Results* results, const PlanOptions& options)
        : problem_(problem),
          results_(results),
          options_(options),
          units_(unitNames(problem.unitSystem)),
          lengthUnit_(units_.length),
          points_(problem.points),
          totals_(options.field ? std::nullopt : std::optional<PlanField>(totalSettlementField(problem, results))),
          field_(options.field ? *options.field : *totals_),
          haveValues_(options.field ? options.field->values.size() == problem.points.size()
                                    : results != nullptr && results->completed() &&
                                          results->pointCount() == problem.points.size()),
          view_(),
          space_(PageBox{0.0, 0.0, 1.0, 1.0}) {
        findLargest();
        findContourGrid();
        const PlanExtent loads = loadsExtent(problem_);
        findFarPoints(loads);
        PlanExtent extent = loads;
        for (std::size_t p = 0; p < points_.size(); ++p) {
            if (!far_[p]) extent.include(static_cast<double>(points_[p].x), static_cast<double>(points_[p].y));
        }
        extent.include(contourExtent());
        view_ = planView(extent);
        layout_.frame = view_.frame();
        space_ = LabelSpace(view_.frame());
        // Markers first, so that no label covers a point; then the lines no label may lie on
        // (the loads' outlines, the contours); the loads' labels next, as they belong at their
        // centres; then the points' and, in what room is left, the contours'.
        placeMarkers();
        addOutlines();
        traceContourLines();
        placeAreaLabels();
        placePointLabels();
        placeFarPoints();
        labelContours();
        buildLegend();
    }

    const PlanLayout& layout() const { return layout_; }

    std::string svg() const {
        std::string svg;
        writeHeader(svg);
        writePlanAxes(svg, view_, lengthUnit_, true);
        svg += "<g" + attribute("clip-path", "url(#planFrame)") + ">\n";
        writeLoads(svg);
        writeContours(svg);
        writePileGroups(svg);
        writePoints(svg);
        writeLabels(svg);
        svg += "</g>\n";
        svg += frameBorder(frameRect(view_));
        writeScaleBar(svg, view_, view_.frame().bottom + 56.0, lengthUnit_);
        writeNorthArrow(svg);
        writeLegend(svg);
        svg += "</svg>\n";
        return svg;
    }

private:
    bool hasPlace(const SettlementPoint& point) const { return std::isfinite(point.x) && std::isfinite(point.y); }
    bool drawnAtScale(std::size_t p) const { return hasPlace(points_[p]) && !far_[p]; }
    bool isLargest(std::size_t p) const { return largest_ && *largest_ == p; }

    void findLargest() {
        if (!haveValues_) return;
        for (std::size_t p = 0; p < points_.size(); ++p) {
            const double value = field_.values[p];
            if (!std::isfinite(value) || !hasPlace(points_[p])) continue;
            if (!largest_ || value > field_.values[*largest_]) largest_ = p;
        }
    }

    // A field's values over the problem's points; else the second analysis when given, else
    // the labelled points' totals; nothing unless a grid. The levels are round steps of the
    // values as shown (times the field's scale).
    void findContourGrid() {
        if (options_.field) {
            if (haveValues_) grid_ = settlementGrid(points_, field_.values, options_.cancel);
        } else {
            const Results* source = options_.contourResults != nullptr ? options_.contourResults : results_;
            if (source == nullptr || !source->completed() || source->pointCount() != source->points.size()) return;
            const RefinedGrid* refined = options_.contourResults != nullptr ? options_.refinedGrid : nullptr;
            if (refined != nullptr) {
                if (refined->points.size() != source->pointCount()) return;
                mesh_ = contourMesh(*refined, source->totalSettlements());
            } else {
                grid_ = settlementGrid(source->points, source->totalSettlements(), options_.cancel);
            }
            secondGrid_ = source != results_;
        }
        if (!grid_ && !mesh_) return;
        std::vector<double>& values = grid_ ? grid_->values : mesh_->values;
        for (double& value : values) value *= field_.scale;
        double low = std::numeric_limits<double>::infinity();
        double high = -std::numeric_limits<double>::infinity();
        if (field_.levelRange) {
            low = field_.levelRange->low * field_.scale;
            high = field_.levelRange->high * field_.scale;
        } else {
            for (const double value : values) {
                if (!std::isfinite(value)) continue;
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
        if (field_.levelRange) {  // levels shared by every map of the field, whatever it holds
            levels_ = contourLevels(low, high, kMaxContourLevels);
            return;
        }
        // The values over each load and around it (within half its width), from the nodes
        // there: no load gets more than a few lines, on it or crowding its rim.
        const std::vector<LoadOutline> outlines = loadOutlines(problem_);
        std::vector<ValueSpan> spans(outlines.size(), {std::numeric_limits<double>::infinity(),
                                                       -std::numeric_limits<double>::infinity()});
        forEachContourNode([&](PlanXY at, double value) {
            if (!std::isfinite(value)) return;
            for (std::size_t k = 0; k < outlines.size(); ++k) {
                if (outlines[k].distanceOutside(at) > 0.5 * outlines[k].size) continue;
                spans[k].low = std::min(spans[k].low, value);
                spans[k].high = std::max(spans[k].high, value);
            }
        });
        levels_ = contourLevels(low, high, kMaxContourLevels, spans, kMaxLevelsPerLoad);
    }

    template <typename Each>
    void forEachContourNode(Each each) const {
        if (grid_) {
            for (std::size_t j = 0; j < grid_->ys.size(); ++j) {
                for (std::size_t i = 0; i < grid_->xs.size(); ++i) each(PlanXY{grid_->xs[i], grid_->ys[j]}, grid_->value(i, j));
            }
        } else if (mesh_) {
            for (std::size_t n = 0; n < mesh_->nodes.size(); ++n) each(mesh_->nodes[n], mesh_->values[n]);
        }
    }

    // Where the contours end: the grid's outline.
    PlanExtent contourExtent() const {
        PlanExtent extent;
        if (grid_) {
            extent.include(grid_->xs.front(), grid_->ys.front());
            extent.include(grid_->xs.back(), grid_->ys.back());
        } else if (mesh_) {
            extent = options_.refinedGrid->extent;
        }
        return extent;
    }

    // Points well beyond the loads, unless they are the grid the contours come from.
    void findFarPoints(const PlanExtent& loads) {
        far_.assign(points_.size(), false);
        if (loads.empty || (grid_ && !secondGrid_)) return;  // the problem's own grid is the plan
        const double reach = kFarPointReach * std::max({loads.xMax - loads.xMin, loads.yMax - loads.yMin, 1.0});
        for (std::size_t p = 0; p < points_.size(); ++p) {
            if (!hasPlace(points_[p])) continue;
            const auto x = static_cast<double>(points_[p].x);
            const auto y = static_cast<double>(points_[p].y);
            far_[p] = x < loads.xMin - reach || x > loads.xMax + reach || y < loads.yMin - reach || y > loads.yMax + reach;
            if (far_[p]) layout_.farPoints.push_back(p);
        }
        // Arrows are for a few outlying points; many points out there are part of the plan.
        if (layout_.farPoints.size() > kMaxFarPoints) {
            far_.assign(points_.size(), false);
            layout_.farPoints.clear();
        }
    }

    // The loads' outlines as lines labels keep off.
    void addOutlines() {
        for (const LoadOutline& outline : loadOutlines(problem_)) {
            std::vector<PlanXY> page;
            if (outline.circle) {
                for (int k = 0; k < kCircleSides; ++k) {
                    const double turn = 2.0 * std::numbers::pi * k / kCircleSides;
                    page.push_back({view_.sx(outline.centre.x + outline.radius * std::cos(turn)),
                                    view_.sy(outline.centre.y + outline.radius * std::sin(turn))});
                }
            } else {
                for (const PlanXY& corner : outline.corners) page.push_back({view_.sx(corner.x), view_.sy(corner.y)});
            }
            space_.addLine(page, true, kOutlineOwner);
            page.push_back(page.front());
            layout_.outlines.push_back(std::move(page));
        }
    }

    void placeMarkers() {
        const bool manyPoints = points_.size() > kMaxAutomaticPointLabels;
        labelEvery_ =
            options_.pointLabels == PointLabels::All || (options_.pointLabels == PointLabels::Automatic && !manyPoints);
        markerRadius_ = labelEvery_ || !manyPoints ? kMarkerRadius : kDenseMarkerRadius;
        for (std::size_t p = 0; p < points_.size(); ++p) {
            if (!drawnAtScale(p)) continue;
            const double x = view_.sx(points_[p].x);
            const double y = view_.sy(points_[p].y);
            space_.take({x - markerRadius_, y - markerRadius_, x + markerRadius_, y + markerRadius_});
        }
    }

    // At the centre where that is free, else just above, below or beside it.
    void placeAreaLabel(double x, double y, std::string id, std::string load) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        const double cx = view_.sx(x);
        const double cy = view_.sy(y);
        const double half = 0.5 * std::max(textWidth(id, 12.0), textWidth(load, 10.0)) + 2.0;
        // At the centre, then on rings around it, nearest first: out of the way of the lines
        // through the load, or beside a load too small to hold its label.
        std::vector<std::array<double, 2>> shifts = {{0.0, 0.0}};
        for (const double ring : {16.0, 32.0, 48.0, 64.0, 88.0}) {
            for (int k = 0; k < 8; ++k) {
                const double turn = std::numbers::pi * (0.5 + 0.25 * k);
                shifts.push_back({ring * std::cos(turn) * (1.0 + half / 24.0), -ring * std::sin(turn)});
            }
        }
        std::vector<PageBox> candidates;
        for (const auto& shift : shifts) {
            candidates.push_back(
                {cx + shift[0] - half, cy + shift[1] - 13.0, cx + shift[0] + half, cy + shift[1] + 15.0});
        }
        const std::size_t chosen = claimOrCrowd(candidates);
        layout_.labels.push_back({PlacedLabel::Area, candidates[chosen]});
        areaLabels_.push_back({cx + shifts[chosen][0], cy + shifts[chosen][1], std::move(id), std::move(load)});
    }

    // The first free candidate; where none is, the least crowded, taken all the same (a label
    // that must be shown).
    std::size_t claimOrCrowd(const std::vector<PageBox>& candidates) {
        if (const std::optional<std::size_t> free = space_.claimFree(candidates)) return *free;
        const std::size_t chosen = space_.claim(candidates);
        space_.take(candidates[chosen]);
        return chosen;
    }

    void placeAreaLabels() {
        const std::string pressure(units_.pressure);
        for (const LoadedArea& area : problem_.areas) {
            placeAreaLabel(static_cast<double>(area.x), static_cast<double>(area.y), xmlText(trimmedText(area.id)),
                           shortestFloatText(area.loading) + " " + pressure);
        }
        const std::string force(units_.force);
        for (std::size_t g = 0; g < problem_.pileGroups.size(); ++g) {
            const PileGroup& group = problem_.pileGroups[g];
            placeAreaLabel(static_cast<double>(group.x), static_cast<double>(group.y), "PG" + std::to_string(g + 1),
                           shortestFloatText(group.loading) + " " + force);
        }
    }

    std::string valueText(std::size_t p) const { return shownValueText(field_, field_.values[p]); }

    // "P<number>" in grey, then the value with its unit.
    std::string pointText(std::size_t p) const {
        std::string text = "<tspan" + attribute("fill", "#666666") + attribute("font-size", "10") + ">P" +
                           std::to_string(points_[p].number) + "</tspan>";
        if (haveValues_) text += " " + valueText(p);
        return text;
    }

    double pointTextWidth(std::size_t p) const {
        std::string number = "P";  // appended: GCC 12 warns falsely (-Wrestrict) of "P" + ... here
        number += std::to_string(points_[p].number);
        double width = textWidth(number, 10.0);
        if (haveValues_) width += textWidth(" " + valueText(p), 11.0);
        return width;
    }

    // The largest value's label first, so that it gets its first choice of place.
    void placePointLabels() {
        std::vector<std::size_t> order;
        if (largest_) order.push_back(*largest_);
        if (labelEvery_) {
            for (std::size_t p = 0; p < points_.size(); ++p) {
                if (!isLargest(p)) order.push_back(p);
            }
        }
        // Right above, right below, left above, left below, above, below; then, for points too
        // close together for those, rows stacked farther above and below, joined to their
        // point by a line: the first free place. A label with none is left out, but for the
        // largest value's, which takes the least crowded.
        struct Place {
            double dx, dy, anchorShare;  // anchorShare: the part of the width left of x
        };
        constexpr Place kPlaces[] = {
            {6.0, -6.0, 0.0},  {6.0, 14.0, 0.0},  {-6.0, -6.0, 1.0},  {-6.0, 14.0, 1.0},  {0.0, -9.0, 0.5},
            {0.0, 18.0, 0.5},  {6.0, -22.0, 0.0}, {6.0, 30.0, 0.0},   {-6.0, -22.0, 1.0}, {-6.0, 30.0, 1.0},
            {6.0, -38.0, 0.0}, {6.0, 46.0, 0.0},  {-6.0, -38.0, 1.0}, {-6.0, 46.0, 1.0}, {6.0, -54.0, 0.0},
            {6.0, 62.0, 0.0},  {-6.0, -54.0, 1.0}, {-6.0, 62.0, 1.0}, {6.0, -70.0, 0.0},  {6.0, 78.0, 0.0},
            {-6.0, -70.0, 1.0}, {-6.0, 78.0, 1.0}};
        constexpr std::size_t kNearPlaces = 6;
        // The rows beyond 46 units are for a plan of few points, and for the largest value's
        // label: on a grid of labelled points, labels that far from their points would fill the
        // plan with leaders.
        constexpr std::size_t kOrdinaryPlaces = 14;
        const bool fewPoints = points_.size() <= kMaxAutomaticPointLabels;
        for (const std::size_t p : order) {
            if (!drawnAtScale(p)) continue;
            const double x = view_.sx(points_[p].x);
            const double y = view_.sy(points_[p].y);
            const double width = pointTextWidth(p);
            std::vector<PageBox> candidates;
            for (const Place& place : std::span(kPlaces).first(fewPoints || isLargest(p) ? std::size(kPlaces) : kOrdinaryPlaces)) {
                const double left = x + place.dx - place.anchorShare * width;
                candidates.push_back({left - 1.0, y + place.dy - 11.0, left + width + 1.0, y + place.dy + 3.0});
            }
            std::size_t chosen = 0;
            if (const std::optional<std::size_t> free = space_.claimFree(candidates)) {
                chosen = *free;
            } else if (isLargest(p)) {
                chosen = space_.claim(candidates);
                space_.take(candidates[chosen]);
            } else {
                continue;
            }
            layout_.labels.push_back({PlacedLabel::Point, candidates[chosen]});
            const Place& place = kPlaces[chosen];
            std::optional<PlanXY> leaderEnd;
            if (chosen >= kNearPlaces) {  // to the box's edge nearest the point
                leaderEnd = PlanXY{x + place.dx, place.dy < 0.0 ? candidates[chosen].bottom : candidates[chosen].top};
                space_.addLine({{x, y}, *leaderEnd}, false, kLeaderOwner);  // no contour label on it
            }
            pointLabels_.push_back({p, candidates[chosen].left + 1.0, y + place.dy, leaderEnd});
        }
    }

    // Each level in its colour, one path per level, labelled where a label fits.
    void traceContourLines() {
        for (std::size_t k = 0; k < levels_.levels.size(); ++k) {
            if (options_.cancel != nullptr && options_.cancel->load(std::memory_order_relaxed)) return;
            const double level = levels_.levels[k];
            const std::string colour = contourColour(field_.colours, k, levels_.levels.size());
            const std::string text = plainNumber(level, levels_.decimals);
            ContourPath path{{}, colour};
            const std::vector<ContourLine> lines =
                grid_ ? traceContours(*grid_, level, options_.cancel) : traceContours(*mesh_, level, options_.cancel);
            for (const ContourLine& line : lines) {
                std::vector<PlanXY> page;
                for (const PlanXY& vertex : line.vertices) page.push_back({view_.sx(vertex.x), view_.sy(vertex.y)});
                for (std::size_t v = 0; v < page.size(); ++v) {
                    path.path += v == 0 ? 'M' : 'L';
                    path.path += plainNumber(page[v].x, 2);
                    path.path += ' ';
                    path.path += plainNumber(page[v].y, 2);
                }
                if (line.closed) path.path += 'Z';
                const std::size_t owner = traces_.size();
                space_.addLine(page, line.closed, owner);
                std::vector<PlanXY> drawn = page;
                if (line.closed && !drawn.empty()) drawn.push_back(drawn.front());
                layout_.contours.push_back(std::move(drawn));
                layout_.contourLevel.push_back(k);
                traces_.push_back({std::move(page), line.closed, k});
            }
            if (!path.path.empty()) contourPaths_.push_back(std::move(path));
        }
        layout_.levels = levels_.levels;
    }

    // Each line's level where a label fits on it, clear of every other line and label.
    void labelContours() {
        for (std::size_t owner = 0; owner < traces_.size(); ++owner) {
            const ContourTrace& trace = traces_[owner];
            const std::string text = plainNumber(levels_.levels[trace.level], levels_.decimals);
            const double width = textWidth(text, 10.0);
            const std::optional<LinePlace> place = placeAlongLine(trace.page, trace.closed, width, 10.0, space_, owner);
            if (!place) continue;
            layout_.labels.push_back({PlacedLabel::Contour, place->box, owner});
            contourLabels_.push_back({place->x, place->y, place->angle, text,
                                      contourColour(field_.colours, trace.level, levels_.levels.size())});
        }
    }

    // An arrow at the frame's edge towards each point beyond it, from the frame's centre, and
    // beside it the point's label over its coordinates and its distance from the nearest load.
    void placeFarPoints() {
        const PageBox frame = view_.frame();
        const double cx = 0.5 * (frame.left + frame.right);
        const double cy = 0.5 * (frame.top + frame.bottom);
        const std::vector<LoadOutline> outlines = loadOutlines(problem_);
        std::vector<std::size_t> order = layout_.farPoints;
        // The largest value first, so that it gets its first choice of place.
        std::stable_partition(order.begin(), order.end(), [&](std::size_t p) { return isLargest(p); });
        for (const std::size_t p : order) {
            const PlanXY at{static_cast<double>(points_[p].x), static_cast<double>(points_[p].y)};
            double dx = view_.sx(at.x) - cx;
            double dy = view_.sy(at.y) - cy;
            const double length = std::hypot(dx, dy);
            if (!(length > 0.0) || !std::isfinite(length)) continue;
            dx /= length;
            dy /= length;
            const double reach = std::min(dx != 0.0 ? (0.5 * kFrameWidth - 8.0) / std::fabs(dx) : 1e300,
                                          dy != 0.0 ? (0.5 * view_.frameHeight - 8.0) / std::fabs(dy) : 1e300);
            const PlanXY tip{cx + reach * dx, cy + reach * dy};
            const PlanXY tail{tip.x - kArrowLength * dx, tip.y - kArrowLength * dy};
            double distance = std::numeric_limits<double>::infinity();
            for (const LoadOutline& outline : outlines) distance = std::min(distance, outline.distanceOutside(at));
            const int decimals = distance >= 100.0 ? 0 : 1;
            std::string where = "at (" + shortestFloatText(points_[p].x) + ", " + shortestFloatText(points_[p].y) + ")";
            std::string away;
            if (std::isfinite(distance)) away = plainNumber(distance, decimals) + " " + lengthUnit_ + " from the loads";
            const double width = std::max({pointTextWidth(p), textWidth(where, 10.0), textWidth(away, 10.0)});
            const double height = away.empty() ? 28.0 : 41.0;
            // Boxes of two or three lines (13 each) just inside the arrow's tail, then slid along
            // the frame's edge the arrow stands on, as far as the edge goes (joined to the arrow
            // by a thin line when away from it).
            const PlanXY inner{tail.x - 5.0 * dx, tail.y - 5.0 * dy};
            const bool onTopOrBottom = std::fabs(dy) * kFrameWidth >= std::fabs(dx) * view_.frameHeight;
            const double edge = onTopOrBottom ? kFrameWidth : view_.frameHeight;
            std::vector<PageBox> candidates;
            std::vector<PlanXY> origins;
            candidates.reserve(static_cast<std::size_t>(edge / 12.0) + 1);
            for (double slide = 0.0; slide <= edge; slide = slide > 0.0 ? -slide : 12.0 - slide) {
                double left = 0.0;
                double top = 0.0;
                if (onTopOrBottom) {
                    left = inner.x - 0.5 * width + slide;
                    top = dy < 0.0 ? inner.y : inner.y - height;
                } else {
                    left = dx < 0.0 ? inner.x : inner.x - width;
                    top = inner.y - 0.5 * height + slide;
                }
                candidates.push_back({left - 1.0, top, left + width + 1.0, top + height});
                origins.push_back({left, top + 11.0});
            }
            const std::size_t chosen = claimOrCrowd(candidates);
            space_.addLine({tail, tip}, false, kOutlineOwner);
            layout_.labels.push_back({PlacedLabel::FarPoint, candidates[chosen]});
            const PageBox& box = candidates[chosen];
            std::optional<PlanXY> leaderEnd;
            if (chosen > 0) {  // from the tail to the box's nearest point
                leaderEnd = PlanXY{std::clamp(tail.x, box.left, box.right), std::clamp(tail.y, box.top, box.bottom)};
                space_.addLine({tail, *leaderEnd}, false, kLeaderOwner);
            }
            farMarks_.push_back({p, tail, tip, origins[chosen].x, origins[chosen].y, xmlText(where), xmlText(away), leaderEnd});
        }
    }

    // Only what the plan shows.
    void buildLegend() {
        if (!problem_.areas.empty()) {
            addLegendEntry(LegendEntry::Area, "Loaded area", "id, pressure (" + std::string(units_.pressure) + ")");
        }
        if (!problem_.pileGroups.empty()) {
            addLegendEntry(LegendEntry::Pile, "Pile group footprint", "number, total load (" + std::string(units_.force) + ")");
        }
        if (!points_.empty()) {
            addLegendEntry(LegendEntry::Point, "Settlement point",
                           haveValues_ ? "number, " + xmlText(field_.name) + " (" + xmlText(field_.unit) + ")" : "number");
        }
        if (largest_) {
            addLegendEntry(LegendEntry::Largest, largestValueTitle(field_),
                           valueText(*largest_) + " at point " + std::to_string(points_[*largest_].number));
        }
        if (!layout_.farPoints.empty()) {
            const std::size_t far = layout_.farPoints.size();
            addLegendEntry(LegendEntry::FarPoint, far == 1 ? "Point beyond the frame" : "Points beyond the frame",
                           "number, " + (haveValues_ ? xmlText(field_.name) + ", " : std::string()) + "where");
        }
        if (!contourPaths_.empty()) {
            std::string source = "from the points' grid";
            if (mesh_) {
                source = "from a " + std::to_string(options_.refinedGrid->columns) + " x " +
                         std::to_string(options_.refinedGrid->rows) + " grid refined near the loads, " +
                         std::to_string(options_.refinedGrid->points.size()) + " points";
            } else if (secondGrid_) {
                source = "from a " + std::to_string(grid_->xs.size()) + " x " + std::to_string(grid_->ys.size()) + " grid";
            }
            addLegendEntry(LegendEntry::Contour, contourTitle(field_),
                           "every " + plainNumber(levels_.interval, levels_.decimals) + " " + xmlText(field_.unit) + ", " + source);
            addLegendEntry(LegendEntry::GridExtent, "Extent of the contour grid", "contours end at its edge");
        }
    }

    // The title and the detail each on as many lines as the panel's width needs.
    void addLegendEntry(LegendEntry::Symbol symbol, const std::string& title, const std::string& detail) {
        legend_.push_back({symbol, wrappedLines(title, 11.0, kLegendTextWidth), wrappedLines(detail, 10.0, kLegendTextWidth)});
    }

    double notesTop() const {
        double top = kLegendTop + 30.0;
        for (const LegendEntry& entry : legend_) top += entry.height();
        return top + 8.0;
    }

    void writeHeader(std::string& svg) const {
        const double height = std::max(view_.frame().bottom + 100.0, notesTop() + 70.0);
        const std::string title0 = xmlText(trimmedText(problem_.title[0]));
        const std::string title1 = xmlText(trimmedText(problem_.title[1]));
        std::string definitions = "<pattern" + attribute("id", "pileHatch") + attribute("patternUnits", "userSpaceOnUse") +
                                  attribute("width", "6") + attribute("height", "6") +
                                  attribute("patternTransform", "rotate(45)") + ">";
        definitions += "<rect" + attribute("width", "6") + attribute("height", "6") + attribute("fill", "#eeeeee") + "/>";
        definitions += "<line" + attribute("x1", "0") + attribute("y1", "0") + attribute("x2", "0") + attribute("y2", "6") +
                       attribute("stroke", "#555555") + attribute("stroke-width", "1.4") + "/></pattern>\n";
        definitions += clipPath("planFrame", frameRect(view_));
        const std::string what =
            haveValues_ ? fieldHeading(field_) : std::string("Plan view: loaded areas and settlement points");
        svg += pageOpening(height, kFrameLeft, {title0, title1, "Plan view", what}, definitions);
    }

    void writeLoads(std::string& svg) const {
        const std::string style = attribute("fill", kAreaFill) + attribute("stroke", kAreaStroke) + attribute("stroke-width", "1.4");
        for (const LoadedArea& area : problem_.areas) {
            if (area.shape == kShapeCircle) {
                const double radius = 0.5 * std::fabs(double(area.xLength)) * view_.scale;
                if (!std::isfinite(radius) || !std::isfinite(area.x) || !std::isfinite(area.y)) continue;
                svg += "<circle" + attribute("class", "area") + attribute("cx", view_.sx(area.x)) + attribute("cy", view_.sy(area.y)) +
                       attribute("r", radius) + style + "/>\n";
                continue;
            }
            if (const std::optional<std::string> outline = pagePoints(view_, rectangleOutline(area))) {
                svg += "<polygon" + attribute("class", "area") + attribute("points", *outline) + style +
                       attribute("stroke-linejoin", "round") + "/>\n";
            }
        }
    }

    // The contour grid's outline under the lines, for contours stop at its edge.
    void writeContours(std::string& svg) const {
        if (contourPaths_.empty()) return;
        const PlanExtent extent = contourExtent();
        const double left = view_.sx(extent.xMin);
        const double top = view_.sy(extent.yMax);
        svg += "<rect" + attribute("x", left) + attribute("y", top) + attribute("width", view_.sx(extent.xMax) - left) +
               attribute("height", view_.sy(extent.yMin) - top) + attribute("fill", "none") + attribute("stroke", kFrameColour) +
               attribute("stroke-width", "1") + attribute("stroke-dasharray", "4 3") + "/>\n";
        for (const ContourPath& path : contourPaths_) {
            svg += "<path" + attribute("class", "contour") + attribute("d", path.path) + attribute("fill", "none") +
                   attribute("stroke", path.colour) + attribute("stroke-width", "1.4") + attribute("stroke-linejoin", "round") +
                   attribute("stroke-linecap", "round") + "/>\n";
        }
    }

    // Over the contours: the hatching is what tells a footprint from a loaded area.
    void writePileGroups(std::string& svg) const {
        for (const PileGroup& group : problem_.pileGroups) {
            const std::array<PlanXY, 4> corners = footprintOutline(group);
            const double width = std::fabs(corners[2].x - corners[0].x) * view_.scale;
            const double height = std::fabs(corners[2].y - corners[0].y) * view_.scale;
            if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(group.x) || !std::isfinite(group.y)) {
                continue;
            }
            // A footprint too small to see keeps a size that shows its hatching.
            const double shownWidth = std::max(width, 8.0);
            const double shownHeight = std::max(height, 8.0);
            svg += "<rect" + attribute("class", "pile-group") + attribute("x", view_.sx(group.x) - 0.5 * shownWidth) +
                   attribute("y", view_.sy(group.y) - 0.5 * shownHeight) + attribute("width", shownWidth) +
                   attribute("height", shownHeight) + attribute("fill", "url(#pileHatch)") + attribute("stroke", kPileStroke) +
                   attribute("stroke-width", "1.4") + "/>\n";
        }
    }

    void writePoints(std::string& svg) const {
        for (std::size_t p = 0; p < points_.size(); ++p) {
            if (!drawnAtScale(p) || isLargest(p)) continue;
            const double x = view_.sx(points_[p].x);
            const double y = view_.sy(points_[p].y);
            svg += "<circle" + attribute("class", "point") + attribute("cx", x) + attribute("cy", y) + attribute("r", markerRadius_);
            svg += markerRadius_ < kMarkerRadius
                       ? attribute("fill", "#777777")
                       : attribute("fill", kInk) + attribute("stroke", kWhite) + attribute("stroke-width", "1");
            svg += "/>\n";
        }
        if (largest_ && drawnAtScale(*largest_)) {
            svg += "<path" + attribute("class", "largest-point") +
                   attribute("d", diamondPath(view_.sx(points_[*largest_].x), view_.sy(points_[*largest_].y), 5.5)) +
                   attribute("fill", kLargestColour) + attribute("stroke", kWhite) + attribute("stroke-width", "1") + "/>\n";
        }
    }

    void writeLabels(std::string& svg) const {
        const std::string idFont = attribute("font-size", "12") + attribute("font-weight", "bold");
        const std::string smallFont = attribute("font-size", "10");
        for (const AreaLabel& label : areaLabels_) {
            haloText(svg, label.x, label.y - 1.0, "middle", idFont, kInk, label.id, kAreaFill);
            haloText(svg, label.x, label.y + 11.0, "middle", smallFont, kInk, label.load, kAreaFill);
        }
        for (const ContourLabel& label : contourLabels_) {
            const std::string turn =
                "rotate(" + plainNumber(label.angle, 2) + " " + plainNumber(label.x, 2) + " " + plainNumber(label.y, 2) + ")";
            haloText(svg, label.x, label.y + 3.5, "middle", smallFont, label.colour, label.text, kWhite, turn);
        }
        const std::string pointFont = attribute("font-size", "11");
        for (const PointLabel& label : pointLabels_) {
            if (!label.leaderEnd) continue;
            svg += "<line" + attribute("class", "leader") + attribute("x1", view_.sx(points_[label.point].x)) +
                   attribute("y1", view_.sy(points_[label.point].y)) + attribute("x2", label.leaderEnd->x) +
                   attribute("y2", label.leaderEnd->y) + attribute("stroke", kMutedInk) + attribute("stroke-width", "0.8") +
                   "/>\n";
        }
        for (const PointLabel& label : pointLabels_) {
            const bool largest = isLargest(label.point);
            haloText(svg, label.x, label.y, "start", largest ? pointFont + attribute("font-weight", "bold") : pointFont,
                     largest ? kLargestColour : kInk, pointText(label.point), kWhite);
        }
        for (const FarPointMark& mark : farMarks_) {
            const bool largest = isLargest(mark.point);
            const std::string_view colour = largest ? kLargestColour : kInk;
            svg += "<path" + attribute("class", "far-point") + attribute("d", arrowPath(mark.tail, mark.tip)) +
                   attribute("fill", colour) + attribute("stroke", colour) + attribute("stroke-width", "1.6") +
                   attribute("stroke-linejoin", "round") + "/>\n";
            haloText(svg, mark.x, mark.y, "start", largest ? pointFont + attribute("font-weight", "bold") : pointFont,
                     colour, pointText(mark.point), kWhite);
            haloText(svg, mark.x, mark.y + 13.0, "start", smallFont, kMutedInk, mark.where, kWhite);
            if (!mark.away.empty()) haloText(svg, mark.x, mark.y + 26.0, "start", smallFont, kMutedInk, mark.away, kWhite);
            if (mark.leaderEnd) {
                svg += "<line" + attribute("class", "leader") + attribute("x1", mark.tail.x) + attribute("y1", mark.tail.y) +
                       attribute("x2", mark.leaderEnd->x) + attribute("y2", mark.leaderEnd->y) +
                       attribute("stroke", kMutedInk) + attribute("stroke-width", "0.8") + "/>\n";
            }
        }
    }

    void writeNorthArrow(std::string& svg) const {
        const double x = kPanelLeft + 0.5 * kPanelWidth;
        const double top = kFrameTop + 22.0;
        auto half = [&](double side) {
            return "M" + plainNumber(x, 2) + " " + plainNumber(top, 2) + " L" + plainNumber(x + side, 2) + " " +
                   plainNumber(top + 44.0, 2) + " L" + plainNumber(x, 2) + " " + plainNumber(top + 34.0, 2) + " Z";
        };
        svg += "<g" + attribute("stroke", kInk) + attribute("stroke-width", "1.2") + attribute("stroke-linejoin", "round") + ">\n";
        svg += "<path" + attribute("d", half(11.0)) + attribute("fill", kWhite) + "/>\n";
        svg += "<path" + attribute("d", half(-11.0)) + attribute("fill", kInk) + "/>\n";
        svg += "</g>\n";
        svg += "<text" + attribute("x", x) + attribute("y", top - 6.0) + attribute("text-anchor", "middle") + attribute("font-size", "14") +
               attribute("font-weight", "bold") + ">N</text>\n";
    }

    void writeLegendSymbol(std::string& svg, LegendEntry::Symbol symbol, double x, double y) const {
        const std::string swatch = attribute("x", x) + attribute("y", y - 8.0) + attribute("width", "28") + attribute("height", "16");
        switch (symbol) {
            case LegendEntry::Area:
                svg += "<rect" + swatch + attribute("fill", kAreaFill) + attribute("stroke", kAreaStroke) +
                       attribute("stroke-width", "1.2") + "/>\n";
                break;
            case LegendEntry::Pile:
                svg += "<rect" + swatch + attribute("fill", "url(#pileHatch)") + attribute("stroke", kPileStroke) +
                       attribute("stroke-width", "1.2") + "/>\n";
                break;
            case LegendEntry::Point:
                svg += "<circle" + attribute("cx", x + 14.0) + attribute("cy", y) + attribute("r", kMarkerRadius) +
                       attribute("fill", kInk) + attribute("stroke", kWhite) + attribute("stroke-width", "1") + "/>\n";
                break;
            case LegendEntry::Largest:
                svg += "<path" + attribute("d", diamondPath(x + 14.0, y, 5.5)) + attribute("fill", kLargestColour) +
                       attribute("stroke", kWhite) + attribute("stroke-width", "1") + "/>\n";
                break;
            case LegendEntry::Contour:
                svg += "<path" +
                       attribute("d", "M" + plainNumber(x, 2) + " " + plainNumber(y + 4.0, 2) + " C" + plainNumber(x + 10.0, 2) + " " +
                                     plainNumber(y - 8.0, 2) + " " + plainNumber(x + 18.0, 2) + " " + plainNumber(y + 8.0, 2) + " " +
                                     plainNumber(x + 28.0, 2) + " " + plainNumber(y - 4.0, 2)) +
                       attribute("fill", "none") + attribute("stroke", contourColour(field_.colours, 1, 1)) + attribute("stroke-width", "1.6") + "/>\n";
                break;
            case LegendEntry::FarPoint:
                svg += "<path" + attribute("d", arrowPath({x + 2.0, y}, {x + 28.0, y})) + attribute("fill", kInk) +
                       attribute("stroke", kInk) + attribute("stroke-width", "1.6") + "/>\n";
                break;
            case LegendEntry::GridExtent:
                svg += "<rect" + swatch + attribute("fill", "none") + attribute("stroke", kFrameColour) +
                       attribute("stroke-width", "1.2") + attribute("stroke-dasharray", "4 3") + "/>\n";
                break;
        }
    }

    void writeLegend(std::string& svg) const {
        svg += "<text" + attribute("x", kPanelLeft) + attribute("y", kLegendTop) + attribute("font-size", "13") +
               attribute("font-weight", "bold") + ">Legend</text>\n";
        double y = kLegendTop + 30.0;
        for (const LegendEntry& entry : legend_) {
            writeLegendSymbol(svg, entry.symbol, kPanelLeft, y);
            double line = y - 1.0;
            for (const std::string& text : entry.title) {
                svg += "<text" + attribute("x", kPanelLeft + 38.0) + attribute("y", line) + attribute("font-size", "11") + ">" +
                       text + "</text>\n";
                line += kLegendTitleLead;
            }
            for (const std::string& text : entry.detail) {
                svg += "<text" + attribute("x", kPanelLeft + 38.0) + attribute("y", line) + attribute("font-size", "10") +
                       attribute("fill", kMutedInk) + ">" + text + "</text>\n";
                line += kLegendDetailLead;
            }
            y += entry.height();
        }
        const double top = notesTop();
        svg += "<text" + attribute("x", kPanelLeft) + attribute("y", top + 10.0) + attribute("font-size", "10") +
               attribute("fill", kMutedInk) + ">Coordinates in " + lengthUnit_ + "; north is +y.</text>\n";
        std::string note;
        if (results_ != nullptr && !results_->completed()) {
            note = results_->outcome == Outcome::Cancelled ? "The analysis was cancelled." : "Data errors: nothing was computed.";
        } else if (results_ != nullptr) {
            const std::size_t warnings = results_->warnings.size();
            if (warnings > 0) {
                note = std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") +
                       ": a stress beyond a curve's table.";
            }
        }
        if (!note.empty()) {
            svg += "<text" + attribute("x", kPanelLeft) + attribute("y", top + 26.0) + attribute("font-size", "10") +
                   attribute("fill", kLargestColour) + ">" + xmlText(note) + "</text>\n";
        }
    }

    const Problem& problem_;
    const Results* results_;
    const PlanOptions& options_;
    const UnitNames& units_;
    const std::string lengthUnit_;
    const std::vector<SettlementPoint>& points_;
    const std::optional<PlanField> totals_;  // the results' totals, unless a field is given
    const PlanField& field_;                 // what the points and contours show
    const bool haveValues_;                  // the field's values are for exactly the problem's points
    std::optional<std::size_t> largest_;
    std::optional<SettlementGrid> grid_;
    std::optional<ContourMesh> mesh_;  // the contours of a refined grid (PlanOptions::refinedGrid)
    std::vector<bool> far_;            // per point: beyond the frame, shown by an arrow
    std::vector<ContourTrace> traces_;
    std::vector<FarPointMark> farMarks_;
    PlanLayout layout_;
    bool secondGrid_ = false;  // the contours are the second analysis's (PlanOptions::contourResults)
    ContourLevels levels_;
    PlanView view_;
    LabelSpace space_;
    bool labelEvery_ = false;
    double markerRadius_ = kMarkerRadius;
    std::vector<AreaLabel> areaLabels_;
    std::vector<PointLabel> pointLabels_;
    std::vector<ContourPath> contourPaths_;
    std::vector<ContourLabel> contourLabels_;
    std::vector<LegendEntry> legend_;
};

}  // namespace

std::string planSvg(const Problem& problem, const Results* results, const PlanOptions& options) {
    return PlanDrawing(problem, results, options).svg();
}

PlanLayout planLayout(const Problem& problem, const Results* results, const PlanOptions& options) {
    return PlanDrawing(problem, results, options).layout();
}

}  // namespace morvex
