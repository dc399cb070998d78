// The words of the differential-settlement outputs, one place for the CSV, JSON, SVG and Python:
// the name of each kind of neighbour, of each load, and the reason a load has no fitted plane.
#pragma once

#include <string>
#include <string_view>

#include "differential/DifferentialSettlement.h"
#include "morvex/problem.hpp"

namespace morvex {

// "x", "y", "diagonal", "section".
std::string_view neighbourKindName(NeighbourKind kind);

// "fitted", "tooFewPoints", "collinear".
std::string_view fitStatusName(RigidFitStatus status);

// Why a load has no plane, in words ("2 points under it: a plane needs 3 not on one line");
// empty for a fitted one.
std::string fitReason(const RigidFit& fit);

// A loaded area's id (its 1-based position in brackets when the id is blank), or PG1, PG2, ...
// for the pile groups in input order, as the plan view names them.
std::string loadLabel(const Problem& problem, const RigidLoad& load);

}  // namespace morvex
