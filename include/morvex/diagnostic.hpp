// A warning or a data error as data: its kind, where it was found, and the values it
// concerns. Whoever finds one records it; `describe` words it for every reader (the legacy
// report and run log, the check's listing, JSON, the C interface and Python), so no front end
// takes a message apart. The check's warnings about the input are diagnostics too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "morvex/visibility.hpp"

namespace morvex {

enum class DiagnosticKind : std::uint8_t {
#define MORVEX_DIAGNOSTIC(Name, NAME, jsonName, severity, what) Name,
#include "morvex/diagnostic_kinds.def"
#undef MORVEX_DIAGNOSTIC
};

inline constexpr std::size_t kDiagnosticKindCount = 0
#define MORVEX_DIAGNOSTIC(Name, NAME, jsonName, severity, what) +1
#include "morvex/diagnostic_kinds.def"
#undef MORVEX_DIAGNOSTIC
    ;

enum class Severity : std::uint8_t {
    Warning,    // the computation goes on (with the table's end strain)
    DataError,  // nothing is computed
    // The check's warning about input that reads without an error but is likely not what was
    // meant: advice, which changes nothing a run accepts or computes.
    Advice,
};

// Where a diagnostic was found. Positions count from 1 as every report shows them; 0 (or an
// empty text) where they do not apply.
struct DiagnosticPlace {
    std::string file;           // the file read: a file that could not be read
    std::size_t line = 0;       // line of the file
    // The 1-based byte column of the value on `line` (0: none, or the value began on an
    // earlier line of a record split over lines).
    std::size_t column = 0;
    std::string pointer;        // JSON problem: the JSON pointer of the item, "/layers/2/curve"
    std::string item;           // input data file: the item and record, "THE BOTTOM DEPTH OF SOIL LAYER 2"
    std::string record;         // input data file: the record as the reader names it, "SOIL LAYER 2"
    std::int32_t point = 0;     // settlement point
    std::int32_t sublayer = 0;
    std::int32_t layer = 0;     // soil layer
    std::int32_t curve = 0;     // curve position
    std::int32_t tablePoint = 0;  // point of the curve's table
    std::int32_t area = 0;      // loaded area
    std::string areaId;         // the loaded area's id

    // The item in one text, as a host names it: the item and record of the input data file,
    // the JSON pointer of a JSON problem, or the file that could not be read ('' if none).
    const std::string& itemText() const { return !item.empty() ? item : !pointer.empty() ? pointer : file; }

    bool operator==(const DiagnosticPlace&) const = default;
};

// A value of the input data file as typed, that a diagnostic quotes besides its `text`.
struct QuotedValue {
    std::string item;           // "THE UNIT WEIGHT" ('' for text that is no item's value)
    std::string text;
    std::size_t line = 0;       // the line that holds it (for a value left empty, the line its read ended on)

    bool operator==(const QuotedValue&) const = default;
};

struct Diagnostic {
    DiagnosticKind kind = DiagnosticKind::StressAboveCurve;
    DiagnosticPlace place;

    // The values, as each kind needs them (describe() shows which).
    std::string text;           // the value as typed (for an early end: the last line the record took)
    std::string detail;         // what a valid value is ("INTEGER", "NUMBER"); a JSON rule or parser's words;
                                // advice: the item the reader takes from the next line
    float stress = 0.0f;        // warnings: the final stress
    float pressure = 0.0f;      // warnings: the table's largest or smallest pressure
    // Advice of the lint of a problem (morvex/lint.hpp) holds the value concerned in `number`
    // (a unit weight in the unit system's weight unit, a slope or strain as a fraction, a point's
    // x) and the unit system in `value` where its words need the units; the rest as noted.
    float number = 0.0f;        // a loaded area's elevation; advice: a layer's bottom depth, a point's x,
                                // the depth a layer's sublayers end at, a table pressure
    float secondNumber = 0.0f;  // advice: the bottom depth of the layer above, a point's y, a layer's
                                // bottom depth, the pressure before, a unit weight in the likely unit
                                // converted, a rectangle's angle in degrees
    std::int64_t value = 0;     // a count, reference, code or the points a curve declares; advice: a record's
                                // number, the unit system, a point's number or starting layer, the table
                                // points out of order
    std::int64_t low = 0;       // the range `value` must keep; advice: the number of the record before, a
                                // layer's sublayers, the likely unit of a unit weight (1-based, 0: none),
                                // the points whose numbers overflow, the earlier point at a place
    std::int64_t high = 0;      //                              advice: the number of layers, points or
                                // table points
    std::int64_t capacity = 0;  // a capacity shared with other items (loaded areas and pile groups)
    std::error_code error;      // a file that could not be read: why
    // Advice: values of the input it quotes besides `text` (the values a record took from later
    // lines, the two halves of a decimal comma, the slope of a one-point curve).
    std::vector<QuotedValue> quotes;

    bool isError() const;
    bool operator==(const Diagnostic&) const = default;
};

enum class DiagnosticStyle : std::uint8_t {
    // The legacy report's and run log's text: a data error's one line, a warning's four lines
    // (separated by LF) between its banner and a blank line.
    Report,
    // One line in words for a reader of JSON, Python or a C host: a data error as the report
    // words it, a warning with its point, sublayer and (when given) the pressure unit.
    Sentence,
};

MORVEX_CXX_API Severity severityOf(DiagnosticKind kind);
// The kind's JSON name: "stressAboveCurve".
MORVEX_CXX_API std::string_view kindName(DiagnosticKind kind);
// What the kind reports, in words.
MORVEX_CXX_API std::string_view kindDescription(DiagnosticKind kind);
// The kind's name in the check's listing: the JSON name with hyphens between its words,
// "extra-values".
MORVEX_CXX_API std::string_view checkName(DiagnosticKind kind);
// The diagnostic worded in `style`; `pressureUnit` ("ksf", "kPa") is named in a warning's
// sentence when given. The check's advice reads the same in both styles: its line in the
// check's listing.
MORVEX_CXX_API std::string describe(const Diagnostic& diagnostic, DiagnosticStyle style,
                                    std::string_view pressureUnit = {});

inline bool Diagnostic::isError() const { return severityOf(kind) == Severity::DataError; }

}  // namespace morvex
