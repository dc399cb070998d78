// The analysis as one function of data: a problem in; its soil profile, the results of every
// settlement point and the diagnostics out. It opens no file, reads no global and writes no
// text; every output is a renderer of what it returns.
#pragma once

#include <cstdint>

#include "model/Problem.h"
#include "model/Results.h"
#include "model/SoilProfile.h"

namespace morvex {

// Sublayers an analysis can index: the levels (2N + 1) must fit in 32 bits.
inline constexpr std::int64_t kMaxProfileSublayers = (INT32_MAX - 1) / 2;

struct Analysis {
    SoilProfile profile;   // built whenever every layer names a curve and the profile fits
    Results results;       // computed only when there is no data error
    bool computed = false;
    // The data errors (nothing computed) or the warnings of the computation, both in the
    // order they were found.
    const std::vector<Diagnostic>& diagnostics() const { return results.diagnostics; }
};

// Checks the problem, derives its soil profile (sublayers, levels, overburden, initial
// strains) and computes every point: the loads added to the point's column in input order,
// averaged over each sublayer, converted to strain and settlement. Allocates the results
// once; nothing per level.
Analysis analyse(const Problem& problem);

// The soil profile alone. Preconditions: every layer's curve number names a curve, and the
// profile needs at most kMaxProfileSublayers sublayers.
SoilProfile buildSoilProfile(const Problem& problem);

}  // namespace morvex
