// The input data file read into a Problem, record by record, with how far the read got (which
// the console echo of the legacy run renders).
// The reader keeps the capacities of the input data file (their data errors name the line)
// and applies the unit conversions once, when each value is read: S.I. unit weights become
// mass densities, percent strains and slopes become fractions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "morvex/diagnostic.hpp"
#include "morvex/problem.hpp"
#include "platform/FileAccess.h"
#include "textio/RecordSource.h"

namespace morvex {

// Capacities of the input data file; the Problem itself has none.
inline constexpr std::int32_t kMaxLayers = 100;
inline constexpr std::int32_t kMaxCurves = 50;
inline constexpr std::int32_t kMaxCurvePoints = 48;
inline constexpr std::int32_t kMaxPoints = 250;
inline constexpr std::int32_t kMaxAreas = 256;  // loaded areas and pile groups together
inline constexpr std::int32_t kMaxSublayers = 775;

// How a read of the input data file ended.
enum class ReadEnd : std::uint8_t {
    Complete,      // every record read, every loaded area valid
    AreaErrors,    // every record read; `errors` lists the bad shapes and off-boundary areas
    CurveTooLong,  // a curve declares more than 48 points; nothing after its title was read
    Fault,         // `errors` holds the one data error (a bad value, an early end, a count)
};

// The records read whole, in the order of the file: what the console echo shows.
struct ReadProgress {
    std::size_t layers = 0;       // soil layers
    std::size_t curveTitles = 0;  // curves whose title was read
    std::size_t points = 0;       // settlement points
    std::size_t areas = 0;        // loaded areas
    bool pileLine = false;        // the number of pile groups and the pile type
    std::int32_t pileGroupCount = 0;  // the number of pile groups as read
};

// The input data file as the reader took it: how the read ended, its data errors, and how far
// it got.
struct InputRead {
    ReadEnd end = ReadEnd::Complete;
    std::vector<Diagnostic> errors;
    ReadProgress progress;
};

struct ReaderChannels {
    RecordSource& input;
    // The bottom-depth table, kMaxLayers + 1 entries from the ground surface, which the run
    // keeps from one read to the next: each layer's depth replaces its entry as it is read.
    std::span<float> depthTable;
};

// The numeric records of the input data file (text records are whole lines).
enum class RecordKind : std::uint8_t {
    UnitSystem, Counts, Layer, CurveHeader, Slope, CurvePoint, Point, Area, PileCount, PileType, PileGroup,
};

// A value as the reader took it from the file.
struct TracedValue {
    std::string_view name;  // the item as the messages name it: "THE BOTTOM DEPTH"
    std::size_t line = 0;   // 0: the item took no value (a null, a slash, or the read stopped first)
    std::size_t column = 0; // 1-based, in bytes
    std::string text;       // as typed
};

// One numeric record as the reader took it: what the checks of an input file need to point
// into it. Reading the same file with or without a trace gives the same problem and errors.
struct RecordTrace {
    RecordKind kind = RecordKind::UnitSystem;
    std::size_t index = 0;         // 0-based layer, curve, point, area or pile group; a table point within its curve
    std::size_t curve = 0;         // CurvePoint: the 0-based curve
    std::string name;              // the record as the messages name it: "SOIL LAYER 2"
    std::vector<TracedValue> values;  // one per item, in the record's order; the faulty value of a bad one
    std::size_t firstLine = 0;     // the lines the read took, blank lines before its values included
    std::size_t lastLine = 0;
    bool complete = false;         // every item read; false for the record a data error stopped
    std::size_t restColumn = 0;    // the text left unread on lastLine (0 and empty: only blanks)
    std::string rest;
};

// The whole input data file: from the title to the last loaded area, then, when that read
// complete, the pile block (the number of groups, the pile type, then the groups). Each
// area's shape and boundary and the pile type are tested as they are read. Each numeric
// record read is appended to `trace` when one is given.
InputRead readInputDataFile(ReaderChannels channels, Problem& problem, std::vector<RecordTrace>* trace = nullptr);

// The same with a depth table of its own and in the pinned floating-point environment, so the
// unit conversions round as the legacy run's (for the interfaces and the check).
InputRead readProblemSilently(std::string_view text, Problem& problem,
                                  std::vector<RecordTrace>* trace = nullptr);

// The data error of a problem file that could not be read: its name and the system's reason
// (or that it is a device, FIFO or socket).
Diagnostic unreadableFileError(std::string path, const FileRead& file);

// The legacy run's capacity of the soil column (kMaxSublayers), as its data error; nullopt
// when the problem's layers fit.
std::optional<Diagnostic> sublayerCapacityError(const Problem& problem);

}  // namespace morvex
