// Where the plan view's labels go: each label claims a box on the page, and a later label
// takes a place no earlier one holds, or where none is free, the place it shares least.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/PlanGeometry.h"

namespace morvex {

// A box along the page's axes, in SVG user units (y down).
struct PageBox {
    double left, top, right, bottom;
};

// The width of a text in a generic sans-serif font: an average advance per character, on the
// generous side, so that a label's box covers its text in any of the fonts a viewer may pick.
double textWidth(std::string_view utf8, double fontSize);

// The text in lines of at most `width` (by textWidth), broken at its spaces but for a space
// after a number, which keeps the number with its unit ("10 %", "2 in"). A word wider than
// `width` has a line of its own. One line for a text that fits, and for an empty text.
std::vector<std::string> wrappedLines(std::string_view utf8, double fontSize, double width);

// Whether the segment from `a` to `b` passes through the box (touching its edge counts).
bool segmentCrossesBox(PlanXY a, PlanXY b, const PageBox& box);

// The boxes labels (and point markers) hold in the frame, and the lines (contours, load
// outlines) no label may lie on. Both are filed by the cells of a coarse grid over the frame,
// so that a question looks at what lies nearby only: a big grid of labelled points stays quick.
class LabelSpace {
public:
    // Lines are told apart by an owner number; a question may leave one owner's lines out (a
    // contour's label sits on its own line).
    static constexpr std::size_t kNoOwner = static_cast<std::size_t>(-1);

    explicit LabelSpace(const PageBox& frame);

    // The area of the box that lies on earlier boxes or outside the frame, plus half its own
    // area if a line other than `ignoredOwner`'s passes through it; 0 where it is free.
    double crowding(const PageBox& box, std::size_t ignoredOwner = kNoOwner) const;
    bool isFree(const PageBox& box, std::size_t ignoredOwner = kNoOwner) const {
        return crowding(box, ignoredOwner) <= 0.0;
    }
    bool crossesLine(const PageBox& box, std::size_t ignoredOwner = kNoOwner) const;

    void take(const PageBox& box);
    // A polyline in page coordinates (closed: its last point joins its first).
    void addLine(const std::vector<PlanXY>& points, bool closed, std::size_t owner);

    // Of the candidate boxes, the index of the first free one, which is taken, else of the
    // least crowded, which is not: where every place is crowded, later labels gain nothing by
    // avoiding it, and a crowded plan (thousands of labelled points) stays quick to place.
    std::size_t claim(const std::vector<PageBox>& candidates);
    // The index of the first free candidate, which is taken; none when none is free.
    std::optional<std::size_t> claimFree(const std::vector<PageBox>& candidates);

private:
    struct Segment {
        PlanXY a, b;
        std::size_t owner;
    };

    template <typename Each>
    void forEachCell(const PageBox& box, Each each) const;

    PageBox frame_;
    std::size_t columns_;
    std::size_t rows_;
    std::vector<PageBox> taken_;
    std::vector<std::vector<std::size_t>> cells_;  // per cell, the boxes that cover it
    mutable std::vector<std::uint64_t> askedIn_;   // per box, the last question that counted it
    mutable std::uint64_t question_ = 0;
    std::vector<Segment> segments_;
    std::vector<std::vector<std::size_t>> segmentCells_;  // per cell, the segments whose bounds cover it
};

// A label's place along a line: the centre of its text, the text's turn in degrees, and the box
// it holds.
struct LinePlace {
    double x, y, angle;
    PageBox box;
};

// Where along a line (page coordinates) a label of `width` fits, which it then takes: at one
// of its eighths, the middle first; free of other boxes and of every line but `owner`'s. The text runs along the line, kept upright, where the line
// is within 45 degrees of level; where it is steeper the text stays level (a 6 on end reads as
// a 9), and such places are taken only when no flatter one is free. None on a line too short
// to carry it, or where no place is free.
std::optional<LinePlace> placeAlongLine(std::vector<PlanXY> points, bool closed, double width, double fontSize,
                                        LabelSpace& space, std::size_t owner = LabelSpace::kNoOwner);

}  // namespace morvex
