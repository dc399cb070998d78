// The stress increase of every load at every settlement point and level, and its average
// over each sublayer.
#pragma once

#include "input/ProblemData.h"
#include "textio/RecordSink.h"

namespace morvex {

// Zeroes the grid, writes the counts record (NA, NPG) and, for each load and point, a
// progress line to the run log before adding that load's increase at every level.
void accumulateStresses(ProblemData& problem, RecordSink& log);

// Simpson's rule over each sublayer: ((4 G(mid) + G(top)) + G(bottom)) / 6; zero above a
// point's starting sublayer.
void averageStresses(ProblemData& problem);

// A rectangle's or circle's factor enters the stress with five decimals cut toward zero:
// (0.00001 x loading) x trunc(factor x 100000), in single precision.
float truncatedIncrement(float scaledFactor, float loading);

}  // namespace morvex
