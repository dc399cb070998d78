// The page the drawings share (the plan view, the map of angular distortion, settlement against
// time), in SVG user units (CSS pixels at 100 %): 1000 wide, the title block across the top, a
// frame on the left, the legend's panel on the right, and the house's inks.
#pragma once

#include <string>
#include <string_view>

namespace morvex {

inline constexpr double kPageWidth = 1000.0;
inline constexpr double kPanelLeft = 744.0;  // the legend's left edge

inline constexpr std::string_view kInk = "#222222";
inline constexpr std::string_view kMutedInk = "#555555";  // details and notes
inline constexpr std::string_view kAxisInk = "#444444";   // coordinates and the axes' titles
inline constexpr std::string_view kFrameColour = "#8c8c8c";
inline constexpr std::string_view kGridColour = "#ececec";
inline constexpr std::string_view kWhite = "#ffffff";

// A rectangle on the page, y down.
struct PageRect {
    double x, y, width, height;
};

// The title block: the problem's two title lines as XML character data (the second left out
// when empty), and a line in muted ink on what the drawing shows, as markup.
struct PageHeading {
    std::string_view title;
    std::string_view subtitle;
    std::string_view fallback;  // the document's <title> when `title` is empty
    std::string_view what;
};

// The page's opening, `height` high: the XML declaration and <svg>, <defs> holding
// `definitions`, a white background, and the title block with its lines starting at `left`.
// A problem's title line, load id or other fixed-width text without the blanks it is padded
// with at either end.
std::string_view trimmedText(std::string_view text);

std::string pageOpening(double height, double left, const PageHeading& heading, std::string_view definitions);

// A <clipPath> (for the <defs>) of the rectangle.
std::string clipPath(std::string_view id, const PageRect& rect);

// The rectangle filled white, under what a frame holds.
std::string frameBackground(const PageRect& rect);

// The rectangle's outline in the frame's colour, over what the frame holds.
std::string frameBorder(const PageRect& rect);

// A text in `fill` over a halo in `halo`, `haloWidth` wide, so that it stays legible over lines;
// SVG 1.1 has no paint order, hence the two elements. `font` holds the font attributes and
// `content` is markup; a `transform`, when given, applies to both.
void haloText(std::string& svg, double x, double y, std::string_view anchor, std::string_view font,
              std::string_view fill, std::string_view content, std::string_view halo,
              std::string_view transform = {}, std::string_view haloWidth = "3");

}  // namespace morvex
