/*
 * Decides where the plan view's labels go. textWidth estimates how wide a text is, and
 * wrappedLines breaks a text to a width. LabelSpace files the boxes already taken and the line
 * segments in square cells laid over the frame, so that crowding only examines nearby items; it
 * scores a box by its area outside the frame, its overlap with taken boxes, and any line crossing
 * it. claim, claimFree and placeAlongLine choose among candidate places and take the one chosen. A
 * question only sees the lines and boxes added before it, so lines should be added before labels
 * are placed.
 */
#include "export/LabelPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace morvex {

namespace {

// Average advance of a generic sans-serif glyph, in ems, on the generous side.
constexpr double kGlyphWidth = 0.6;
// The side of LabelSpace's filing cells, in user units.
constexpr double kCell = 24.0;
// Lines shorter than this (in user units) stay unlabelled: a label would hide them.
constexpr double kMinLabelledLine = 90.0;

// Offsets of zero or less, and NaN, fall in cell 0. Large offsets are capped at 1e6 cells before
// the cast, so even an infinite offset converts. For example, 50 units gives cell 2.
std::size_t cellIndex(double offset) {
    return offset > 0.0 ? static_cast<std::size_t>(std::min(offset / kCell, 1e6)) : 0;
}

// Boxes that only touch, or do not meet, share an area of zero.
double shared(const PageBox& a, const PageBox& b) {
    const double width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0.0 && height > 0.0 ? width * height : 0.0;
}

}  // namespace

double textWidth(std::string_view utf8, double fontSize) {
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter
    // counts once. Five characters at font size 10 come to 5 × 10 × 0.6 = 30 units.
    const auto characters =
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) >> 6) != 0x2; });
    return static_cast<double>(characters) * fontSize * kGlyphWidth;
}

std::vector<std::string> wrappedLines(std::string_view utf8, double fontSize, double width) {
    // Starting with one empty line makes an empty text come out as one line.
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    // The `<=` lets the piece after the last space be read; after that piece, start becomes size +
    // 1 and the loop ends.
    while (start <= utf8.size()) {
        // The next piece: up to a space that may break, taken whole.
        std::size_t end = utf8.find(' ', start);
        // A space right after a digit is not a break, so the search moves on to the next space:
        // "10 %" stays one piece.
        while (end != std::string_view::npos && end > start && utf8[end - 1] >= '0' && utf8[end - 1] <= '9') {
            end = utf8.find(' ', end + 1);
        }
        if (end == std::string_view::npos) end = utf8.size();
        const std::string_view piece = utf8.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;  // a run of spaces breaks as one
        std::string& line = lines.back();
        if (line.empty()) {
            line = piece;
        } else if (textWidth(line, fontSize) + textWidth(piece, fontSize) + textWidth(" ", fontSize) <= width) {
            line += ' ';
            line += piece;
        } else {
            // A piece that does not fit starts a new line, even if that piece alone is wider than
            // `width`.
            lines.emplace_back(piece);
        }
    }
    return lines;
}

bool segmentCrossesBox(PlanXY a, PlanXY b, const PageBox& box) {
    // Liang-Barsky: the part of the segment within each pair of the box's sides.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int k = 0; k < 4; ++k) {
        // When the segment is parallel to this pair of sides, it misses the box if it starts
        // beyond this side.
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        // A negative p means the segment enters across this side, which raises t0; a positive p
        // means it leaves, which lowers t1.
        if (p[k] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        // If the segment enters after it leaves, no part of it lies inside. When t0 equals t1, a
        // touch, it still counts as crossing.
        if (t0 > t1) return false;
    }
    return true;
}

// A frame 100 units wide gives cellIndex(100) = 4, so 5 columns. The +1 leaves room for the
// frame's right and bottom edges.
LabelSpace::LabelSpace(const PageBox& frame)
    : frame_(frame),
      columns_(cellIndex(frame.right - frame.left) + 1),
      rows_(cellIndex(frame.bottom - frame.top) + 1),
      cells_(columns_ * rows_),
      segmentCells_(columns_ * rows_) {}

// The cells the box covers; a box beyond the frame is filed in the edge cells.
template <typename Each>
void LabelSpace::forEachCell(const PageBox& box, Each each) const {
    // Negative offsets go to cell 0 and offsets past the frame are clamped to the last column or
    // row, so every box lands in some cells.
    const std::size_t left = std::min(cellIndex(box.left - frame_.left), columns_ - 1);
    const std::size_t right = std::min(cellIndex(box.right - frame_.left), columns_ - 1);
    const std::size_t top = std::min(cellIndex(box.top - frame_.top), rows_ - 1);
    const std::size_t bottom = std::min(cellIndex(box.bottom - frame_.top), rows_ - 1);
    for (std::size_t row = top; row <= bottom; ++row) {
        for (std::size_t column = left; column <= right; ++column) each(row * columns_ + column);
    }
}

bool LabelSpace::crossesLine(const PageBox& box, std::size_t ignoredOwner) const {
    bool crosses = false;
    forEachCell(box, [&](std::size_t cell) {
        // The lambda cannot break out of forEachCell's loops, so once a crossing is found it
        // returns straight away for each remaining cell.
        if (crosses) return;
        for (const std::size_t s : segmentCells_[cell]) {
            const Segment& segment = segments_[s];
            if (segment.owner != ignoredOwner && segmentCrossesBox(segment.a, segment.b, box)) {
                crosses = true;
                return;
            }
        }
    });
    return crosses;
}

void LabelSpace::addLine(const std::vector<PlanXY>& points, bool closed, std::size_t owner) {
    const std::size_t count = points.size();
    // A closed line of n points has n segments and an open one has n − 1. With fewer than two
    // points there are none.
    const std::size_t pieces = closed ? count : (count > 0 ? count - 1 : 0);
    for (std::size_t k = 0; k < pieces && count >= 2; ++k) {
        const PlanXY& a = points[k];
        const PlanXY& b = points[(k + 1) % count];
        // A segment with a non-finite end is skipped, because it could not be filed in cells or
        // tested.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
        const PageBox bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        // A segment wholly outside the frame holds no label's place.
        if (bounds.right < frame_.left || bounds.left > frame_.right || bounds.bottom < frame_.top ||
            bounds.top > frame_.bottom) {
            continue;
        }
        const std::size_t s = segments_.size();
        segments_.push_back({a, b, owner});
        // The segment is filed in every cell its bounding box covers. It may be tested once per
        // cell, which gives the same answer each time.
        forEachCell(bounds, [&](std::size_t cell) { segmentCells_[cell].push_back(s); });
    }
}

double LabelSpace::crowding(const PageBox& box, std::size_t ignoredOwner) const {
    // The score starts with the part of the box outside the frame: its whole area minus its area
    // inside the frame.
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
    // A crossing line adds half the box's area, so a box with only a line through it still ranks
    // above one that overlaps a whole label.
    if (crossesLine(box, ignoredOwner)) crowded += 0.5 * (box.right - box.left) * (box.bottom - box.top);
    return crowded;
}

void LabelSpace::take(const PageBox& box) {
    // The box is filed under the index it is about to get, and askedIn_ grows with taken_ so both
    // keep one entry per box.
    forEachCell(box, [&](std::size_t cell) { cells_[cell].push_back(taken_.size()); });
    taken_.push_back(box);
    askedIn_.push_back(0);
}

std::size_t LabelSpace::claim(const std::vector<PageBox>& candidates) {
    std::size_t best = 0;
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const double crowded = crowding(candidates[k]);
        // The first free candidate is taken at once. Otherwise the least crowded one is returned
        // untaken, and on a tie the earlier candidate wins.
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

std::optional<std::size_t> LabelSpace::claimFree(const std::vector<PageBox>& candidates) {
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        if (isFree(candidates[k])) {
            take(candidates[k]);
            return k;
        }
    }
    return std::nullopt;
}

std::optional<LinePlace> placeAlongLine(std::vector<PlanXY> points, bool closed, double width, double fontSize,
                                        LabelSpace& space, std::size_t owner) {
    // For a closed line the first point is repeated, so the closing segment is walked and measured
    // too.
    if (closed && !points.empty()) points.push_back(points.front());
    // along[k] holds the length of the line from its start to point k.
    std::vector<double> along(points.size(), 0.0);
    for (std::size_t k = 1; k < points.size(); ++k) {
        along[k] = along[k - 1] + std::hypot(points[k].x - points[k - 1].x, points[k].y - points[k - 1].y);
    }
    // The line must be at least 90 units long and twice the label's width: a label 60 units wide
    // needs 120.
    if (points.size() < 2 || along.back() < std::max(kMinLabelledLine, 2.0 * width)) return std::nullopt;
    struct Candidate {
        LinePlace place;
        PageBox box;
    };
    std::optional<Candidate> steep;
    for (const double fraction : {0.5, 0.25, 0.75, 0.375, 0.625, 0.125, 0.875}) {
        const double target = fraction * along.back();
        std::size_t k = 1;
        while (k + 1 < points.size() && along[k] < target) ++k;
        const double piece = along[k] - along[k - 1];
        // On a segment of zero length the place is its start.
        const double t = piece > 0.0 ? (target - along[k - 1]) / piece : 0.0;
        const double x = points[k - 1].x + t * (points[k].x - points[k - 1].x);
        const double y = points[k - 1].y + t * (points[k].y - points[k - 1].y);
        double angle =
            std::atan2(points[k].y - points[k - 1].y, points[k].x - points[k - 1].x) * 180.0 / std::numbers::pi;
        // The angle is folded into −90 to 90 degrees, so the text never reads upside down.
        if (angle > 90.0) angle -= 180.0;
        if (angle < -90.0) angle += 180.0;
        const bool flat = std::fabs(angle) <= 45.0;
        if (!flat) angle = 0.0;
        // The box along the axes around the turned text: a font size high (digits and their
        // halo), two units more at each end.
        const double radians = angle * std::numbers::pi / 180.0;
        // These are half the sides of the axis-aligned box around the turned text. At 0 degrees,
        // halfX = width / 2 + 2 and halfY = fontSize / 2.
        const double halfX =
            0.5 * (std::fabs(width * std::cos(radians)) + std::fabs(fontSize * std::sin(radians))) + 2.0;
        const double halfY = 0.5 * (std::fabs(width * std::sin(radians)) + std::fabs(fontSize * std::cos(radians)));
        const PageBox box{x - halfX, y - halfY, x + halfX, y + halfY};
        const Candidate candidate{{x, y, angle, box}, box};
        // The owner's own line is ignored, so a contour's label can sit on its contour.
        if (!space.isFree(candidate.box, owner)) continue;
        if (flat) {
            space.take(candidate.box);
            return candidate.place;
        }
        // The first free steep place is kept as a fallback, used only if no level place is free.
        if (!steep) steep = candidate;
    }
    if (!steep) return std::nullopt;
    space.take(steep->box);
    return steep->place;
}

}  // namespace morvex
