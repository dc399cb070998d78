// Differential settlement as CSV tables: the angular distortion of every pair of neighbours (of
// the grid and along the sections), each section's samples, and each load's rigid fit. Numbers
// are written with the fewest digits that read back to the same float; records end with LF.
#pragma once

#include <string>

#include "differential/DifferentialSettlement.h"
#include "morvex/problem.hpp"

namespace morvex {

// line (grid, or section N), from, to (point or sample numbers), along (x, y, diagonal or
// section), their coordinates, length, settlement difference (to minus from), distortion (a
// ratio), one in (1 / distortion) and beyond (the largest limit exceeded, as 1/N; empty for
// none): the grid's pairs, then each section's.
std::string distortionCsv(const Problem& problem, const DifferentialSettlement& differential);

// section, sample, x, y, station (distance along the line) and settlement: each section's
// samples in order. Only the header without sections.
std::string sectionsCsv(const Problem& problem, const DifferentialSettlement& differential);

// load (an area's id, or PG1, PG2 ... for the pile groups), kind, centre, the points under it,
// their mean settlement, the fitted plane's settlement at the centre, its gradients along x and
// y, its tilt (a ratio), one in, direction (degrees counter-clockwise from +x towards which it
// settles most) and fit: fitted, or none with the reason; the fitted values are empty
// for none.
std::string rigidCsv(const Problem& problem, const DifferentialSettlement& differential);

}  // namespace morvex
