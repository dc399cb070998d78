// Overburden pressure at each sublayer's midpoint.
#pragma once

#include "morvex/soil_profile.hpp"

namespace morvex {

// OB(k) = S + a, S = OB(k) + a, with a = ((unit weight x h) x T(k)) / 1000 the pressure of
// half a sublayer and h = 0.5 x gravity factor. Single precision, in that order.
void computeOverburden(SoilProfile& profile, float gravityFactor);

}  // namespace morvex
