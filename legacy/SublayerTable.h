// Table 2 of the report: every sublayer with its depth, thickness, soil values,
// overburden pressure and initial strain. It follows Table 1 on the same page.
#pragma once

#include "morvex/problem.hpp"
#include "morvex/soil_profile.hpp"
#include "textio/RecordSink.h"

namespace morvex {

// Title, heading with the unit system's labels, one row per sublayer; never starts a page.
void writeSublayerTable(RecordSink& out, const Problem& problem, const SoilProfile& profile);

}  // namespace morvex
