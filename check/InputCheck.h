// The check of an input data file without running it: the data errors the legacy run would
// report, each placed at the value that causes it, and warnings (lint) for input that reads
// without error but is likely not what was meant. The warnings are advice: they never make
// the reader accept or refuse anything differently.
#pragma once

#include <string_view>
#include <vector>

#include "morvex/diagnostic.hpp"

namespace morvex {

struct InputCheck {
    // In the order the legacy run meets them, so the first is the one it stops on (a bad
    // shape or boundary: every area's, as it lists them): the reader's faults, or the loaded
    // areas' shapes and boundaries; then the curve and starting-layer references, the table
    // strains, the depth of the soil column, the table pressures. Each has the line, column
    // and text of the value concerned wherever the file holds one.
    std::vector<Diagnostic> errors;
    // The warnings about the input (severity Advice), in file order: the input data file's own
    // slips and the lint of the problem read (morvex/lint.hpp). Each is placed at the value
    // concerned, as typed (the problem's lint without its JSON pointer); a continued record just past its last value on its first line
    // (where a value may be missing), with the values the reader took from the lines after it
    // as its text.
    std::vector<Diagnostic> warnings;
};

// Reads `text` as the legacy run would (in its pinned floating-point environment, whatever the
// caller's), with its checks, and lints it. Every lint warning
// looks at the records the reader took, so a file stopped by a data error is linted up to
// it; a point's influence is computed (by the analysis) only for a file without data errors.
// Throws std::bad_alloc when the analysis does not fit in memory.
InputCheck checkInputFile(std::string_view text);

}  // namespace morvex
