// Table 6 of the report: the average stress increase of every sublayer at every
// settlement point, paged by point group and then by sublayer run.
#pragma once

#include "morvex/problem.hpp"
#include "morvex/results.hpp"
#include "morvex/soil_profile.hpp"
#include "textio/RecordSink.h"

namespace morvex {

// Called only when there are settlement points; writes nothing without sublayers.
void writeStressTable(RecordSink& out, const Problem& problem, const SoilProfile& profile, const Results& results);

}  // namespace morvex
