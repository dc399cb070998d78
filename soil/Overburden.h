// Overburden pressure at each sublayer's midpoint.
#pragma once

#include "input/ProblemData.h"

namespace morvex {

// OB(k) = S + a, S = OB(k) + a, with a = ((unit weight x h) x T(k)) / 1000 the pressure of
// half a sublayer and h = 0.5 x gravity factor. Single precision, in that order.
void computeOverburden(ProblemData& problem);

}  // namespace morvex
