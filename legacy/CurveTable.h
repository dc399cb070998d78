// Table 3 of the report: the compressibility curves, seven to a page, each with its title
// and either its slope line or its table of strain against pressure.
#pragma once

#include "morvex/diagnostic.hpp"
#include "morvex/problem.hpp"
#include "textio/RecordSink.h"

namespace morvex {

// Writes the curves' pages (none when there are no curves). When `stop` is a bad table
// pressure (the run's first data error), the error message follows that pressure's line and
// nothing more is written.
void writeCurveTable(RecordSink& out, const Problem& problem, const Diagnostic* stop = nullptr);

}  // namespace morvex
