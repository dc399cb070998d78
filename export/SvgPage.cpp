/*
 * Builds the shared page pieces as SVG markup strings: the opening with its definitions, white
 * background and title block, a clip rectangle, a frame's white fill and its outline, and halo
 * text. The functions keep no state and either return markup or append it to the caller's string.
 * The order of appending sets what paints over what: frameBackground goes before a frame's
 * contents and frameBorder after them, and a clipPath only takes effect once it is placed in
 * pageOpening's definitions.
 */
#include "export/SvgPage.h"

#include "export/SvgMarkup.h"

namespace morvex {

std::string_view trimmedText(std::string_view text) {
    // Only the space character is trimmed, not tabs; for "  ab " first is 2 and the last non-blank
    // is 3, giving length 2 and "ab".
    const std::size_t first = text.find_first_not_of(' ');
    // An empty text or one made only of blanks has no non-blank character, so the result is empty
    // rather than an out-of-range substring.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string pageOpening(double height, double left, const PageHeading& heading, std::string_view definitions) {
    std::string svg = svgOpening(kPageWidth, height, kInk, heading.title, heading.fallback);
    svg += "<defs>\n";
    svg += definitions;
    svg += "</defs>\n";
    svg += "<rect" + attribute("x", "0") + attribute("y", "0") + attribute("width", kPageWidth) +
           attribute("height", height) + attribute("fill", kWhite) + "/>\n";
    // The three heading lines use fixed baselines of 32, 54 and 76. When the subtitle is empty,
    // its slot stays blank and the muted line keeps its place.
    svg += "<text" + attribute("x", left) + attribute("y", "32") + attribute("font-size", "18") +
           attribute("font-weight", "bold") + ">";
    // The title and subtitle are inserted as they stand, with no escaping here, so callers must
    // pass text that is already XML character data.
    svg += heading.title;
    svg += "</text>\n";
    if (!heading.subtitle.empty()) {
        svg += "<text" + attribute("x", left) + attribute("y", "54") + attribute("font-size", "13") + ">";
        svg += heading.subtitle;
        svg += "</text>\n";
    }
    svg += "<text" + attribute("x", left) + attribute("y", "76") + attribute("font-size", "12") +
           attribute("fill", kMutedInk) + ">";
    svg += heading.what;
    svg += "</text>\n";
    return svg;
}

std::string clipPath(std::string_view id, const PageRect& rect) {
    return "<clipPath" + attribute("id", id) + "><rect" + attribute("x", rect.x) + attribute("y", rect.y) +
           attribute("width", rect.width) + attribute("height", rect.height) + "/></clipPath>\n";
}

std::string frameBackground(const PageRect& rect) {
    return "<rect" + attribute("x", rect.x) + attribute("y", rect.y) + attribute("width", rect.width) +
           attribute("height", rect.height) + attribute("fill", kWhite) + "/>\n";
}

std::string frameBorder(const PageRect& rect) {
    return "<rect" + attribute("x", rect.x) + attribute("y", rect.y) + attribute("width", rect.width) +
           attribute("height", rect.height) + attribute("fill", "none") + attribute("stroke", kFrameColour) +
           attribute("stroke-width", "1") + "/>\n";
}

void haloText(std::string& svg, double x, double y, std::string_view anchor, std::string_view font,
              std::string_view fill, std::string_view content, std::string_view halo, std::string_view transform,
              std::string_view haloWidth) {
    // Pass 0 writes a stroke-only copy in the halo colour, and pass 1 writes the filled text.
    // Because the later element paints over the earlier one, the text sits on its own halo.
    for (int pass = 0; pass < 2; ++pass) {
        svg += "<text" + attribute("x", x) + attribute("y", y) + attribute("text-anchor", anchor);
        if (!transform.empty()) svg += attribute("transform", transform);
        svg += font;
        if (pass == 0) {
            svg += attribute("fill", "none") + attribute("stroke", halo) + attribute("stroke-width", haloWidth) +
                   attribute("stroke-linejoin", "round");
        } else {
            svg += attribute("fill", fill);
        }
        svg += ">";
        svg += content;
        svg += "</text>\n";
    }
}

}  // namespace morvex
