// Table 1 of the report: the problem's control parameters, on the first page.
#pragma once

#include "morvex/problem.hpp"
#include "textio/RecordSink.h"

namespace morvex {

// Starts the report's first table page and writes the unit system and the four counts.
void writeControlTable(RecordSink& out, const Problem& problem);

}  // namespace morvex
