// Table 5 of the report: the loaded areas, written together with the area section of the
// plot output file. Pile groups are in neither.
#pragma once

#include "input/ProblemData.h"
#include "textio/RecordSink.h"

namespace morvex {

// Precondition: 1 <= areaCount <= kMaxAreas. Starts a Table 5 page, writes title and
// heading, the plot file's area header, then per area its report row and its two plot
// records.
void writeTable5(RecordSink& out, RecordSink& plot, const ProblemData& problem);

}  // namespace morvex
