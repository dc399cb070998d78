#include "export/PlanSvg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "export/ProblemJsonWriter.h"
#include "export/Contours.h"
#include "export/PlanGeometry.h"
#include "export/SettlementGrid.h"
#include "export/UnitNames.h"
#include "textio/ShortestFloat.h"

namespace morvex {

namespace {

// The page, in SVG user units (CSS pixels at 100 %): the title across the top, the plan's
// frame on the left, the north arrow and the legend on its right, the scale bar below.
constexpr double kCanvasWidth = 1000.0;
constexpr double kFrameLeft = 76.0;
constexpr double kFrameTop = 96.0;
constexpr double kFrameWidth = 640.0;
constexpr double kFrameMinHeight = 420.0;
constexpr double kFrameMaxHeight = 680.0;
constexpr double kPanelLeft = 744.0;
constexpr double kPanelWidth = 236.0;
constexpr double kLegendTop = kFrameTop + 96.0;
constexpr double kLegendEntryHeight = 40.0;
// Room around the drawn items, as a fraction of the plan's larger side, for the labels.
constexpr double kMarginFraction = 0.08;
constexpr int kMaxContourLevels = 12;
// Grid lines and coordinates about every tenth of the frame's width.
constexpr double kTicksAcross = 10.0;
// Contour lines shorter than this (in user units) stay unlabelled: a label would hide them.
constexpr double kMinLabelledContour = 90.0;
// Average advance of a generic sans-serif glyph, in ems, on the generous side, so that label
// boxes cover their text in any of the fonts a viewer may pick.
constexpr double kGlyphWidth = 0.6;
constexpr double kMarkerRadius = 3.2;
constexpr double kDenseMarkerRadius = 1.6;

constexpr std::string_view kInk = "#222222";
constexpr std::string_view kMutedInk = "#555555";
constexpr std::string_view kAreaFill = "#f3d9ae";
constexpr std::string_view kAreaStroke = "#9c5a1a";
constexpr std::string_view kPileStroke = "#333333";
constexpr std::string_view kLargestColour = "#c0392b";
constexpr std::string_view kFrameColour = "#8c8c8c";
constexpr std::string_view kGridColour = "#ececec";
constexpr std::string_view kWhite = "#ffffff";

// Fixed-point text with `decimals` digits, trailing zeros and a bare point dropped, and no
// "-0": plain numbers for coordinates and labels.
std::string number(double value, int decimals) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) return "0";
    std::string result(text, end);
    if (result.find('.') != std::string::npos) {
        while (result.back() == '0') result.pop_back();
        if (result.back() == '.') result.pop_back();
    }
    if (result == "-0") result = "0";
    return result;
}

// Totals keep exactly `decimals` digits, so that labels read alike; no "-0.00".
std::string fixedNumber(double value, int decimals) {
    if (!std::isfinite(value)) return "n/a";
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) return "n/a";
    std::string result(text, end);
    if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos) result.erase(0, 1);
    return result;
}

// ` name="value"`, coordinates to a hundredth of a user unit.
std::string attr(std::string_view name, std::string_view value) {
    std::string text = " ";
    text += name;
    text += "=\"";
    text += value;
    text += '"';
    return text;
}
std::string attr(std::string_view name, double value) { return attr(name, number(value, 2)); }

// Problem texts as XML character data: UTF-8, the markup characters escaped, and the control
// characters XML 1.0 forbids left out.
std::string xmlText(std::string_view text) {
    std::string escaped;
    for (const char c : utf8Text(text)) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') escaped += c;
        }
    }
    return escaped;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

double textWidth(std::string_view utf8, double fontSize) {
    const auto characters =
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) >> 6) != 0x2; });
    return static_cast<double>(characters) * fontSize * kGlyphWidth;
}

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

// Digits after the point that the multiples of a 1-2-5 step need.
int stepDecimals(double step) { return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9))); }

struct Box {
    double left, top, right, bottom;
};

// Labels claim boxes in the frame; a later label takes a place no earlier one holds, or where
// none is free, the place it shares least. The boxes are filed by the cells of a coarse grid
// over the frame, so that a question looks at the boxes nearby only: a big grid of labelled
// points stays quick.
class LabelSpace {
public:
    explicit LabelSpace(const Box& frame)
        : frame_(frame),
          columns_(cellIndex(frame.right - frame.left) + 1),
          rows_(cellIndex(frame.bottom - frame.top) + 1),
          cells_(columns_ * rows_) {}

    // The area of the box that lies on earlier boxes or outside the frame; 0 where it is free.
    double crowding(const Box& box) const {
        double crowded = (box.right - box.left) * (box.bottom - box.top) - shared(box, frame_);
        // A box filed in several of these cells counts once: each question has its own mark.
        ++question_;
        forEachCell(box, [&](std::size_t cell) {
            for (const std::size_t other : cells_[cell]) {
                if (askedIn_[other] == question_) continue;
                askedIn_[other] = question_;
                crowded += shared(box, taken_[other]);
            }
        });
        return crowded;
    }
    bool isFree(const Box& box) const { return crowding(box) <= 0.0; }

    void take(const Box& box) {
        forEachCell(box, [&](std::size_t cell) { cells_[cell].push_back(taken_.size()); });
        taken_.push_back(box);
        askedIn_.push_back(0);
    }

    // Of the candidate boxes, the index of the first free one, which is taken, else of the
    // least crowded, which is not: where every place is crowded, later labels gain nothing by
    // avoiding it, and a crowded plan (thousands of labelled points) stays quick to place.
    std::size_t claim(const std::vector<Box>& candidates) {
        std::size_t best = 0;
        double least = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            const double crowded = crowding(candidates[k]);
            if (crowded <= 0.0) {
                take(candidates[k]);
                return k;
            }
            if (crowded < least) {
                least = crowded;
                best = k;
            }
        }
        return best;
    }

private:
    static constexpr double kCell = 24.0;

    static std::size_t cellIndex(double offset) {
        return offset > 0.0 ? static_cast<std::size_t>(std::min(offset / kCell, 1e6)) : 0;
    }

    // The cells the box covers; a box beyond the frame is filed in the edge cells.
    template <typename Each>
    void forEachCell(const Box& box, Each each) const {
        const std::size_t left = std::min(cellIndex(box.left - frame_.left), columns_ - 1);
        const std::size_t right = std::min(cellIndex(box.right - frame_.left), columns_ - 1);
        const std::size_t top = std::min(cellIndex(box.top - frame_.top), rows_ - 1);
        const std::size_t bottom = std::min(cellIndex(box.bottom - frame_.top), rows_ - 1);
        for (std::size_t row = top; row <= bottom; ++row) {
            for (std::size_t column = left; column <= right; ++column) each(row * columns_ + column);
        }
    }

    static double shared(const Box& a, const Box& b) {
        const double width = std::min(a.right, b.right) - std::max(a.left, b.left);
        const double height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
        return width > 0.0 && height > 0.0 ? width * height : 0.0;
    }

    Box frame_;
    std::size_t columns_;
    std::size_t rows_;
    std::vector<Box> taken_;
    std::vector<std::vector<std::size_t>> cells_;  // per cell, the boxes that cover it
    mutable std::vector<std::uint64_t> askedIn_;   // per box, the last question that counted it
    mutable std::uint64_t question_ = 0;
};

// Plan coordinates to the page: one scale for x and y, y turned so that north (+y) is up.
struct View {
    double xMin, xMax, yMin, yMax, scale, frameHeight;

    double sx(double x) const { return kFrameLeft + (x - xMin) * scale; }
    double sy(double y) const { return kFrameTop + (yMax - y) * scale; }
    double sx(float x) const { return sx(static_cast<double>(x)); }
    double sy(float y) const { return sy(static_cast<double>(y)); }
    Box frame() const { return {kFrameLeft, kFrameTop, kFrameLeft + kFrameWidth, kFrameTop + frameHeight}; }
};

// The drawn extent with its margin, widened to the frame's proportions about its centre.
View makeView(PlanExtent extent) {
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

// The colour of contour level k of n: from a light to a deep blue as the settlement grows.
std::string rampColour(std::size_t k, std::size_t n) {
    constexpr double kLight[3] = {107.0, 174.0, 214.0};
    constexpr double kDeep[3] = {8.0, 48.0, 107.0};
    const double t = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 1.0;
    constexpr char kHex[] = "0123456789abcdef";
    std::string colour = "#";
    for (std::size_t c = 0; c < 3; ++c) {
        const auto channel = static_cast<unsigned>(std::lround(kLight[c] + t * (kDeep[c] - kLight[c])));
        colour += kHex[channel >> 4];
        colour += kHex[channel & 0xF];
    }
    return colour;
}

// A text in `fill` over a halo in `halo`, so that it stays legible over lines; SVG 1.1 has no
// paint order, hence the two elements. `font` holds the font attributes.
void haloText(std::string& svg, double x, double y, std::string_view anchor, std::string_view font,
              std::string_view fill, std::string_view content, std::string_view halo, std::string_view transform = {}) {
    for (int pass = 0; pass < 2; ++pass) {
        svg += "<text" + attr("x", x) + attr("y", y) + attr("text-anchor", anchor);
        if (!transform.empty()) svg += attr("transform", transform);
        svg += font;
        if (pass == 0) {
            svg += attr("fill", "none") + attr("stroke", halo) + attr("stroke-width", "3") +
                   attr("stroke-linejoin", "round");
        } else {
            svg += attr("fill", fill);
        }
        svg += ">";
        svg += content;
        svg += "</text>\n";
    }
}

struct PointLabel {
    std::size_t point;
    double x, y;  // start of the text's baseline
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

struct LegendEntry {
    enum Symbol { Area, Pile, Point, Largest, Contour, GridExtent } symbol;
    std::string title;
    std::string detail;
};

// Where along a line (page coordinates) a label of `width` fits: at one of its eighths, the
// middle first. The text runs along the line, kept upright, where the line is within 45
// degrees of level; where it is steeper the text stays level (a 6 on end reads as a 9), and
// such places are taken only when no flatter one is free.
std::optional<ContourLabel> placeContourLabel(std::vector<PlanXY> points, bool closed, double width, double fontSize,
                                              LabelSpace& space) {
    if (closed && !points.empty()) points.push_back(points.front());
    std::vector<double> along(points.size(), 0.0);
    for (std::size_t k = 1; k < points.size(); ++k) {
        along[k] = along[k - 1] + std::hypot(points[k].x - points[k - 1].x, points[k].y - points[k - 1].y);
    }
    if (points.size() < 2 || along.back() < std::max(kMinLabelledContour, 2.0 * width)) return std::nullopt;
    struct Candidate {
        ContourLabel label;
        Box box;
    };
    std::optional<Candidate> steep;
    for (const double fraction : {0.5, 0.25, 0.75, 0.375, 0.625, 0.125, 0.875}) {
        const double target = fraction * along.back();
        std::size_t k = 1;
        while (k + 1 < points.size() && along[k] < target) ++k;
        const double piece = along[k] - along[k - 1];
        const double t = piece > 0.0 ? (target - along[k - 1]) / piece : 0.0;
        const double x = points[k - 1].x + t * (points[k].x - points[k - 1].x);
        const double y = points[k - 1].y + t * (points[k].y - points[k - 1].y);
        double angle =
            std::atan2(points[k].y - points[k - 1].y, points[k].x - points[k - 1].x) * 180.0 / std::numbers::pi;
        if (angle > 90.0) angle -= 180.0;
        if (angle < -90.0) angle += 180.0;
        const bool flat = std::fabs(angle) <= 45.0;
        if (!flat) angle = 0.0;
        // The box along the axes around the turned text.
        const double radians = angle * std::numbers::pi / 180.0;
        const double halfX =
            0.5 * (std::fabs(width * std::cos(radians)) + std::fabs(fontSize * std::sin(radians))) + 2.0;
        const double halfY =
            0.5 * (std::fabs(width * std::sin(radians)) + std::fabs(fontSize * std::cos(radians))) + 2.0;
        const Candidate candidate{{x, y, angle, {}, {}}, {x - halfX, y - halfY, x + halfX, y + halfY}};
        if (!space.isFree(candidate.box)) continue;
        if (flat) {
            space.take(candidate.box);
            return candidate.label;
        }
        if (!steep) steep = candidate;
    }
    if (!steep) return std::nullopt;
    space.take(steep->box);
    return steep->label;
}

std::string diamondPath(double x, double y, double half) {
    return "M" + number(x, 2) + " " + number(y - half, 2) + " L" + number(x + half, 2) + " " + number(y, 2) + " L" +
           number(x, 2) + " " + number(y + half, 2) + " L" + number(x - half, 2) + " " + number(y, 2) + " Z";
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
          settlementUnit_(units_.settlement),
          settlementDecimals_(problem.unitSystem == kUnitSystemSI ? 1 : 2),
          points_(problem.points),
          haveTotals_(results != nullptr && results->completed() && results->pointCount() == problem.points.size()),
          view_(),
          space_(Box{0.0, 0.0, 1.0, 1.0}) {
        findLargest();
        findContourGrid();
        PlanExtent extent = loadsExtent(problem_);
        for (const SettlementPoint& point : points_) {
            extent.include(static_cast<double>(point.x), static_cast<double>(point.y));
        }
        if (grid_) {
            extent.include(grid_->xs.front(), grid_->ys.front());
            extent.include(grid_->xs.back(), grid_->ys.back());
        }
        view_ = makeView(extent);
        space_ = LabelSpace(view_.frame());
        // Markers first, so that no label covers a point; the loads' labels next, as they
        // belong at their centres; then the points' and, in what room is left, the contours'.
        placeMarkers();
        placeAreaLabels();
        placePointLabels();
        traceContourLines();
        buildLegend();
    }

    std::string svg() const {
        std::string svg;
        writeHeader(svg);
        writeAxes(svg);
        svg += "<g" + attr("clip-path", "url(#planFrame)") + ">\n";
        writeLoads(svg);
        writeContours(svg);
        writePileGroups(svg);
        writePoints(svg);
        writeLabels(svg);
        svg += "</g>\n";
        const Box frame = view_.frame();
        svg += "<rect" + attr("x", frame.left) + attr("y", frame.top) + attr("width", kFrameWidth) +
               attr("height", view_.frameHeight) + attr("fill", "none") + attr("stroke", kFrameColour) +
               attr("stroke-width", "1") + "/>\n";
        writeScaleBar(svg);
        writeNorthArrow(svg);
        writeLegend(svg);
        svg += "</svg>\n";
        return svg;
    }

private:
    bool hasPlace(const SettlementPoint& point) const { return std::isfinite(point.x) && std::isfinite(point.y); }
    bool isLargest(std::size_t p) const { return largest_ && *largest_ == p; }

    void findLargest() {
        if (!haveTotals_) return;
        for (std::size_t p = 0; p < points_.size(); ++p) {
            const float total = results_->totalSettlement(p);
            if (!std::isfinite(total) || !hasPlace(points_[p])) continue;
            if (!largest_ || total > results_->totalSettlement(*largest_)) largest_ = p;
        }
    }

    // The second analysis when given, else the labelled points; nothing unless a grid.
    void findContourGrid() {
        contourSource_ = options_.contourResults != nullptr ? options_.contourResults : results_;
        if (contourSource_ == nullptr || !contourSource_->completed() ||
            contourSource_->pointCount() != contourSource_->points.size()) {
            return;
        }
        grid_ = settlementGrid(contourSource_->points, contourSource_->totalSettlements(), options_.cancel);
        if (!grid_) return;
        double low = std::numeric_limits<double>::infinity();
        double high = -std::numeric_limits<double>::infinity();
        for (const double value : grid_->values) {
            if (!std::isfinite(value)) continue;
            low = std::min(low, value);
            high = std::max(high, value);
        }
        levels_ = contourLevels(low, high, kMaxContourLevels);
    }

    void placeMarkers() {
        const bool manyPoints = points_.size() > kMaxAutomaticPointLabels;
        labelEvery_ =
            options_.pointLabels == PointLabels::All || (options_.pointLabels == PointLabels::Automatic && !manyPoints);
        markerRadius_ = labelEvery_ || !manyPoints ? kMarkerRadius : kDenseMarkerRadius;
        for (const SettlementPoint& point : points_) {
            if (!hasPlace(point)) continue;
            const double x = view_.sx(point.x);
            const double y = view_.sy(point.y);
            space_.take({x - markerRadius_, y - markerRadius_, x + markerRadius_, y + markerRadius_});
        }
    }

    // At the centre where that is free, else just above, below or beside it.
    void placeAreaLabel(double x, double y, std::string id, std::string load) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        const double cx = view_.sx(x);
        const double cy = view_.sy(y);
        const double half = 0.5 * std::max(textWidth(id, 12.0), textWidth(load, 10.0)) + 2.0;
        const double shifts[][2] = {{0.0, 0.0}, {0.0, -20.0}, {0.0, 20.0}, {half + 8.0, 0.0}, {-half - 8.0, 0.0}};
        std::vector<Box> candidates;
        for (const auto& shift : shifts) {
            candidates.push_back(
                {cx + shift[0] - half, cy + shift[1] - 13.0, cx + shift[0] + half, cy + shift[1] + 15.0});
        }
        const std::size_t chosen = space_.claim(candidates);
        areaLabels_.push_back({cx + shifts[chosen][0], cy + shifts[chosen][1], std::move(id), std::move(load)});
    }

    void placeAreaLabels() {
        const std::string pressure(units_.pressure);
        for (const LoadedArea& area : problem_.areas) {
            placeAreaLabel(static_cast<double>(area.x), static_cast<double>(area.y), xmlText(trimmed(area.id)),
                           shortestFloatText(area.loading) + " " + pressure);
        }
        const std::string force(units_.force);
        for (std::size_t g = 0; g < problem_.pileGroups.size(); ++g) {
            const PileGroup& group = problem_.pileGroups[g];
            placeAreaLabel(static_cast<double>(group.x), static_cast<double>(group.y), "PG" + std::to_string(g + 1),
                           shortestFloatText(group.loading) + " " + force);
        }
    }

    std::string totalText(std::size_t p) const {
        return fixedNumber(static_cast<double>(results_->totalSettlement(p)), settlementDecimals_) + " " +
               settlementUnit_;
    }

    // "P<number>" in grey, then the total with its unit.
    std::string pointText(std::size_t p) const {
        std::string text = "<tspan" + attr("fill", "#666666") + attr("font-size", "10") + ">P" +
                           std::to_string(points_[p].number) + "</tspan>";
        if (haveTotals_) text += " " + totalText(p);
        return text;
    }

    double pointTextWidth(std::size_t p) const {
        double width = textWidth("P" + std::to_string(points_[p].number), 10.0);
        if (haveTotals_) width += textWidth(" " + totalText(p), 11.0);
        return width;
    }

    // The largest total's label first, so that it gets its first choice of place.
    void placePointLabels() {
        std::vector<std::size_t> order;
        if (largest_) order.push_back(*largest_);
        if (labelEvery_) {
            for (std::size_t p = 0; p < points_.size(); ++p) {
                if (!isLargest(p)) order.push_back(p);
            }
        }
        // Right above, right below, left above, left below, above, below: the first free, else
        // the least crowded (an overlapping label is better than an unlabelled total).
        struct Place {
            double dx, dy, anchorShare;  // anchorShare: the part of the width left of x
        };
        constexpr Place kPlaces[] = {{6.0, -6.0, 0.0},  {6.0, 14.0, 0.0}, {-6.0, -6.0, 1.0},
                                     {-6.0, 14.0, 1.0}, {0.0, -9.0, 0.5}, {0.0, 18.0, 0.5}};
        for (const std::size_t p : order) {
            if (!hasPlace(points_[p])) continue;
            const double x = view_.sx(points_[p].x);
            const double y = view_.sy(points_[p].y);
            const double width = pointTextWidth(p);
            std::vector<Box> candidates;
            for (const Place& place : kPlaces) {
                const double left = x + place.dx - place.anchorShare * width;
                candidates.push_back({left - 1.0, y + place.dy - 11.0, left + width + 1.0, y + place.dy + 3.0});
            }
            const std::size_t chosen = space_.claim(candidates);
            pointLabels_.push_back({p, candidates[chosen].left + 1.0, y + kPlaces[chosen].dy});
        }
    }

    // Each level in its colour, one path per level, labelled where a label fits.
    void traceContourLines() {
        for (std::size_t k = 0; k < levels_.levels.size(); ++k) {
            if (options_.cancel != nullptr && options_.cancel->load(std::memory_order_relaxed)) return;
            const double level = levels_.levels[k];
            const std::string colour = rampColour(k, levels_.levels.size());
            const std::string text = number(level, levels_.decimals);
            ContourPath path{{}, colour};
            for (const ContourLine& line : traceContours(*grid_, level, options_.cancel)) {
                std::vector<PlanXY> page;
                for (const PlanXY& vertex : line.vertices) page.push_back({view_.sx(vertex.x), view_.sy(vertex.y)});
                for (std::size_t v = 0; v < page.size(); ++v) {
                    path.path += v == 0 ? 'M' : 'L';
                    path.path += number(page[v].x, 2);
                    path.path += ' ';
                    path.path += number(page[v].y, 2);
                }
                if (line.closed) path.path += 'Z';
                if (std::optional<ContourLabel> label =
                        placeContourLabel(std::move(page), line.closed, textWidth(text, 10.0), 10.0, space_)) {
                    label->text = text;
                    label->colour = colour;
                    contourLabels_.push_back(std::move(*label));
                }
            }
            if (!path.path.empty()) contourPaths_.push_back(std::move(path));
        }
    }

    // Only what the plan shows.
    void buildLegend() {
        if (!problem_.areas.empty()) {
            legend_.push_back(
                {LegendEntry::Area, "Loaded area", "id, pressure (" + std::string(units_.pressure) + ")"});
        }
        if (!problem_.pileGroups.empty()) {
            legend_.push_back(
                {LegendEntry::Pile, "Pile group footprint", "number, total load (" + std::string(units_.force) + ")"});
        }
        if (!points_.empty()) {
            legend_.push_back({LegendEntry::Point, "Settlement point",
                               haveTotals_ ? "number, total settlement (" + settlementUnit_ + ")" : "number"});
        }
        if (largest_) {
            legend_.push_back({LegendEntry::Largest, "Largest settlement",
                               totalText(*largest_) + " at point " + std::to_string(points_[*largest_].number)});
        }
        if (!contourPaths_.empty()) {
            const std::string source =
                contourSource_ != results_
                    ? "from a " + std::to_string(grid_->xs.size()) + " x " + std::to_string(grid_->ys.size()) + " grid"
                    : "from the points' grid";
            legend_.push_back(
                {LegendEntry::Contour, "Total settlement contour",
                 "every " + number(levels_.interval, levels_.decimals) + " " + settlementUnit_ + ", " + source});
            legend_.push_back({LegendEntry::GridExtent, "Extent of the contour grid", "contours end at its edge"});
        }
    }

    double notesTop() const {
        return kLegendTop + 30.0 + kLegendEntryHeight * static_cast<double>(legend_.size()) + 8.0;
    }

    void writeHeader(std::string& svg) const {
        const double height = std::max(view_.frame().bottom + 100.0, notesTop() + 70.0);
        svg += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
        svg += "<svg" + attr("xmlns", "http://www.w3.org/2000/svg") + attr("version", "1.1") +
               attr("width", kCanvasWidth) + attr("height", height) +
               attr("viewBox", "0 0 " + number(kCanvasWidth, 2) + " " + number(height, 2)) +
               attr("font-family", "sans-serif") + attr("fill", kInk) + ">\n";
        const std::string title0 = xmlText(trimmed(problem_.title[0]));
        const std::string title1 = xmlText(trimmed(problem_.title[1]));
        svg += "<title>" + (title0.empty() ? std::string("Plan view") : title0) + "</title>\n";
        svg += "<defs>\n";
        svg += "<pattern" + attr("id", "pileHatch") + attr("patternUnits", "userSpaceOnUse") + attr("width", "6") +
               attr("height", "6") + attr("patternTransform", "rotate(45)") + ">";
        svg += "<rect" + attr("width", "6") + attr("height", "6") + attr("fill", "#eeeeee") + "/>";
        svg += "<line" + attr("x1", "0") + attr("y1", "0") + attr("x2", "0") + attr("y2", "6") +
               attr("stroke", "#555555") + attr("stroke-width", "1.4") + "/></pattern>\n";
        const Box frame = view_.frame();
        svg += "<clipPath" + attr("id", "planFrame") + "><rect" + attr("x", frame.left) + attr("y", frame.top) +
               attr("width", kFrameWidth) + attr("height", view_.frameHeight) + "/></clipPath>\n";
        svg += "</defs>\n";
        svg += "<rect" + attr("x", "0") + attr("y", "0") + attr("width", kCanvasWidth) + attr("height", height) +
               attr("fill", kWhite) + "/>\n";
        svg += "<text" + attr("x", kFrameLeft) + attr("y", "32") + attr("font-size", "18") +
               attr("font-weight", "bold") + ">" + title0 + "</text>\n";
        if (!title1.empty()) {
            svg += "<text" + attr("x", kFrameLeft) + attr("y", "54") + attr("font-size", "13") + ">" + title1 +
                   "</text>\n";
        }
        svg += "<text" + attr("x", kFrameLeft) + attr("y", "76") + attr("font-size", "12") + attr("fill", kMutedInk) +
               ">" +
               (haveTotals_ ? "Plan view: loaded areas and total settlement (" + settlementUnit_ + ")"
                            : std::string("Plan view: loaded areas and settlement points")) +
               "</text>\n";
    }

    // The frame's background, light grid lines at round coordinates, their values outside.
    void writeAxes(std::string& svg) const {
        const Box frame = view_.frame();
        svg += "<rect" + attr("x", frame.left) + attr("y", frame.top) + attr("width", kFrameWidth) +
               attr("height", view_.frameHeight) + attr("fill", kWhite) + "/>\n";
        const double step = roundLength((view_.xMax - view_.xMin) / kTicksAcross, true);
        const int decimals = stepDecimals(step);
        std::string lines;
        std::string marks;
        std::string labels;
        // Multiples of the step, not sums, so no error accumulates.
        const auto firstColumn = static_cast<long long>(std::ceil(view_.xMin / step));
        for (auto k = firstColumn; static_cast<double>(k) * step <= view_.xMax; ++k) {
            const double x = view_.sx(static_cast<double>(k) * step);
            lines +=
                "<line" + attr("x1", x) + attr("y1", frame.top) + attr("x2", x) + attr("y2", frame.bottom) + "/>\n";
            marks += "<line" + attr("x1", x) + attr("y1", frame.bottom) + attr("x2", x) +
                     attr("y2", frame.bottom + 5.0) + "/>\n";
            labels += "<text" + attr("x", x) + attr("y", frame.bottom + 18.0) + attr("text-anchor", "middle") + ">" +
                      number(static_cast<double>(k) * step, decimals) + "</text>\n";
        }
        const auto firstRow = static_cast<long long>(std::ceil(view_.yMin / step));
        for (auto k = firstRow; static_cast<double>(k) * step <= view_.yMax; ++k) {
            const double y = view_.sy(static_cast<double>(k) * step);
            lines +=
                "<line" + attr("x1", frame.left) + attr("y1", y) + attr("x2", frame.right) + attr("y2", y) + "/>\n";
            marks += "<line" + attr("x1", frame.left - 5.0) + attr("y1", y) + attr("x2", frame.left) + attr("y2", y) +
                     "/>\n";
            labels += "<text" + attr("x", frame.left - 8.0) + attr("y", y + 3.5) + attr("text-anchor", "end") + ">" +
                      number(static_cast<double>(k) * step, decimals) + "</text>\n";
        }
        svg += "<g" + attr("stroke", kGridColour) + attr("stroke-width", "1") + ">\n" + lines + "</g>\n";
        svg += "<g" + attr("stroke", kFrameColour) + attr("stroke-width", "1") + ">\n" + marks + "</g>\n";
        svg += "<g" + attr("font-size", "10") + attr("fill", "#444444") + ">\n" + labels + "</g>\n";
        svg += "<text" + attr("x", frame.left + 0.5 * kFrameWidth) + attr("y", frame.bottom + 34.0) +
               attr("text-anchor", "middle") + attr("font-size", "11") + attr("fill", "#444444") + ">x (" +
               lengthUnit_ + ")</text>\n";
        const double middle = frame.top + 0.5 * view_.frameHeight;
        svg += "<text" + attr("x", "22") + attr("y", middle) + attr("text-anchor", "middle") + attr("font-size", "11") +
               attr("fill", "#444444") + attr("transform", "rotate(-90 22 " + number(middle, 2) + ")") + ">y (" +
               lengthUnit_ + ")</text>\n";
    }

    void writeLoads(std::string& svg) const {
        const std::string style = attr("fill", kAreaFill) + attr("stroke", kAreaStroke) + attr("stroke-width", "1.4");
        for (const LoadedArea& area : problem_.areas) {
            if (area.shape == kShapeCircle) {
                const double radius = 0.5 * std::fabs(double(area.xLength)) * view_.scale;
                if (!std::isfinite(radius) || !std::isfinite(area.x) || !std::isfinite(area.y)) continue;
                svg += "<circle" + attr("class", "area") + attr("cx", view_.sx(area.x)) + attr("cy", view_.sy(area.y)) +
                       attr("r", radius) + style + "/>\n";
                continue;
            }
            std::string outline;
            bool finite = true;
            for (const PlanXY& corner : rectangleOutline(area)) {
                finite = finite && std::isfinite(corner.x) && std::isfinite(corner.y);
                if (!outline.empty()) outline += ' ';
                outline += number(view_.sx(corner.x), 2) + "," + number(view_.sy(corner.y), 2);
            }
            if (finite) {
                svg += "<polygon" + attr("class", "area") + attr("points", outline) + style +
                       attr("stroke-linejoin", "round") + "/>\n";
            }
        }
    }

    // The contour grid's outline under the lines, for contours stop at its edge.
    void writeContours(std::string& svg) const {
        if (contourPaths_.empty()) return;
        const double left = view_.sx(grid_->xs.front());
        const double top = view_.sy(grid_->ys.back());
        svg += "<rect" + attr("x", left) + attr("y", top) + attr("width", view_.sx(grid_->xs.back()) - left) +
               attr("height", view_.sy(grid_->ys.front()) - top) + attr("fill", "none") + attr("stroke", kFrameColour) +
               attr("stroke-width", "1") + attr("stroke-dasharray", "4 3") + "/>\n";
        for (const ContourPath& path : contourPaths_) {
            svg += "<path" + attr("class", "contour") + attr("d", path.path) + attr("fill", "none") +
                   attr("stroke", path.colour) + attr("stroke-width", "1.4") + attr("stroke-linejoin", "round") +
                   attr("stroke-linecap", "round") + "/>\n";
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
            svg += "<rect" + attr("class", "pile-group") + attr("x", view_.sx(group.x) - 0.5 * shownWidth) +
                   attr("y", view_.sy(group.y) - 0.5 * shownHeight) + attr("width", shownWidth) +
                   attr("height", shownHeight) + attr("fill", "url(#pileHatch)") + attr("stroke", kPileStroke) +
                   attr("stroke-width", "1.4") + "/>\n";
        }
    }

    void writePoints(std::string& svg) const {
        for (std::size_t p = 0; p < points_.size(); ++p) {
            if (!hasPlace(points_[p]) || isLargest(p)) continue;
            const double x = view_.sx(points_[p].x);
            const double y = view_.sy(points_[p].y);
            svg += "<circle" + attr("class", "point") + attr("cx", x) + attr("cy", y) + attr("r", markerRadius_);
            svg += markerRadius_ < kMarkerRadius
                       ? attr("fill", "#777777")
                       : attr("fill", kInk) + attr("stroke", kWhite) + attr("stroke-width", "1");
            svg += "/>\n";
        }
        if (largest_) {
            svg += "<path" + attr("class", "largest-point") +
                   attr("d", diamondPath(view_.sx(points_[*largest_].x), view_.sy(points_[*largest_].y), 5.5)) +
                   attr("fill", kLargestColour) + attr("stroke", kWhite) + attr("stroke-width", "1") + "/>\n";
        }
    }

    void writeLabels(std::string& svg) const {
        const std::string idFont = attr("font-size", "12") + attr("font-weight", "bold");
        const std::string smallFont = attr("font-size", "10");
        for (const AreaLabel& label : areaLabels_) {
            haloText(svg, label.x, label.y - 1.0, "middle", idFont, kInk, label.id, kAreaFill);
            haloText(svg, label.x, label.y + 11.0, "middle", smallFont, kInk, label.load, kAreaFill);
        }
        for (const ContourLabel& label : contourLabels_) {
            const std::string turn =
                "rotate(" + number(label.angle, 2) + " " + number(label.x, 2) + " " + number(label.y, 2) + ")";
            haloText(svg, label.x, label.y + 3.5, "middle", smallFont, label.colour, label.text, kWhite, turn);
        }
        const std::string pointFont = attr("font-size", "11");
        for (const PointLabel& label : pointLabels_) {
            const bool largest = isLargest(label.point);
            haloText(svg, label.x, label.y, "start", largest ? pointFont + attr("font-weight", "bold") : pointFont,
                     largest ? kLargestColour : kInk, pointText(label.point), kWhite);
        }
    }

    // A round length near a quarter of the frame, in four alternating parts.
    void writeScaleBar(std::string& svg) const {
        const double length = roundLength(0.25 * (view_.xMax - view_.xMin), false);
        const double left = kFrameLeft;
        const double top = view_.frame().bottom + 56.0;
        const double part = 0.25 * length * view_.scale;
        for (int k = 0; k < 4; ++k) {
            svg += "<rect" + attr("x", left + part * k) + attr("y", top) + attr("width", part) + attr("height", "6") +
                   attr("fill", k % 2 == 0 ? kInk : kWhite) + attr("stroke", kInk) + attr("stroke-width", "1") + "/>\n";
        }
        const int decimals = stepDecimals(0.5 * length);
        for (int k = 0; k <= 2; ++k) {
            svg += "<text" + attr("x", left + 2.0 * part * k) + attr("y", top + 20.0) + attr("text-anchor", "middle") +
                   attr("font-size", "10") + ">" + number(0.5 * length * k, decimals) + "</text>\n";
        }
        svg += "<text" + attr("x", left + 4.0 * part + 10.0) + attr("y", top + 7.0) + attr("font-size", "11") + ">" +
               lengthUnit_ + "</text>\n";
    }

    void writeNorthArrow(std::string& svg) const {
        const double x = kPanelLeft + 0.5 * kPanelWidth;
        const double top = kFrameTop + 22.0;
        auto half = [&](double side) {
            return "M" + number(x, 2) + " " + number(top, 2) + " L" + number(x + side, 2) + " " +
                   number(top + 44.0, 2) + " L" + number(x, 2) + " " + number(top + 34.0, 2) + " Z";
        };
        svg += "<g" + attr("stroke", kInk) + attr("stroke-width", "1.2") + attr("stroke-linejoin", "round") + ">\n";
        svg += "<path" + attr("d", half(11.0)) + attr("fill", kWhite) + "/>\n";
        svg += "<path" + attr("d", half(-11.0)) + attr("fill", kInk) + "/>\n";
        svg += "</g>\n";
        svg += "<text" + attr("x", x) + attr("y", top - 6.0) + attr("text-anchor", "middle") + attr("font-size", "14") +
               attr("font-weight", "bold") + ">N</text>\n";
    }

    void writeLegendSymbol(std::string& svg, LegendEntry::Symbol symbol, double x, double y) const {
        const std::string swatch = attr("x", x) + attr("y", y - 8.0) + attr("width", "28") + attr("height", "16");
        switch (symbol) {
            case LegendEntry::Area:
                svg += "<rect" + swatch + attr("fill", kAreaFill) + attr("stroke", kAreaStroke) +
                       attr("stroke-width", "1.2") + "/>\n";
                break;
            case LegendEntry::Pile:
                svg += "<rect" + swatch + attr("fill", "url(#pileHatch)") + attr("stroke", kPileStroke) +
                       attr("stroke-width", "1.2") + "/>\n";
                break;
            case LegendEntry::Point:
                svg += "<circle" + attr("cx", x + 14.0) + attr("cy", y) + attr("r", kMarkerRadius) +
                       attr("fill", kInk) + attr("stroke", kWhite) + attr("stroke-width", "1") + "/>\n";
                break;
            case LegendEntry::Largest:
                svg += "<path" + attr("d", diamondPath(x + 14.0, y, 5.5)) + attr("fill", kLargestColour) +
                       attr("stroke", kWhite) + attr("stroke-width", "1") + "/>\n";
                break;
            case LegendEntry::Contour:
                svg += "<path" +
                       attr("d", "M" + number(x, 2) + " " + number(y + 4.0, 2) + " C" + number(x + 10.0, 2) + " " +
                                     number(y - 8.0, 2) + " " + number(x + 18.0, 2) + " " + number(y + 8.0, 2) + " " +
                                     number(x + 28.0, 2) + " " + number(y - 4.0, 2)) +
                       attr("fill", "none") + attr("stroke", rampColour(1, 1)) + attr("stroke-width", "1.6") + "/>\n";
                break;
            case LegendEntry::GridExtent:
                svg += "<rect" + swatch + attr("fill", "none") + attr("stroke", kFrameColour) +
                       attr("stroke-width", "1.2") + attr("stroke-dasharray", "4 3") + "/>\n";
                break;
        }
    }

    void writeLegend(std::string& svg) const {
        svg += "<text" + attr("x", kPanelLeft) + attr("y", kLegendTop) + attr("font-size", "13") +
               attr("font-weight", "bold") + ">Legend</text>\n";
        for (std::size_t k = 0; k < legend_.size(); ++k) {
            const double y = kLegendTop + 30.0 + kLegendEntryHeight * static_cast<double>(k);
            writeLegendSymbol(svg, legend_[k].symbol, kPanelLeft, y);
            svg += "<text" + attr("x", kPanelLeft + 38.0) + attr("y", y - 1.0) + attr("font-size", "11") + ">" +
                   legend_[k].title + "</text>\n";
            svg += "<text" + attr("x", kPanelLeft + 38.0) + attr("y", y + 13.0) + attr("font-size", "10") +
                   attr("fill", kMutedInk) + ">" + legend_[k].detail + "</text>\n";
        }
        const double top = notesTop();
        svg += "<text" + attr("x", kPanelLeft) + attr("y", top + 10.0) + attr("font-size", "10") +
               attr("fill", kMutedInk) + ">Coordinates in " + lengthUnit_ + "; north is +y.</text>\n";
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
            svg += "<text" + attr("x", kPanelLeft) + attr("y", top + 26.0) + attr("font-size", "10") +
                   attr("fill", kLargestColour) + ">" + xmlText(note) + "</text>\n";
        }
    }

    const Problem& problem_;
    const Results* results_;
    const PlanOptions& options_;
    const UnitNames& units_;
    const std::string lengthUnit_;
    const std::string settlementUnit_;
    const int settlementDecimals_;
    const std::vector<SettlementPoint>& points_;
    const bool haveTotals_;  // results for exactly the problem's points
    std::optional<std::size_t> largest_;
    const Results* contourSource_ = nullptr;
    std::optional<SettlementGrid> grid_;
    ContourLevels levels_;
    View view_;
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

}  // namespace morvex
