// The soil column as 0.5-unit sublayers on one grid from the ground surface, the stress
// levels at their tops, midpoints and bottoms, and each layer's first sublayer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "morvex/problem.hpp"
#include "morvex/soil_profile.hpp"

namespace morvex {

// Sublayers the layers need, counted until the count passes `limit`: a larger count is
// returned as limit + 1, so absurd depths cannot overflow. A NaN thickness counts as too deep.
std::int64_t countSublayers(const Problem& problem, std::int64_t limit);

// The sublayers layer `i` (0-based) gets: the whole half-units of its thickness, its bottom
// less the bottom above it; 0 for a thickness of 0 or less, limit + 1 for one of `limit` or
// more (or NaN).
std::int64_t layerSublayers(const Problem& problem, std::size_t i, std::int64_t limit);
// Sublayers a layer of this thickness gets (the whole half-units in it), up to `limit` + 1.
std::int64_t halfUnits(float thickness, std::int64_t limit);

// The sublayers, levels and first sublayers of the problem's layers, without overburden or
// strains. Precondition: countSublayers(problem, limit) <= limit for a limit that fits the
// levels in 32 bits.
SoilProfile buildSublayers(const Problem& problem);

}  // namespace morvex
