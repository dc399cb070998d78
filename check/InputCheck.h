// The check of an input data file without running it: the data errors the legacy run would
// report, each placed at the value that causes it, and warnings (lint) for input that reads
// without error but is likely not what was meant. The warnings are advice: they never make
// the reader accept or refuse anything differently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "morvex/diagnostic.hpp"

namespace morvex {

enum class LintKind : std::uint8_t {
    LayerOrder,       // a layer bottom not below the bottom above it (or the ground surface)
    LayerNumber,      // layer numbers that do not run 1, 2, 3...
    CurveNumber,      // curve numbers that do not run 1, 2, 3... (layers name curves by position)
    PointNumber,      // settlement point numbers that do not run 1, 2, 3...
    ExtraValues,      // values after the last item of a record, which the reader ignores
    ContinuedRecord,  // a record that took values from a following line
    OnePointCurve,    // a curve of one declared point whose slope line holds more values
    DecimalComma,     // a comma between digits on a line whose values are otherwise blank-separated
    NoInfluence,      // a settlement point that receives no stress from any load at any level
};

// The warning's short name for listings and filters: "extra-values".
std::string_view lintName(LintKind kind);

// Placed at the value concerned, as typed. A continued record is placed just past its last
// value on its first line (where a value may be missing), and its text is the values the
// reader took from the lines after it.
struct LintWarning {
    LintKind kind = LintKind::ExtraValues;
    std::size_t line = 0;    // 1-based line of the input data file
    std::size_t column = 0;  // 1-based byte column on `line` (0: the whole line)
    std::string text;
    std::string message;     // one line, in the words of the data error messages
};

struct InputCheck {
    // In the order the legacy run meets them, so the first is the one it stops on (a bad
    // shape or boundary: every area's, as it lists them): the reader's faults, or the loaded
    // areas' shapes and boundaries; then the curve and starting-layer references, the table
    // strains, the depth of the soil column, the table pressures. Each has the line, column
    // and text of the value concerned wherever the file holds one.
    std::vector<Diagnostic> errors;
    // In file order.
    std::vector<LintWarning> warnings;
};

// Reads `text` as the legacy run would (in its pinned floating-point environment, whatever the
// caller's), with its checks, and lints it. Every lint warning
// looks at the records the reader took, so a file stopped by a data error is linted up to
// it; a point's influence is computed (by the analysis) only for a file without data errors.
// Throws std::bad_alloc when the analysis does not fit in memory.
InputCheck checkInputFile(std::string_view text);

}  // namespace morvex
