/*
 * Small builders of SVG text: numbers as fixed-point strings, attributes, escaped XML character
 * data and the document's opening.
 */
#include "export/SvgMarkup.h"

#include <charconv>
#include <cmath>

#include "export/ProblemJsonWriter.h"

namespace morvex {

std::string plainNumber(double value, int decimals) {
    char text[64];
    // A failed conversion, such as a value too long for 64 characters, gives "0".
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) return "0";
    std::string result(text, end);
    // Zeros are stripped only after a point, so 100 stays "100" while 1.50 becomes "1.5" and 2.00
    // becomes "2". For example, -0.001 at 2 decimals goes "-0.00", then "-0", then "0".
    if (result.find('.') != std::string::npos) {
        while (result.back() == '0') result.pop_back();
        if (result.back() == '.') result.pop_back();
    }
    if (result == "-0") result = "0";
    return result;
}

std::string fixedNumber(double value, int decimals) {
    if (!std::isfinite(value)) return "n/a";
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) return "n/a";
    std::string result(text, end);
    // Only a text made of minus signs, zeros and a point loses its sign: "-0.00" becomes "0.00",
    // while "-0.01" keeps it.
    if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos) result.erase(0, 1);
    return result;
}

std::string attribute(std::string_view name, std::string_view value) {
    std::string text = " ";
    text += name;
    text += "=\"";
    // The value is inserted as given; escaping is left to xmlText.
    text += value;
    text += '"';
    return text;
}

std::string attribute(std::string_view name, double value) { return attribute(name, plainNumber(value, 2)); }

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
                // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole. Below 0x20
                // only the tab survives, so LF and CR are dropped as well.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') escaped += c;
        }
    }
    return escaped;
}

std::string svgOpening(double width, double height, std::string_view ink, std::string_view title,
                       std::string_view fallback) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    // The viewBox uses the same numbers as width and height, so one user unit equals one unit of
    // the drawing's size.
    svg += "<svg" + attribute("xmlns", "http://www.w3.org/2000/svg") + attribute("version", "1.1") +
           attribute("width", width) + attribute("height", height) +
           attribute("viewBox", "0 0 " + plainNumber(width, 2) + " " + plainNumber(height, 2)) +
           attribute("font-family", "sans-serif") + attribute("fill", ink) + ">\n";
    svg += "<title>" + std::string(title.empty() ? fallback : title) + "</title>\n";
    return svg;
}

}  // namespace morvex
