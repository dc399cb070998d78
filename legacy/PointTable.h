// Table 4 of the report: the settlement points with their coordinates and starting layers.
#pragma once

#include "morvex/problem.hpp"
#include "textio/RecordSink.h"

namespace morvex {

// One page: title, heading, one row per point, footnote; written even without points.
void writePointTable(RecordSink& out, const Problem& problem);

}  // namespace morvex
