// Table 3 of the report: the compressibility curves, seven to a page, each with its title
// and either its slope line or its table of strain against pressure.
#pragma once

#include "morvex/problem.hpp"
#include "textio/RecordSink.h"

namespace morvex {

// Writes the curves' pages (none when there are no curves). Each table pressure is tested
// right after its line; a pressure of 0.0 or less writes the error message and returns
// false with nothing more written. True when every pressure passed.
bool writeCurveTable(RecordSink& out, const Problem& problem);

}  // namespace morvex
