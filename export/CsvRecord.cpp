/*
 * Builds CSV text by appending to a caller's string: records of csvField-escaped fields joined by
 * commas and ended by LF, whole numbers through std::to_chars, and unit-bearing headings.
 */
#include "export/CsvRecord.h"

#include <cassert>
#include <charconv>

#include "export/CsvField.h"

namespace morvex {

void appendRecord(std::string& csv, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) csv += ',';
        csv += csvField(field);
        first = false;
    }
    csv += '\n';
}

void appendInteger(std::string& csv, std::int64_t value) {
    // Twenty-four characters hold any int64 in decimal, which needs at most 19 digits and a sign,
    // so to_chars always has room; the assert checks that.
    char text[24];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    assert(error == std::errc());
    csv.append(text, end);
}

std::string withUnit(std::string_view name, std::string_view unit) {
    std::string text(name);
    text += " [";
    text += unit;
    text += ']';
    return text;
}

}  // namespace morvex
