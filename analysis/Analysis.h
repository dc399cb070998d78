// The analysis as one function of data: a problem in; its soil profile, the results of every
// settlement point and the diagnostics out. It opens no file, reads no global and writes no
// text; every output is a renderer of what it returns.
#pragma once

#include <cstdint>
#include <optional>

#include "model/Problem.h"
#include "model/Results.h"
#include "model/SoilProfile.h"
#include "platform/InstructionSet.h"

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

// The most threads a front end asks for (hosts and the command line refuse more).
inline constexpr std::uint32_t kMaxThreads = 1024;

// How the points are computed; the results are the same bits whatever is chosen.
struct AnalysisOptions {
    std::uint32_t threads = 0;                     // worker threads; 0: one per core
    std::optional<InstructionSet> instructionSet;  // the kernels' vector width; default: the widest supported
};

// Checks the problem, derives its soil profile (sublayers, levels, overburden, initial
// strains) and computes every point: the loads added to the point's column in input order,
// averaged over each sublayer, converted to strain and settlement. Points are shared out
// among the threads in chunks; each point's results are its own, and the warnings are
// gathered in point order. Allocates the results once; nothing per level. Computes in the
// pinned floating-point environment on every thread, whatever the caller's.
// Throws std::invalid_argument for an instruction set the processor lacks.
Analysis analyse(const Problem& problem, const AnalysisOptions& options = {});

// The thread count `requested` stands for: itself, or the processor's cores for 0.
std::uint32_t threadCount(std::uint32_t requested);

// The soil profile alone. Preconditions: every layer's curve number names a curve, and the
// profile needs at most kMaxProfileSublayers sublayers.
SoilProfile buildSoilProfile(const Problem& problem);

}  // namespace morvex
