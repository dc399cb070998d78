// The run log's own records: the counts record and the progress lines of the stress phase,
// and the out-of-range warnings of the settlement phase (written to the report as well).
#pragma once

#include <cstdint>

#include "morvex/diagnostic.hpp"
#include "textio/RecordSink.h"

namespace morvex {

// The counts (loaded areas, pile groups), then for every load, in input order, one line per
// settlement point: "COMPUTING AREA a AT POINT p", then "COMPUTING PILE g AT POINT p".
void writeStressProgress(RecordSink& log, std::int32_t areaCount, std::int32_t pileGroupCount,
                         std::int32_t pointCount);

// A final stress outside its table curve: the stress, the table's end pressure and the curve.
void writeStressWarning(RecordSink& out, const Diagnostic& warning);

}  // namespace morvex
