// A warning or a data error as data. The analysis and the reader describe what they found;
// renderers word it (the report and run log of the legacy run, later JSON and the APIs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace morvex {

enum class DiagnosticKind : std::uint8_t {
    // Warnings: the computation goes on with the table's end strain.
    StressAboveCurve,   // a final stress above the largest pressure of a table curve
    StressBelowCurve,   // a final stress below the smallest pressure
    // Data errors: nothing is computed.
    CurveTooLong,       // a curve of the input data file declares more points than the reader holds
    BadShape,           // a loaded area that is neither a rectangle nor a circle
    OffBoundary,        // a loaded area whose elevation is no layer bottom depth
    CurvePressure,      // a table pressure of 0.0 or less
    BadValue,           // a value of the input data file is not valid for its item
    EndOfInput,         // the input data file ends before a record the problem needs
    CountOutOfRange,    // a count below 0 or beyond the reader's capacity, or a profile too deep
    BadReference,       // a layer's curve or a point's starting layer names nothing
    StrainTooLarge,     // a table strain of 100 percent or more
    BadPileType,        // pile groups with a pile type other than 1, 2 or 3
    FileUnreadable,     // the problem's file is missing or cannot be read
};

struct Diagnostic {
    DiagnosticKind kind = DiagnosticKind::StressAboveCurve;
    // Positions count from 1 as every report shows them; 0 where they do not apply.
    std::int32_t point = 0;     // settlement point
    std::int32_t sublayer = 0;
    std::int32_t curve = 0;     // curve position (also the table point's curve)
    std::int32_t area = 0;      // loaded area
    std::int32_t layer = 0;     // soil layer whose curve reference is bad
    std::int32_t tablePoint = 0;  // point of the curve's table with a bad strain or pressure
    float stress = 0.0f;        // warnings: the final stress
    float pressure = 0.0f;      // warnings: the table's largest or smallest pressure
    std::size_t line = 0;       // reader errors: line of the input data file (0: none)
    // Reader errors: the 1-based byte column on `line` of `text` (0: none, or the value began
    // on an earlier line of a record split over lines), and the offending text: the value as
    // typed, or for an early end the last line the record took.
    std::size_t column = 0;
    std::string text;
    std::string field;          // reader errors: the item and record concerned
    std::string message;        // data errors: the one-line text of the report

    bool isError() const { return kind != DiagnosticKind::StressAboveCurve && kind != DiagnosticKind::StressBelowCurve; }
};

}  // namespace morvex
