/*
 * Reads the input data file into a Problem in the file's fixed order: two title lines, the unit
 * system, the counts, then the layers, curves, settlement points and loaded areas, and, only when
 * all of that is read without error, the pile block. Each numeric record goes through a local
 * Reader. The Reader fills the items with one list-directed read and turns a failure into a
 * Diagnostic that names the record and the item and quotes the column and text. When a trace
 * vector is given, the Reader also appends one RecordTrace for each numeric read. Counts are
 * checked against the capacities before their records are allocated. Bad area shapes and
 * elevations are collected and returned together, while any other fault stops the read at once and
 * is returned through take().
 */
#include "input/ProblemReader.h"

#include <array>
#include <initializer_list>
#include <system_error>
#include <string>

#include "model/ProblemCheck.h"
#include "platform/FloatEnvironment.h"
#include "soil/SublayerBuilder.h"
#include "textio/ListReader.h"

namespace morvex {
namespace {

// For example, a typed strain of 2.5 is stored as 0.025, and a slope of 10 as 0.1.
constexpr float kPercent = 0.01f;               // percent read to fraction stored
constexpr std::size_t kTitleWidth = 68;         // (17A4) per title line
constexpr std::size_t kCurveTitleWidth = 60;    // (30A2)
constexpr std::size_t kIdWidth = 4;             // (A4)

// Which record a read takes, for the trace.
struct RecordId {
    // index and curve are copied into the trace unchanged; only CurvePoint reads set curve.
    RecordKind kind = RecordKind::UnitSystem;
    std::size_t index = 0;
    std::size_t curve = 0;
};

// One list-directed read with the fault, if any, described by line, record and item name, and
// quoted by its column and text.
class Reader {
public:
    // The source is held by reference and must outlive the Reader; a null trace means no
    // RecordTrace is built.
    Reader(RecordSource& input, std::vector<RecordTrace>* trace) : input_(input), trace_(trace) {}

    // Each argument is wrapped in an InputItem so readList can fill them in order and record where
    // each value stood in places_. On failure the item is named from names by its index, the
    // diagnostic is EndOfInput at end of file and BadValue otherwise, and the read stops with
    // fail().
    template <typename... Args>
    bool read(RecordId id, std::string_view what, std::initializer_list<std::string_view> names, Args&... items) {
        const InputItem list[] = {InputItem::of(items)...};
        places_.assign(sizeof...(Args), ValuePlace{});
        const ListRead outcome = readList(input_, std::span<const InputItem>(list), std::span<ValuePlace>(places_));
        failedItem_ = outcome.item;
        // Tracing comes before the outcome is checked, so the record that a data error stopped is
        // traced too, with complete false.
        if (trace_ != nullptr) traceRead(id, what, names, outcome);
        if (outcome.ok()) return true;
        const std::string name(outcome.item < names.size() ? names.begin()[outcome.item] : "A VALUE");
        Diagnostic error;
        error.kind = outcome.result == ListRead::Result::EndOfFile ? DiagnosticKind::EndOfInput : DiagnosticKind::BadValue;
        error.place.line = outcome.line;
        error.place.item = name + " OF " + std::string(what);
        // Only a bad value gets a detail: "INTEGER" or "NUMBER", taken from the type of the
        // failing item.
        if (error.kind == DiagnosticKind::BadValue) error.detail = kindName(outcome.item, items...);
        quote(error, outcome.line, outcome.column, outcome.text);
        fail(std::move(error));
        return false;
    }

    // A formatted read of A descriptors: the next record.
    bool readText(std::string_view what, std::string_view& record) {
        if (input_.next(record)) return true;
        Diagnostic error;
        error.kind = DiagnosticKind::EndOfInput;
        error.place.line = input_.lineNumber();
        error.place.item = std::string(what);
        fail(std::move(error));
        return false;
    }

    // The callers here return take() right after calling this, so a Fault outcome carries the
    // diagnostic added last.
    void fail(Diagnostic error) {
        outcome_.end = ReadEnd::Fault;
        outcome_.errors.push_back(std::move(error));
    }
    // fail() at `line`, quoting item `item` of the last read.
    void failOnItem(std::size_t item, std::size_t line, Diagnostic error) {
        error.place.line = line;
        quoteItem(error, item);
        fail(std::move(error));
    }
    // Quotes item `item` of the last read in `error`: its column only when it stands on the
    // error's line (a record split over lines ends on a later one).
    void quoteItem(Diagnostic& error, std::size_t item) const {
        const ValuePlace& place = places_[item];
        quote(error, place.line, place.column, place.text);
    }
    InputRead take() { return std::move(outcome_); }
    ReadProgress& progress() { return outcome_.progress; }
    // 0-based item at which the last read failed: the items before it were given their values.
    std::size_t failedItem() const { return failedItem_; }

private:
    template <typename... Args>
    static std::string kindName(std::size_t index, Args&... items) {
        const InputItem list[] = {InputItem::of(items)...};
        if (index >= sizeof...(Args)) return "VALUE";
        return list[index].kind == InputItem::Kind::Integer ? "INTEGER" : "NUMBER";
    }

    static void quote(Diagnostic& error, std::size_t line, std::size_t column, std::string_view text) {
        error.place.column = line == error.place.line ? column : 0;
        error.text = std::string(text);
    }

    // Builds one TracedValue per item from places_. For a bad value, the failing item's entry is
    // replaced by the outcome's line, column and text, so the trace shows the token that was
    // rejected. The unread rest of the last line is kept only when the read succeeds.
    void traceRead(RecordId id, std::string_view what, std::initializer_list<std::string_view> names,
                   const ListRead& outcome) {
        RecordTrace record;
        record.kind = id.kind;
        record.index = id.index;
        record.curve = id.curve;
        record.name = std::string(what);
        for (std::size_t i = 0; i < places_.size(); ++i) {
            const ValuePlace& place = places_[i];
            record.values.push_back(
                TracedValue{i < names.size() ? names.begin()[i] : std::string_view(), place.line, place.column,
                            std::string(place.text)});
        }
        if (outcome.result == ListRead::Result::BadValue) {
            TracedValue& faulty = record.values[outcome.item];
            faulty.line = outcome.line;
            faulty.column = outcome.column;
            faulty.text = std::string(outcome.text);
        }
        record.firstLine = outcome.firstLine;
        record.lastLine = outcome.line;
        record.complete = outcome.ok();
        if (outcome.ok()) {
            record.restColumn = outcome.column;
            record.rest = std::string(outcome.text);
        }
        trace_->push_back(std::move(record));
    }

    RecordSource& input_;
    std::vector<RecordTrace>* trace_;
    InputRead outcome_;
    std::vector<ValuePlace> places_;
    std::size_t failedItem_ = 0;
};

// A count outside 0 to `high`.
Diagnostic countError(std::string item, std::int32_t value, std::int32_t high) {
    Diagnostic error;
    error.kind = DiagnosticKind::CountOutOfRange;
    error.place.item = std::move(item);
    error.value = value;
    error.high = high;
    return error;
}

// From the title to the last loaded area.
InputRead readProblem(ReaderChannels channels, Problem& problem, std::vector<RecordTrace>* trace) {
    Reader reader(channels.input, trace);
    ReadProgress& progress = reader.progress();

    // Title: "(17A4,/,17A4)", the first 68 characters of two records.
    for (std::string& line : problem.title) {
        std::string_view record;
        if (!reader.readText("THE TITLE", record)) return reader.take();
        // substr keeps at most 68 characters, and a shorter record is kept whole.
        line = std::string(record.substr(0, kTitleWidth));
    }

    // The item starts from the legacy instance's 0, not the model's U.S. default: a null value
    // (a lone comma) leaves it there, and Table 1 prints 0.
    problem.unitSystem = 0;
    if (!reader.read({RecordKind::UnitSystem}, "THE UNIT SYSTEM", {"THE CODE"}, problem.unitSystem)) return reader.take();
    std::int32_t layerCount = 0;
    std::int32_t curveCount = 0;
    std::int32_t pointCount = 0;
    std::int32_t areaCount = 0;
    if (!reader.read({RecordKind::Counts}, "THE COUNTS RECORD",
                     {"THE NUMBER OF SOIL LAYERS", "THE NUMBER OF COMPRESSIBILITY CURVES",
                      "THE NUMBER OF SETTLEMENT POINTS", "THE NUMBER OF LOADED AREAS"},
                     layerCount, curveCount, pointCount, areaCount)) {
        return reader.take();
    }

    struct CountLimit { const char* what; std::int32_t value; std::int32_t capacity; };
    // The entries follow the item order of the counts record, so the loop index also quotes the
    // right value: 300 settlement points, for example, exceed 250 and quote item 2.
    const CountLimit limits[] = {
        {"NUMBER OF SOIL LAYERS", layerCount, kMaxLayers},
        {"NUMBER OF SOIL COMPRESSIBILITIES", curveCount, kMaxCurves},
        {"NUMBER OF SETTLEMENT POINTS", pointCount, kMaxPoints},
        {"NUMBER OF LOADED AREAS", areaCount, kMaxAreas},
    };
    for (std::size_t item = 0; item < std::size(limits); ++item) {
        const CountLimit& limit = limits[item];
        if (limit.value < 0 || limit.value > limit.capacity) {
            reader.failOnItem(item, channels.input.lineNumber(), countError(limit.what, limit.value, limit.capacity));
            return reader.take();
        }
    }

    // The table must hold at least layerCount + 1 entries, since layer i writes entry i + 1; the
    // counts check above keeps that within kMaxLayers + 1.
    std::span<float> depths = channels.depthTable;
    const auto layers = static_cast<std::size_t>(layerCount);
    problem.layers.assign(layers, SoilLayer{});
    for (std::size_t i = 0; i < layers; ++i) {
        SoilLayer& layer = problem.layers[i];
        const bool ok = reader.read({RecordKind::Layer, i}, "SOIL LAYER " + std::to_string(i + 1),
                                    {"THE NUMBER", "THE BOTTOM DEPTH", "THE UNIT WEIGHT", "THE CURVE NUMBER",
                                     "THE THICKNESS FACTOR"},
                                    layer.number, layer.bottomDepth, layer.unitWeight, layer.curveNumber,
                                    layer.thicknessFactor);
        constexpr std::size_t kBottomDepthItem = 1;
        // Items before the failing one were given their values, so a layer that fails on its unit
        // weight (item 2) still records its depth, while one that fails on the depth itself leaves
        // that entry as an earlier read left it.
        if (ok || reader.failedItem() > kBottomDepthItem) depths[i + 1] = layer.bottomDepth;
        if (!ok) return reader.take();
        // Entry 0 is set only after a layer is read whole, so a read that fails on its first layer
        // leaves it unchanged.
        depths[0] = 0.0f;
        progress.layers = i + 1;
    }

    problem.curves.assign(static_cast<std::size_t>(curveCount), CompressibilityCurve{});
    for (std::size_t c = 0; c < problem.curves.size(); ++c) {
        CompressibilityCurve& curve = problem.curves[c];
        const std::string what = "COMPRESSIBILITY CURVE " + std::to_string(c + 1);
        std::int32_t declaredPoints = 0;
        if (!reader.read({RecordKind::CurveHeader, c}, what, {"THE NUMBER", "THE NUMBER OF POINTS"}, curve.number,
                         declaredPoints)) {
            return reader.take();
        }
        // Taken before the title read, so a too-long curve can be reported on its header line
        // rather than the title's.
        const std::size_t headerLine = channels.input.lineNumber();
        std::string_view record;
        if (!reader.readText("THE TITLE OF " + what, record)) return reader.take();
        curve.title = std::string(record.substr(0, kCurveTitleWidth));
        progress.curveTitles = c + 1;
        // A count below two, zero and negative counts included, means no table; a single slope
        // record, typed in percent, takes its place.
        if (declaredPoints < 2) {
            if (!reader.read({RecordKind::Slope, c}, what, {"THE SLOPE"}, curve.slope)) return reader.take();
            curve.slope = curve.slope * kPercent;
            continue;
        }
        if (declaredPoints > kMaxCurvePoints) {
            // The run stops here with its own status and no text in the report; the error is
            // described for the front ends that list errors.
            constexpr std::size_t kPointCountItem = 1;
            Diagnostic error;
            error.kind = DiagnosticKind::CurveTooLong;
            error.place.item = "THE NUMBER OF POINTS OF " + what;
            error.value = declaredPoints;
            error.high = kMaxCurvePoints;
            // failOnItem marks the outcome as a Fault, and the end is then overridden so callers
            // can tell this stop from a data error.
            reader.failOnItem(kPointCountItem, headerLine, std::move(error));
            InputRead outcome = reader.take();
            outcome.end = ReadEnd::CurveTooLong;
            return outcome;
        }
        curve.table.assign(static_cast<std::size_t>(declaredPoints), CurvePoint{});
        for (std::size_t j = 0; j < curve.table.size(); ++j) {
            CurvePoint& point = curve.table[j];
            if (!reader.read({RecordKind::CurvePoint, j, c}, "POINT " + std::to_string(j + 1) + " OF " + what,
                             {"THE STRAIN", "THE PRESSURE"}, point.strain, point.pressure)) {
                return reader.take();
            }
        }
        // The strains are converted only after the whole table is read; a point read that fails
        // returns before this, so that table's strains stay as typed.
        for (CurvePoint& point : curve.table) point.strain = point.strain * kPercent;
    }

    problem.points.assign(static_cast<std::size_t>(pointCount), SettlementPoint{});
    for (std::size_t p = 0; p < problem.points.size(); ++p) {
        SettlementPoint& point = problem.points[p];
        if (!reader.read({RecordKind::Point, p}, "SETTLEMENT POINT " + std::to_string(p + 1),
                         {"THE NUMBER", "THE X COORDINATE", "THE Y COORDINATE", "THE STARTING LAYER"}, point.number,
                         point.x, point.y, point.startLayer)) {
            return reader.take();
        }
        progress.points = p + 1;
    }

    // Kept apart from the Reader's errors because these do not stop the read: every area is still
    // read and checked.
    std::vector<Diagnostic> areaErrors;
    problem.areas.assign(static_cast<std::size_t>(areaCount), LoadedArea{});
    for (std::size_t a = 0; a < problem.areas.size(); ++a) {
        LoadedArea& area = problem.areas[a];
        const std::string what = "LOADED AREA " + std::to_string(a + 1);
        std::string_view record;
        if (!reader.readText("THE ID OF " + what, record)) return reader.take();
        area.id = std::string(record.substr(0, kIdWidth));
        if (!reader.read({RecordKind::Area, a}, what, {"THE SHAPE", "THE X COORDINATE", "THE Y COORDINATE", "XLEN", "YLEN", "THE SLOPE",
                                "THE LOADING", "THE ELEVATION"},
                         area.shape, area.x, area.y, area.xLength, area.yLength, area.slope, area.loading,
                         area.elevation)) {
            return reader.take();
        }
        progress.areas = a + 1;
        // An area can be in both lists; each list keeps the input order.
        constexpr std::size_t kShapeItem = 0;
        constexpr std::size_t kElevationItem = 7;
        // The diagnostic takes the line reached after this area's record and quotes the item from
        // this area's read, so it must run before the next area is read.
        const auto areaError = [&](Diagnostic error, std::size_t item) {
            error.place.line = channels.input.lineNumber();
            reader.quoteItem(error, item);
            areaErrors.push_back(std::move(error));
        };
        if (!isValidShape(area)) areaError(badShapeError(a, area), kShapeItem);
        // The elevation is tested against the layers already in problem.
        if (!isOnLayerBoundary(problem, area.elevation)) areaError(offBoundaryError(a, area), kElevationItem);
    }
    InputRead outcome = reader.take();
    // Every fault returned earlier, so the Reader holds no errors at this point and replacing them
    // loses nothing. A non-empty list turns the end into AreaErrors, which keeps readInputDataFile
    // from reading the pile block.
    outcome.errors = std::move(areaErrors);
    if (!outcome.errors.empty()) outcome.end = ReadEnd::AreaErrors;
    return outcome;
}

// The pile block, continuing `reader`'s outcome.
InputRead readPileBlock(ReaderChannels channels, Problem& problem, std::vector<RecordTrace>* trace,
                            ReadProgress progressSoFar) {
    // A fresh Reader starts with its own outcome, so the earlier progress is copied in to carry
    // the echo forward.
    Reader reader(channels.input, trace);
    ReadProgress& progress = reader.progress();
    progress = progressSoFar;
    std::int32_t groupCount = 0;
    if (!reader.read({RecordKind::PileCount}, "THE PILE BLOCK", {"THE NUMBER OF PILE GROUPS"}, groupCount)) {
        return reader.take();
    }
    // The count is checked only after the pile type is read, but quoteItem reads the places of the
    // most recent read. The count's place is therefore taken now, before the pile-type read
    // replaces it.
    const std::size_t countLine = channels.input.lineNumber();
    Diagnostic groupCountError;  // quoted now: the count is checked after the pile type's read
    groupCountError.place.line = countLine;
    reader.quoteItem(groupCountError, 0);
    std::int32_t pileType = 0;  // the legacy instance's starting value, which a null value leaves
    const bool typeRead = reader.read({RecordKind::PileType}, "THE PILE BLOCK", {"THE PILE TYPE"}, pileType);
    // Stored before the failure check, so a failed read still leaves the type at the value it had
    // when the read stopped.
    problem.pileType = PileType{pileType};  // any integer, as read
    if (!typeRead) return reader.take();
    const auto areaCount = static_cast<std::int32_t>(problem.areas.size());
    progress.pileLine = true;
    progress.pileGroupCount = groupCount;

    // Loaded areas and pile groups share kMaxAreas: with 250 areas, 6 groups fit, and 7 is
    // reported with high 6 and capacity 256.
    const std::int32_t room = kMaxAreas - areaCount;
    if (groupCount < 0 || groupCount > room) {
        Diagnostic error = countError("THE NUMBER OF PILE GROUPS", groupCount, room);
        error.capacity = kMaxAreas;
        error.place.line = groupCountError.place.line;
        error.place.column = groupCountError.place.column;
        error.text = std::move(groupCountError.text);
        reader.fail(std::move(error));
        return reader.take();
    }
    // The type matters only when there are groups, so any integer passes when the count is 0.
    if (groupCount > 0 && !isKnownPileType(problem.pileType)) {
        Diagnostic error = badPileTypeError(problem.pileType);
        error.place.item = "THE PILE TYPE";
        // Item 0 of the last read is the pile type, since no read has happened since it.
        reader.failOnItem(0, channels.input.lineNumber(), std::move(error));
        return reader.take();
    }

    problem.pileGroups.assign(static_cast<std::size_t>(groupCount), PileGroup{});
    for (std::size_t g = 0; g < problem.pileGroups.size(); ++g) {
        PileGroup& group = problem.pileGroups[g];
        std::int32_t groupNumber = 0;  // read and not kept
        if (!reader.read({RecordKind::PileGroup, g}, "PILE GROUP " + std::to_string(g + 1),
                         {"THE GROUP NUMBER", "THE X COORDINATE", "THE Y COORDINATE", "XLEN", "YLEN", "THE ELEVATION",
                          "THE FIRST PILE DEPTH", "THE SECOND PILE DEPTH", "THE LOAD"},
                         groupNumber, group.x, group.y, group.xLength, group.yLength, group.elevation,
                         group.upperPileDepth, group.lowerPileDepth, group.loading)) {
            return reader.take();
        }
    }
    return reader.take();
}

}  // namespace

// The pile block is read only when the first part ends Complete; AreaErrors, CurveTooLong and
// Fault return the first outcome as it is. Both parts append to the same trace.
InputRead readInputDataFile(ReaderChannels channels, Problem& problem, std::vector<RecordTrace>* trace) {
    InputRead outcome = readProblem(channels, problem, trace);
    if (outcome.end == ReadEnd::Complete) outcome = readPileBlock(channels, problem, trace, outcome.progress);
    return outcome;
}

InputRead readProblemSilently(std::string_view text, Problem& problem, std::vector<RecordTrace>* trace) {
    // The pinned environment lasts for the whole read, including the conversions done as values
    // are read.
    const PinnedFloatEnvironment pinned;
    RecordSource input{std::string(text)};
    // A zeroed table of its own on each call, so no depths carry over from another read.
    std::array<float, kMaxLayers + 1> depthTable{};
    return readInputDataFile(ReaderChannels{input, depthTable}, problem, trace);
}

Diagnostic unreadableFileError(std::string path, const FileRead& file) {
    Diagnostic error;
    error.kind = DiagnosticKind::FileUnreadable;
    error.place.file = std::move(path);
    // The error code is set only when the system gave a nonzero error, and the detail only for a
    // special file; a file can carry both or neither.
    if (file.error != 0) error.error = std::error_code(file.error, std::generic_category());
    if (file.special) error.detail = "not a regular file (a device, FIFO or socket)";
    return error;
}

std::optional<Diagnostic> sublayerCapacityError(const Problem& problem) {
    // countSublayers is given the capacity too, and any result above it produces a ProfileTooDeep
    // error that sets only the kind and high.
    if (countSublayers(problem, kMaxSublayers) <= kMaxSublayers) return std::nullopt;
    Diagnostic error;
    error.kind = DiagnosticKind::ProfileTooDeep;
    error.high = kMaxSublayers;
    return error;
}

}  // namespace morvex
