// Data errors as the report and the run log show them: the error banner with one line naming
// the record and the value, and the lists of loaded areas with a bad shape or off a boundary.
#pragma once

#include <span>
#include <string_view>

#include "morvex/diagnostic.hpp"
#include "morvex/problem.hpp"
#include "textio/RecordSink.h"

namespace morvex {

void writeDataError(RecordSink& out, std::string_view message);

// The bad-shape list, then the off-boundary list, each ten ids to a line, on the report and
// the run log; then the report's "1" record. `errors` holds the BadShape and OffBoundary
// diagnostics of the reader, areas numbered from 1.
void writeAreaErrors(RecordSink& report, RecordSink& log, const Problem& problem, std::span<const Diagnostic> errors);

}  // namespace morvex
