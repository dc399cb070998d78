// The input data file read into a Problem, record by record, with its echo on the console.
// The reader keeps the capacities of the input data file (their data errors name the line)
// and applies the unit conversions once, when each value is read: S.I. unit weights become
// mass densities, percent strains and slopes become fractions.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "morvex/diagnostic.hpp"
#include "morvex/problem.hpp"
#include "textio/RecordSink.h"
#include "textio/RecordSource.h"

namespace morvex {

// Capacities of the input data file; the Problem itself has none.
inline constexpr std::int32_t kMaxLayers = 100;
inline constexpr std::int32_t kMaxCurves = 50;
inline constexpr std::int32_t kMaxCurvePoints = 48;
inline constexpr std::int32_t kMaxPoints = 250;
inline constexpr std::int32_t kMaxAreas = 256;  // loaded areas and pile groups together
inline constexpr std::int32_t kMaxSublayers = 775;

enum class ReadResult : std::uint8_t {
    Complete,      // every record read, every loaded area valid
    AreaErrors,    // every record read; `errors` lists the bad shapes and off-boundary areas
    CurveTooLong,  // a curve declares more than 48 points; nothing after its title was read
    Fault,         // `errors` holds the one data error (a bad value, an early end, a count)
};

struct ReaderOutcome {
    ReadResult result = ReadResult::Complete;
    std::vector<Diagnostic> errors;
};

struct ReaderChannels {
    RecordSource& input;
    RecordSink& console;
    // The bottom-depth table the echo shows, kMaxLayers + 1 entries from the ground surface:
    // each layer's depth replaces its entry as it is read, and the echo of layer i shows the
    // whole table to layer NL, so deeper entries still hold what an earlier read left there.
    std::span<float> depthTable;
};

// From the title to the last loaded area. Each area's shape and boundary are tested as it is read.
ReaderOutcome readProblem(ReaderChannels channels, Problem& problem);

// The pile block: the number of groups, the pile type, then the groups.
ReaderOutcome readPileBlock(ReaderChannels channels, Problem& problem);

}  // namespace morvex
