// A plan of angular distortion, for a report: every pair of neighbouring points (of the grid,
// along the sections) drawn as a segment coloured by its distortion, the limits marked in the
// legend and on the segments beyond them, the largest distortion labelled, and the tilt of each
// load taken as rigid as an arrow towards the side that settles most. SVG 1.1, 1000 units wide,
// in the plan view's style and scale rules; LF line ends.
#pragma once

#include <string>

#include "differential/DifferentialSettlement.h"
#include "morvex/problem.hpp"

namespace morvex {

std::string distortionSvg(const Problem& problem, const DifferentialSettlement& differential);

}  // namespace morvex
