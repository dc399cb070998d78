// What the analysis (analyse(), in morvex/analysis.hpp) shares with its front ends: its
// limits, the thread count a request stands for, and the soil profile on its own.
#pragma once

#include <cstdint>

#include "morvex/analysis.hpp"
#include "morvex/problem.hpp"
#include "morvex/soil_profile.hpp"

namespace morvex {

// Sublayers an analysis can index: the levels (2N + 1) must fit in 32 bits.
inline constexpr std::int64_t kMaxProfileSublayers = (INT32_MAX - 1) / 2;

// The most threads a front end asks for (hosts and the command line refuse more).
inline constexpr std::uint32_t kMaxThreads = 1024;

// The thread count `requested` stands for: itself, or the processor's cores for 0.
std::uint32_t threadCount(std::uint32_t requested);

// The soil profile alone. Preconditions: every layer's curve number names a curve, and the
// profile needs at most kMaxProfileSublayers sublayers.
SoilProfile buildSoilProfile(const Problem& problem);

}  // namespace morvex
