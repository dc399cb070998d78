// Table 7 of the report: the settlement of every sublayer at every settlement point and
// each point's total, paged like Table 6, with the point section of the plot output file
// written group by group.
#pragma once

#include "morvex/problem.hpp"
#include "morvex/results.hpp"
#include "morvex/soil_profile.hpp"
#include "textio/RecordSink.h"

namespace morvex {

// Called only when there are settlement points. Per point group: its pages (none without
// sublayers), its total row, then its plot records.
void writeSettlementTable(RecordSink& out, RecordSink& plot, const Problem& problem, const SoilProfile& profile,
                 const Results& results);

}  // namespace morvex
