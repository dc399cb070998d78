// The analysis of a problem: how the points are computed (threads, vector width, progress,
// cancellation) and the one function that computes them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>

#include "morvex/instruction_set.hpp"
#include "morvex/problem.hpp"
#include "morvex/results.hpp"
#include "morvex/visibility.hpp"

namespace morvex {

// How the points are computed; the results are the same bits whatever is chosen.
struct Options {
    // Worker threads, the caller's among them; 0: one per core.
    std::uint32_t threads = 0;
    // The kernels' vector width; default: the widest this processor has. Scalar is the
    // reference, for comparison.
    std::optional<InstructionSet> instructionSet;
    // Called on the thread that called analyse(), never on two threads at once: after each
    // point that thread finishes (with the count of points finished by every thread) and
    // once at the end with done == total. With consolidation data every point counts twice
    // (total = 2 x points: its final settlement, then its settlement over time). Exceptions it
    // throws stop the analysis and are rethrown by analyse().
    std::function<void(std::size_t done, std::size_t total)> progress;
    // When set and it becomes true, the threads stop before their next point and analyse()
    // returns with `cancelled` set and nothing computed.
    const std::atomic<bool>* cancel = nullptr;
    // The most memory the results may take, in bytes (resultBytes); 0: defaultMemoryLimit().
    // A problem whose results would need more is refused before anything is allocated.
    std::uint64_t memoryLimit = 0;
};

// The memory the results of `points` points take, in bytes, with this many sublayers and
// levels: four floats a sublayer and one a level for every point, with its total and a copy
// of the point.
MORVEX_CXX_API std::uint64_t resultBytes(std::size_t points, std::size_t sublayers, std::size_t levels);

// Three quarters of the machine's physical memory (no limit where the system does not say).
MORVEX_CXX_API std::uint64_t defaultMemoryLimit();

// Thrown by analyse() for results larger than the memory limit, before anything is
// allocated. A std::bad_alloc, so code that handles running out of memory handles it too;
// what() gives the estimate and the limit.
class MORVEX_CXX_API ResultsTooLarge : public std::bad_alloc {
public:
    ResultsTooLarge(std::size_t points, std::uint64_t needed, std::uint64_t limit);
    const char* what() const noexcept override { return message_.c_str(); }
    std::uint64_t needed() const { return needed_; }
    std::uint64_t limit() const { return limit_; }

private:
    std::uint64_t needed_;
    std::uint64_t limit_;
    std::string message_;
};

// Checks the problem, derives its soil profile (0.5-unit sublayers, levels, overburden at
// each sublayer midpoint, initial strains) and computes every point: each load's stress
// increase added to the point's column in input order, averaged over each sublayer (Simpson's
// rule over its top, midpoint and bottom), converted to strain and settlement. No file, no
// global state, no console: any number of analyses may run at once on any threads, and a
// problem of any size is computed (memory is the only limit: points x levels floats).
// A problem with data errors comes back with `computed` false and the errors as diagnostics.
// Computes in a fixed floating-point environment (round to nearest, no flush to zero) on
// every thread, whatever the caller's, and leaves the caller's as it was.
// Throws std::invalid_argument for an instruction set the processor lacks, ResultsTooLarge
// for results beyond the memory limit, std::bad_alloc when they do not fit in memory.
MORVEX_CXX_API Results analyse(const Problem& problem, const Options& options = {});

}  // namespace morvex
