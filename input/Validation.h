// Checks of the problem data and the reports they write when a check fails.
#pragma once

#include <cstdint>
#include <string>

#include "input/InputFault.h"
#include "input/ProblemData.h"
#include "textio/RecordSink.h"

namespace morvex {

// A loaded area must be a rectangle or a circle.
bool shapeTest(const LoadedArea& area);

// A loaded area must sit exactly (no tolerance) on a layer bottom depth, the ground
// surface included.
bool boundaryTest(const ProblemData& problem, const LoadedArea& area);

// Writes the bad-shape and off-boundary reports on the report and the run log, then the
// page-eject "1" record on the report. Returns false (nothing written) when both lists
// are empty.
bool reportAreaErrors(const ProblemData& problem, RecordSink& output, RecordSink& log);

// A table pressure must be above 0.0. On failure writes the error message on the report
// and returns false.
bool pressureTest(RecordSink& output, float pressure);

// Values used as indices or divisors: every layer's curve number in 1..NC, every
// point's starting layer in 1..NL, every table strain below 100 percent. The first
// failure is reported on the report and the run log.
InputFault referenceTest(const ProblemData& problem, RecordSink& output, RecordSink& log,
                         std::string& message);

}  // namespace morvex
