// Table 5 of the report: the loaded areas, written together with the area section of the
// plot output file. Pile groups are in neither.
#pragma once

#include "morvex/problem.hpp"
#include "textio/RecordSink.h"

namespace morvex {

// Precondition: at least one loaded area. Starts a Table 5 page, writes title and heading,
// the plot file's area header, then per area its report row and its two plot records.
void writeAreaTable(RecordSink& out, RecordSink& plot, const Problem& problem);

}  // namespace morvex
