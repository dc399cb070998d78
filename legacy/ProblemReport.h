// The report, plot output file and run log of a problem that comes from no input data file (a
// JSON problem, or one a program builds): the legacy product's renderers, in the order the
// legacy run writes them, over the problem and its computed results. For the same problem the three files hold the same
// records as the legacy run's, the preamble's file names and date aside.
#pragma once

#include "legacy/Preamble.h"
#include "morvex/problem.hpp"
#include "morvex/results.hpp"
#include "platform/LocalClock.h"
#include "textio/RecordSink.h"

namespace morvex {

// Precondition: `results` completed, for `problem`. The preamble names what `names` gives.
void writeProblemReport(RecordSink& report, RecordSink& plot, RecordSink& log, const Problem& problem,
                        const Results& results, const PreambleNames& names, const LocalDateTime& now);

}  // namespace morvex
