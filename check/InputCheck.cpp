// The check reads the file with the legacy reader and its trace, then runs the checks in the
// legacy run's order; the lint looks at the trace (where each value stood, what each record
// left unread) and at the problem read. It sits above the reader: the depth of the soil
// column is counted as the run counts it, and a point's influence is what the analysis computes.
#include "check/InputCheck.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "input/LegacyOrder.h"
#include "input/ProblemReader.h"
#include "morvex/analysis.hpp"
#include "morvex/lint.hpp"
#include "platform/FloatEnvironment.h"
#include "soil/SublayerBuilder.h"
#include "textio/RecordSink.h"
#include "textio/RecordSource.h"

namespace morvex {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The lines of the file as the reader splits them, by line number.
class FileLines {
public:
    explicit FileLines(std::string_view text) : source_(std::string(text)) {
        for (std::string_view line; source_.next(line);) lines_.push_back(line);
    }
    std::string_view operator[](std::size_t line) const {
        return line >= 1 && line <= lines_.size() ? lines_[line - 1] : std::string_view();
    }

private:
    RecordSource source_;
    std::vector<std::string_view> lines_;
};

// A run of non-blank characters of a line.
struct Chunk {
    std::size_t column = 0;
    std::string_view text;
};

// The chunks of a line before its first slash: the reader never reads past a slash.
std::vector<Chunk> chunksOf(std::string_view line) {
    line = line.substr(0, line.find('/'));
    std::vector<Chunk> chunks;
    for (std::size_t at = 0; at < line.size();) {
        if (isBlank(line[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at])) ++at;
        chunks.push_back(Chunk{start + 1, line.substr(start, at - start)});
    }
    return chunks;
}

// Digits, a comma, digits ("14,5", "-0,25"): the reader takes two values where a decimal
// comma meant one.
bool looksLikeDecimalComma(std::string_view chunk) {
    std::size_t at = (!chunk.empty() && (chunk[0] == '-' || chunk[0] == '+')) ? 1 : 0;
    const std::size_t comma = chunk.find(',', at);
    if (comma == std::string_view::npos || comma == at || comma + 1 == chunk.size()) return false;
    for (; at < chunk.size(); ++at) {
        if (at != comma && !isDigit(chunk[at])) return false;
    }
    return true;
}

struct LineChunk {
    std::size_t line = 0;
    Chunk chunk;
};

// The decimal-comma chunks on the lines a record took.
std::vector<LineChunk> decimalCommas(const RecordTrace& record, const FileLines& lines) {
    std::vector<LineChunk> found;
    for (std::size_t line = record.firstLine; line != 0 && line <= record.lastLine; ++line) {
        for (const Chunk& chunk : chunksOf(lines[line])) {
            if (looksLikeDecimalComma(chunk.text)) found.push_back(LineChunk{line, chunk});
        }
    }
    return found;
}

// The values a complete record left unread on its last line, without the comma that may end
// its last value and without a slash and what follows it; nothing when only that is left.
std::optional<Chunk> ignoredValues(const RecordTrace& record) {
    if (!record.complete || record.restColumn == 0) return std::nullopt;
    std::string_view rest = record.rest;
    std::size_t skip = 0;
    while (skip < rest.size() && (rest[skip] == ',' || isBlank(rest[skip]))) ++skip;
    rest = rest.substr(skip);
    rest = rest.substr(0, rest.find('/'));
    while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
    if (rest.empty()) return std::nullopt;
    return Chunk{record.restColumn + skip, rest};
}

const RecordTrace* findRecord(const std::vector<RecordTrace>& trace, RecordKind kind, std::size_t index,
                              std::size_t curve = 0) {
    for (const RecordTrace& record : trace) {
        if (record.kind == kind && record.index == index && record.curve == curve) return &record;
    }
    return nullptr;
}

// An integer as typed ("1", "+1", a repeat "2*1"), if it is one.
std::optional<std::int64_t> typedInteger(std::string_view text) {
    if (const std::size_t star = text.rfind('*'); star != std::string_view::npos) text = text.substr(star + 1);
    if (!text.empty() && text[0] == '+') text = text.substr(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A warning about `record`, at `line` and `column`: the record as the reader names it, and its
// position among the layers, curves, points or areas.
Diagnostic adviceOn(DiagnosticKind kind, const RecordTrace& record, std::size_t line, std::size_t column,
                    std::string_view text) {
    Diagnostic advice;
    advice.kind = kind;
    advice.place.line = line;
    advice.place.column = column;
    advice.place.record = record.name;
    advice.text = std::string(text);
    const auto position = static_cast<std::int32_t>(record.index + 1);
    switch (record.kind) {
        case RecordKind::Layer: advice.place.layer = position; break;
        case RecordKind::CurveHeader:
        case RecordKind::Slope: advice.place.curve = position; break;
        case RecordKind::CurvePoint:
            advice.place.curve = static_cast<std::int32_t>(record.curve + 1);
            advice.place.tablePoint = position;
            break;
        case RecordKind::Point: advice.place.point = position; break;
        case RecordKind::Area: advice.place.area = position; break;
        default: break;
    }
    return advice;
}

// A warning placed at one of the record's values, which names its item.
Diagnostic adviceAt(DiagnosticKind kind, const RecordTrace& record, const TracedValue& value) {
    Diagnostic advice = adviceOn(kind, record, value.line, value.column, value.text);
    advice.place.item = std::string(value.name) + " OF " + record.name;
    return advice;
}

class Linter {
public:
    Linter(const std::vector<RecordTrace>& trace, const FileLines& lines, const Problem& problem)
        : trace_(trace), lines_(lines), problem_(problem) {}

    std::vector<Diagnostic> run(bool analysable) {
        for (const RecordTrace& record : trace_) {
            extraValues(record);
            continuedRecord(record);
            decimalComma(record);
        }
        layerOrder();
        numbering(RecordKind::Layer, DiagnosticKind::LayerNumber,
                  [this](std::size_t i) { return problem_.layers[i].number; });
        numbering(RecordKind::CurveHeader, DiagnosticKind::CurveNumber,
                  [this](std::size_t i) { return problem_.curves[i].number; });
        numbering(RecordKind::Point, DiagnosticKind::PointNumber,
                  [this](std::size_t i) { return problem_.points[i].number; });
        onePointCurves();
        problemLint();
        if (analysable) pointsWithoutInfluence();
        std::stable_sort(warnings_.begin(), warnings_.end(), [](const Diagnostic& a, const Diagnostic& b) {
            return a.place.line != b.place.line ? a.place.line < b.place.line : a.place.column < b.place.column;
        });
        return std::move(warnings_);
    }

private:
    // The decimal-comma chunks that reach into a record's ignored text ("1,2" read as the slope
    // 1, then "2" left over).
    std::vector<Chunk> commasInIgnored(const RecordTrace& record, const Chunk& ignored) const {
        std::vector<Chunk> found;
        for (const LineChunk& comma : decimalCommas(record, lines_)) {
            if (comma.line == record.lastLine && comma.chunk.column + comma.chunk.text.size() > ignored.column) {
                found.push_back(comma.chunk);
            }
        }
        return found;
    }

    // Named after the record's last item. A pile type written beside the pile count is ignored:
    // the reader takes it from the next line, which the warning says.
    void extraValues(const RecordTrace& record) {
        const std::optional<Chunk> ignored = ignoredValues(record);
        if (!ignored) return;
        Diagnostic advice =
            adviceOn(DiagnosticKind::ExtraValues, record, record.lastLine, ignored->column, ignored->text);
        advice.place.item = std::string(record.values.back().name) + " OF " + record.name;
        if (record.kind == RecordKind::PileCount) {
            if (const RecordTrace* next = findRecord(trace_, RecordKind::PileType, 0); next != nullptr) {
                advice.detail = std::string(next->values.front().name);
            }
        }
        for (const Chunk& comma : commasInIgnored(record, *ignored)) {
            advice.quotes.push_back(QuotedValue{{}, std::string(comma.text), record.lastLine});
        }
        warnings_.push_back(std::move(advice));
    }

    // A record whose values stand on more than one line: the first line lacks a value, or the
    // record was split on purpose. A faulty value found on a later line counts as taken there.
    void continuedRecord(const RecordTrace& record) {
        std::size_t first = 0;
        for (const TracedValue& value : record.values) {
            if (value.line != 0 && (first == 0 || value.line < first)) first = value.line;
        }
        std::size_t end = 0;  // just past the last value on the first line
        std::vector<QuotedValue> taken;
        std::string borrowed;  // the values taken from later lines, as the text of the warning
        for (const TracedValue& value : record.values) {
            if (value.line == 0) continue;
            if (value.line == first) {
                end = std::max(end, value.column + value.text.size());
                continue;
            }
            taken.push_back(QuotedValue{std::string(value.name), value.text, value.line});
            borrowed += (borrowed.empty() ? "" : " ") + value.text;
        }
        if (taken.empty()) return;
        Diagnostic advice = adviceOn(DiagnosticKind::ContinuedRecord, record, first, end, borrowed);
        advice.quotes = std::move(taken);
        warnings_.push_back(std::move(advice));
    }

    // A line of one chunk may separate its values by commas throughout ("4,3,9,4"); a split
    // chunk among blank-separated values is a decimal comma. Only one whose halves both went to
    // items: the extra-values warning names one that reaches into the text a record ignored.
    void decimalComma(const RecordTrace& record) {
        for (const LineChunk& comma : decimalCommas(record, lines_)) {
            if (chunksOf(lines_[comma.line]).size() < 2) continue;
            const std::string_view text = comma.chunk.text;
            const std::size_t split = text.find(',');
            std::string_view leftItem;
            std::string_view rightItem;
            for (const TracedValue& value : record.values) {
                if (value.line != comma.line) continue;
                if (value.column == comma.chunk.column) leftItem = value.name;
                if (value.column == comma.chunk.column + split + 1) rightItem = value.name;
            }
            if (leftItem.empty() || rightItem.empty()) continue;
            Diagnostic advice = adviceOn(DiagnosticKind::DecimalComma, record, comma.line, comma.chunk.column, text);
            advice.place.item = std::string(leftItem) + " OF " + record.name;
            advice.quotes = {QuotedValue{std::string(leftItem), std::string(text.substr(0, split)), comma.line},
                             QuotedValue{std::string(rightItem), std::string(text.substr(split + 1)), comma.line}};
            warnings_.push_back(std::move(advice));
        }
    }

    // Sublayers are built from each layer's thickness, its bottom less the bottom above it.
    void layerOrder() {
        for (const RecordTrace& record : trace_) {
            if (record.kind != RecordKind::Layer || !record.complete) continue;
            const std::size_t i = record.index;
            const float bottom = problem_.layers[i].bottomDepth;
            const float top = i == 0 ? 0.0f : problem_.layers[i - 1].bottomDepth;
            if (bottom > top) continue;
            Diagnostic advice = adviceAt(DiagnosticKind::LayerOrder, record, record.values[1]);  // the bottom depth
            advice.number = bottom;
            advice.secondNumber = top;
            advice.high = static_cast<std::int64_t>(problem_.layers.size());
            warnings_.push_back(std::move(advice));
        }
    }

    // Numbers run 1, 2, 3... A number is in sequence when it is its record's position or follows
    // the number before it, so one wrong number, a missing record and a repeated one each give
    // one warning, not one for every record after them.
    template <typename NumberOf>
    void numbering(RecordKind kind, DiagnosticKind warning, NumberOf numberOf) {
        std::optional<std::int64_t> previous;
        for (const RecordTrace& record : trace_) {
            if (record.kind != kind || !record.complete) continue;
            const std::int64_t number = numberOf(record.index);
            const auto position = static_cast<std::int64_t>(record.index) + 1;
            if (number != position && (!previous || number != *previous + 1)) {
                Diagnostic advice = adviceAt(warning, record, record.values[0]);  // the number
                advice.value = number;
                advice.low = previous.value_or(0);  // only the first record has none
                warnings_.push_back(std::move(advice));
            }
            previous = number;
        }
    }

    // A point count of 1 or less declares a slope curve; a slope line that holds more than the
    // slope suggests a table of one point was meant, unless a decimal comma made the extra value.
    void onePointCurves() {
        for (const RecordTrace& header : trace_) {
            if (header.kind != RecordKind::CurveHeader || !header.complete) continue;
            if (typedInteger(header.values[1].text) != 1) continue;
            const RecordTrace* slope = findRecord(trace_, RecordKind::Slope, header.index);
            if (slope == nullptr) continue;
            const std::optional<Chunk> ignored = ignoredValues(*slope);
            if (!ignored || !commasInIgnored(*slope, *ignored).empty()) continue;
            Diagnostic advice = adviceAt(DiagnosticKind::OnePointCurve, header, header.values[1]);  // the point count
            const TracedValue& value = slope->values[0];
            advice.quotes.push_back(QuotedValue{std::string(value.name), value.text, slope->lastLine});
            warnings_.push_back(std::move(advice));
        }
    }

    // The record and value a lint warning's pointer names ("/layers/1/bottomDepth": the bottom
    // depth of soil layer 2's record), if the file holds it.
    std::optional<std::pair<const RecordTrace*, std::size_t>> tracedValue(std::string_view pointer) const {
        std::vector<std::string_view> parts;
        for (std::size_t at = 1; at <= pointer.size();) {
            const std::size_t end = std::min(pointer.find('/', at), pointer.size());
            parts.push_back(pointer.substr(at, end - at));
            at = end + 1;
        }
        if (parts.size() < 3) return std::nullopt;
        const std::optional<std::int64_t> first = typedInteger(parts[1]);
        if (!first || *first < 0) return std::nullopt;
        const auto i = static_cast<std::size_t>(*first);
        static constexpr std::string_view kLayerItems[] = {"number", "bottomDepth", "unitWeight", "curve",
                                                           "thicknessFactor"};
        static constexpr std::string_view kPointItems[] = {"number", "x", "y", "startLayer"};
        static constexpr std::string_view kAreaItems[] = {"shape", "x", "y", "xLength", "yLength", "slope",
                                                          "loading", "elevation"};
        struct Items { std::string_view list; RecordKind kind; std::span<const std::string_view> names; };
        static constexpr Items kItems[] = {
            {"layers", RecordKind::Layer, kLayerItems},
            {"points", RecordKind::Point, kPointItems},
            {"areas", RecordKind::Area, kAreaItems},
        };
        const RecordTrace* record = nullptr;
        std::size_t item = 0;
        std::string_view name = parts.back();
        if (parts[0] == "curves" && parts.size() == 3 && name == "slope") {
            record = findRecord(trace_, RecordKind::Slope, i);
        } else if (parts[0] == "curves" && parts.size() == 5 && parts[2] == "table") {
            const std::optional<std::int64_t> j = typedInteger(parts[3]);
            if (!j || *j < 0 || (name != "strain" && name != "pressure")) return std::nullopt;
            record = findRecord(trace_, RecordKind::CurvePoint, static_cast<std::size_t>(*j), i);
            item = name == "strain" ? 0 : 1;
        } else {
            for (const Items& items : kItems) {
                if (items.list != parts[0] || parts.size() != 3) continue;
                record = findRecord(trace_, items.kind, i);
                const auto found = std::find(items.names.begin(), items.names.end(), name);
                if (found == items.names.end()) return std::nullopt;
                item = static_cast<std::size_t>(found - items.names.begin());
            }
        }
        if (record == nullptr || !record->complete || item >= record->values.size()) return std::nullopt;
        return std::make_pair(record, item);
    }

    // Whether every table point curve `c` declares was read.
    bool wholeTable(std::size_t c) const {
        const RecordTrace* header = findRecord(trace_, RecordKind::CurveHeader, c);
        if (header == nullptr || !header->complete || c >= problem_.curves.size()) return false;
        const std::size_t points = problem_.curves[c].table.size();
        const RecordTrace* last = points == 0 ? nullptr : findRecord(trace_, RecordKind::CurvePoint, points - 1, c);
        return typedInteger(header->values[1].text) == static_cast<std::int64_t>(points) && last != nullptr &&
               last->complete;
    }

    // The problem's lint (morvex/lint.hpp), each warning placed at the value as typed. A
    // warning about a record the read did not complete is left out, and so is one about a
    // whole table that was not read whole.
    void problemLint() {
        for (Diagnostic& advice : lintProblem(problem_)) {
            const auto traced = tracedValue(advice.place.pointer);
            if (!traced) continue;
            if (advice.kind == DiagnosticKind::SmallStrains &&
                !wholeTable(static_cast<std::size_t>(advice.place.curve - 1))) {
                continue;
            }
            const auto [record, item] = *traced;
            const TracedValue& value = record->values[item];
            advice.place.pointer.clear();
            advice.place.line = value.line != 0 ? value.line : record->lastLine;
            advice.place.column = value.column;
            advice.place.record = record->name;
            advice.place.item = std::string(value.name) + " OF " + record->name;
            advice.text = value.text;
            warnings_.push_back(std::move(advice));
        }
    }

    // The analysis adds every load's stress increase at every level of every point's column;
    // a column of zeros gets nothing from any load (or loads that cancel exactly), and its
    // settlement is 0. A problem without loads gives no such warning.
    void pointsWithoutInfluence() {
        if (problem_.points.empty() || (problem_.areas.empty() && problem_.pileGroups.empty())) return;
        const Results results = analyse(problem_);
        if (!results.completed()) return;
        for (std::size_t p = 0; p < results.pointCount(); ++p) {
            const std::span<const float> column = results.stressIncrease(p);
            if (std::any_of(column.begin(), column.end(), [](float stress) { return stress != 0.0f; })) continue;
            const RecordTrace* record = findRecord(trace_, RecordKind::Point, p);
            if (record == nullptr) continue;
            Diagnostic advice = adviceAt(DiagnosticKind::NoInfluence, *record, record->values[1]);  // the x coordinate
            advice.number = problem_.points[p].x;
            advice.secondNumber = problem_.points[p].y;
            warnings_.push_back(std::move(advice));
        }
    }

    const std::vector<RecordTrace>& trace_;
    const FileLines& lines_;
    const Problem& problem_;
    std::vector<Diagnostic> warnings_;
};

// Places a data error of the checks at the value it concerns: its line, column and text, and
// the item and record as the reader's errors name them. An item left without a value (a null)
// is placed on its record's last line.
// The legacy run's limit on the soil column is placed at the bottom depth of the first layer
// that passes it (1-based; 0 when none does).
std::int32_t deepestLayer(const Problem& problem, std::int64_t sublayers) {
    Problem upper;  // the layers down to the one being tried
    for (std::size_t i = 0; i < problem.layers.size(); ++i) {
        upper.layers.push_back(problem.layers[i]);
        if (countSublayers(upper, sublayers) > sublayers) return static_cast<std::int32_t>(i + 1);
    }
    return 0;
}

void placeError(Diagnostic& error, const Problem& problem, const std::vector<RecordTrace>& trace) {
    struct Target { RecordKind kind; std::int32_t index; std::int32_t curve; std::size_t item; };
    const DiagnosticPlace& place = error.place;
    std::optional<Target> target;
    switch (error.kind) {
        case DiagnosticKind::BadReference:
            if (place.layer > 0) target = Target{RecordKind::Layer, place.layer, 0, 3};
            if (place.point > 0) target = Target{RecordKind::Point, place.point, 0, 3};
            break;
        case DiagnosticKind::StrainTooLarge: target = Target{RecordKind::CurvePoint, place.tablePoint, place.curve, 0}; break;
        case DiagnosticKind::CurvePressure: target = Target{RecordKind::CurvePoint, place.tablePoint, place.curve, 1}; break;
        case DiagnosticKind::ProfileTooDeep: target = Target{RecordKind::Layer, deepestLayer(problem, error.high), 0, 1}; break;
        default: break;
    }
    if (!target || target->index < 1) return;
    const std::size_t curve = target->curve > 0 ? static_cast<std::size_t>(target->curve - 1) : 0;
    const RecordTrace* record = findRecord(trace, target->kind, static_cast<std::size_t>(target->index - 1), curve);
    if (record == nullptr || target->item >= record->values.size()) return;
    const TracedValue& value = record->values[target->item];
    error.place.item = std::string(value.name) + " OF " + record->name;
    error.place.line = value.line != 0 ? value.line : record->lastLine;
    error.place.column = value.column;
    error.text = value.text;
}

}  // namespace

InputCheck checkInputFile(std::string_view text) {
    // The run reads in the environment IMORVEX pins (its unit conversions round), so the check
    // reads in it too, whatever its caller's rounding mode.
    const PinnedFloatEnvironment pinned;
    std::vector<RecordTrace> trace;
    LegacyRead read = readLegacyInput(text, &trace);
    InputCheck check;
    for (Diagnostic& error : read.errors) {
        if (error.place.line == 0) placeError(error, read.problem, trace);
    }
    check.errors = std::move(read.errors);
    const Problem& problem = read.problem;
    const FileLines lines(text);
    check.warnings = Linter(trace, lines, problem).run(check.errors.empty());
    return check;
}

}  // namespace morvex
