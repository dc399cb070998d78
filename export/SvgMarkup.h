// The pieces of SVG markup the drawings (the plan view, settlement against time) are written
// with: the document's opening, numbers as short plain text, attributes, and problem texts as
// XML character data.
#pragma once

#include <string>
#include <string_view>

namespace morvex {

// Fixed-point text with `decimals` digits, trailing zeros and a bare point dropped, and no
// "-0": plain numbers for coordinates and labels. "0" for a value too long to write.
std::string plainNumber(double value, int decimals);

// Exactly `decimals` digits, so that labels read alike; no "-0.00"; "n/a" for no finite value.
std::string fixedNumber(double value, int decimals);

// ` name="value"`: the value as given, or a number to a hundredth of a user unit.
std::string attribute(std::string_view name, std::string_view value);
std::string attribute(std::string_view name, double value);

// Problem texts as XML character data: UTF-8, the markup characters escaped, and the control
// characters XML 1.0 forbids left out.
std::string xmlText(std::string_view text);

// The XML declaration and the opening <svg> element of a `width` x `height` drawing in the
// house's sans-serif type and `ink`, and its <title>: the text given, or `fallback` when that
// is empty.
std::string svgOpening(double width, double height, std::string_view ink, std::string_view title,
                       std::string_view fallback);

}  // namespace morvex
