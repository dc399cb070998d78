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

// The boxes labels (and point markers) hold in the frame. They are filed by the cells of a
// coarse grid over the frame, so that a question looks at the boxes nearby only: a big grid of
// labelled points stays quick.
class LabelSpace {
public:
    explicit LabelSpace(const PageBox& frame);

    // The area of the box that lies on earlier boxes or outside the frame; 0 where it is free.
    double crowding(const PageBox& box) const;
    bool isFree(const PageBox& box) const { return crowding(box) <= 0.0; }

    void take(const PageBox& box);

    // Of the candidate boxes, the index of the first free one, which is taken, else of the
    // least crowded, which is not: where every place is crowded, later labels gain nothing by
    // avoiding it, and a crowded plan (thousands of labelled points) stays quick to place.
    std::size_t claim(const std::vector<PageBox>& candidates);

private:
    template <typename Each>
    void forEachCell(const PageBox& box, Each each) const;

    PageBox frame_;
    std::size_t columns_;
    std::size_t rows_;
    std::vector<PageBox> taken_;
    std::vector<std::vector<std::size_t>> cells_;  // per cell, the boxes that cover it
    mutable std::vector<std::uint64_t> askedIn_;   // per box, the last question that counted it
    mutable std::uint64_t question_ = 0;
};

// A label's place along a line: the centre of its text and the text's turn in degrees.
struct LinePlace {
    double x, y, angle;
};

// Where along a line (page coordinates) a label of `width` fits, which it then takes: at one
// of its eighths, the middle first. The text runs along the line, kept upright, where the line
// is within 45 degrees of level; where it is steeper the text stays level (a 6 on end reads as
// a 9), and such places are taken only when no flatter one is free. None on a line too short
// to carry it, or where no place is free.
std::optional<LinePlace> placeAlongLine(std::vector<PlanXY> points, bool closed, double width, double fontSize,
                                        LabelSpace& space);

}  // namespace morvex
