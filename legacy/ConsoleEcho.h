// The console echo of the legacy run: the records of the input data file as the reader took
// them, in the file's order, up to where the read stopped.
#pragma once

#include <span>

#include "input/ProblemReader.h"
#include "morvex/problem.hpp"
#include "textio/RecordSink.h"

namespace morvex {

// Per soil layer, the bottom-depth table to layer NL, then the layer's number, unit weight
// (S.I.: as the mass density stored), curve and thickness factor; each curve's title; each
// point; each loaded area; the number of pile groups with the pile type and the number of
// loaded areas. `depthsBefore` is the depth table as it stood before this read: the table a
// layer's line shows holds the depths read so far and, below them, what earlier runs left.
void writeConsoleEcho(RecordSink& console, const Problem& problem, const ReadProgress& progress,
                      std::span<const float> depthsBefore);

}  // namespace morvex
