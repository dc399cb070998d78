#include "input/ProblemReader.h"

#include <initializer_list>
#include <string>

#include "input/DataErrorReport.h"
#include "input/Validation.h"
#include "textio/ListReader.h"
#include "textio/ListWriter.h"
#include "textio/RecordWriter.h"

namespace morvex {
namespace {

constexpr float kPercent = 0.01f;          // percent read to fraction stored
constexpr float kMassDensityFactor = 101.972f;  // S.I. unit weight read to kg/m3 stored

std::string lineText(std::size_t line) { return "LINE " + std::to_string(line) + " OF THE INPUT DATA FILE: "; }

// One list-directed read with the fault, if any, reported by record number and item name.
class Reader {
public:
    Reader(InputUnits& units) : units_(units) {}

    template <typename... Args>
    bool read(std::string_view what, std::initializer_list<std::string_view> names, Args&... items) {
        const ReadOutcome outcome = readList(units_.input, items...);
        if (outcome.ok()) return true;
        const std::string_view name = outcome.item < names.size() ? names.begin()[outcome.item] : "A VALUE";
        if (outcome.result == ReadOutcome::Result::EndOfFile) {
            fail(InputFault::EndOfFile, "THE INPUT DATA FILE ENDS AFTER LINE " + std::to_string(outcome.line) +
                                            " BEFORE " + std::string(name) + " OF " + std::string(what));
        } else {
            fail(InputFault::BadValue, lineText(outcome.line) + std::string(name) + " OF " + std::string(what) +
                                           " IS NOT A VALID " + kindName(outcome.item, items...));
        }
        return false;
    }

    // A formatted read of A descriptors: the next record, padded with blanks.
    bool readText(std::string_view what, std::string_view& record) {
        if (units_.input.next(record)) return true;
        fail(InputFault::EndOfFile,
             "THE INPUT DATA FILE ENDS AFTER LINE " + std::to_string(units_.input.lineNumber()) + " BEFORE " +
                 std::string(what));
        return false;
    }

    void fail(InputFault fault, const std::string& message) {
        fault_ = fault;
        units_.message = message;
        reportDataError(units_.output, units_.log, message);
    }
    InputFault fault() const { return fault_; }
    std::size_t line() const { return units_.input.lineNumber(); }

private:
    template <typename... Args>
    static std::string kindName(std::size_t index, Args&... items) {
        const InputItem list[] = {InputItem::of(items)...};
        if (index >= sizeof...(Args)) return "VALUE";
        return list[index].kind == InputItem::Kind::Integer ? "INTEGER" : "NUMBER";
    }

    InputUnits& units_;
    InputFault fault_ = InputFault::None;
};

std::string countText(std::string_view what, std::int32_t value, std::int32_t low, std::int32_t high) {
    return std::string(what) + " = " + std::to_string(value) + " IS OUTSIDE " + std::to_string(low) + " TO " +
           std::to_string(high);
}

void storeWords(std::string_view record, std::size_t width, std::span<TextWord> words) {
    std::size_t at = 0;
    for (TextWord& word : words) {
        word = TextWord{};
        for (std::size_t c = 0; c < width; ++c, ++at) {
            if (at < record.size()) word.chars[c] = record[at];
        }
    }
}

ReaderOutcome faulted(const Reader& reader) { return {ReadResult::Fault, reader.fault()}; }

}  // namespace

ReaderOutcome readProblem(ProblemData& problem, InputUnits& units) {
    Reader reader(units);
    problem.badShapeCount = 0;
    problem.offBoundaryCount = 0;

    // Title: "(17A4,/,17A4)", the first 68 characters of two records.
    for (int line = 0; line < 2; ++line) {
        std::string_view record;
        if (!reader.readText("THE TITLE", record)) return faulted(reader);
        storeWords(record, 4, std::span(problem.title).subspan(static_cast<std::size_t>(line) * 17, 17));
    }

    if (!reader.read("THE UNIT SYSTEM", {"THE CODE"}, problem.unitSystem)) return faulted(reader);
    if (!reader.read("THE COUNTS RECORD",
                     {"THE NUMBER OF SOIL LAYERS", "THE NUMBER OF COMPRESSIBILITY CURVES",
                      "THE NUMBER OF SETTLEMENT POINTS", "THE NUMBER OF LOADED AREAS"},
                     problem.layerCount, problem.curveCount, problem.pointCount, problem.areaCount)) {
        return faulted(reader);
    }
    const bool si = problem.unitSystem == kUnitSystemSI;
    problem.gravityFactor = si ? 9.80665f : 1.0f;
    problem.lengthFactor = si ? 1000.0f : 12.0f;

    struct CountLimit { const char* what; std::int32_t value; std::int32_t capacity; };
    const CountLimit limits[] = {
        {"NUMBER OF SOIL LAYERS", problem.layerCount, kMaxLayers},
        {"NUMBER OF SOIL COMPRESSIBILITIES", problem.curveCount, kMaxCurves},
        {"NUMBER OF SETTLEMENT POINTS", problem.pointCount, kMaxPoints},
        {"NUMBER OF LOADED AREAS", problem.areaCount, kMaxAreas},
    };
    for (const CountLimit& limit : limits) {
        if (limit.value < 0 || limit.value > limit.capacity) {
            reader.fail(InputFault::CountOutOfRange,
                        lineText(units.input.lineNumber()) + countText(limit.what, limit.value, 0, limit.capacity));
            return faulted(reader);
        }
    }

    for (std::int32_t i = 1; i <= problem.layerCount; ++i) {
        SoilLayer& layer = problem.layers[static_cast<std::size_t>(i)];
        const std::string what = "SOIL LAYER " + std::to_string(i);
        if (!reader.read(what, {"THE NUMBER", "THE BOTTOM DEPTH", "THE UNIT WEIGHT", "THE CURVE NUMBER",
                                "THE THICKNESS FACTOR"},
                         layer.number, layer.bottomDepth, layer.unitWeight, layer.curveNumber,
                         layer.thicknessFactor)) {
            return faulted(reader);
        }
        if (si) layer.unitWeight = layer.unitWeight * kMassDensityFactor;
        problem.layers[0].bottomDepth = 0.0f;
        // The depth echo shows the whole table: layers below this one still hold what the
        // previous run of the process left there.
        std::array<float, kMaxLayers + 1> depths{};
        for (std::int32_t d = 0; d <= problem.layerCount; ++d) {
            depths[static_cast<std::size_t>(d)] = problem.layers[static_cast<std::size_t>(d)].bottomDepth;
        }
        writeList(units.console, std::span<const float>(depths.data(), static_cast<std::size_t>(problem.layerCount) + 1));
        writeList(units.console, layer.number, layer.unitWeight, layer.curveNumber, layer.thicknessFactor);
    }
    problem.layers[0].bottomDepth = 0.0f;

    for (std::int32_t c = 1; c <= problem.curveCount; ++c) {
        CompressibilityCurve& curve = problem.curves[static_cast<std::size_t>(c)];
        const std::string what = "COMPRESSIBILITY CURVE " + std::to_string(c);
        if (!reader.read(what, {"THE NUMBER", "THE NUMBER OF POINTS"}, curve.number, curve.pointCount)) {
            return faulted(reader);
        }
        std::string_view record;
        if (!reader.readText("THE TITLE OF " + what, record)) return faulted(reader);
        storeWords(record, 2, curve.title);
        writeFormatted<"(30A2)">(units.console, std::span<const TextWord>(curve.title));
        if (curve.pointCount < 2) {
            if (!reader.read(what, {"THE SLOPE"}, curve.slope)) return faulted(reader);
            curve.slope = curve.slope * kPercent;
            continue;
        }
        if (curve.pointCount > kMaxCurvePoints) return {ReadResult::CurveTooLong, InputFault::None};
        for (std::int32_t j = 1; j <= curve.pointCount; ++j) {
            const std::string pointWhat = "POINT " + std::to_string(j) + " OF " + what;
            auto& strain = curve.strain[static_cast<std::size_t>(j)];
            auto& pressure = curve.pressure[static_cast<std::size_t>(j)];
            if (!reader.read(pointWhat, {"THE STRAIN", "THE PRESSURE"}, strain, pressure)) return faulted(reader);
        }
        for (std::int32_t j = 1; j <= curve.pointCount; ++j) {
            curve.strain[static_cast<std::size_t>(j)] = curve.strain[static_cast<std::size_t>(j)] * kPercent;
        }
    }

    for (std::int32_t p = 1; p <= problem.pointCount; ++p) {
        SettlementPoint& point = problem.points[static_cast<std::size_t>(p)];
        if (!reader.read("SETTLEMENT POINT " + std::to_string(p),
                         {"THE NUMBER", "THE X COORDINATE", "THE Y COORDINATE", "THE STARTING LAYER"}, point.number,
                         point.x, point.y, point.startLayer)) {
            return faulted(reader);
        }
        writeList(units.console, point.number, point.x, point.y, point.startLayer);
    }

    for (std::int32_t a = 1; a <= problem.areaCount; ++a) {
        LoadedArea& area = problem.areas[static_cast<std::size_t>(a)];
        const std::string what = "LOADED AREA " + std::to_string(a);
        std::string_view record;
        if (!reader.readText("THE ID OF " + what, record)) return faulted(reader);
        area.id = TextWord::fromText(record);
        if (!reader.read(what, {"THE SHAPE", "THE X COORDINATE", "THE Y COORDINATE", "XLEN", "YLEN", "THE SLOPE",
                                "THE LOADING", "THE ELEVATION"},
                         area.shape, area.x, area.y, area.xLength, area.yLength, area.slope, area.loading,
                         area.elevation)) {
            return faulted(reader);
        }
        writeList(units.console, area.id, area.shape, area.x, area.y, area.xLength, area.yLength, area.slope,
                  area.loading, area.elevation);
        if (!shapeTest(area)) problem.badShapeList[static_cast<std::size_t>(++problem.badShapeCount)] = a;
        if (!boundaryTest(problem, area)) {
            problem.offBoundaryList[static_cast<std::size_t>(++problem.offBoundaryCount)] = a;
        }
    }

    if (problem.badShapeCount > 0 || problem.offBoundaryCount > 0) return {ReadResult::AreaErrors, InputFault::None};
    return {ReadResult::Complete, InputFault::None};
}

ReaderOutcome readPileBlock(ProblemData& problem, InputUnits& units) {
    Reader reader(units);
    if (!reader.read("THE PILE BLOCK", {"THE NUMBER OF PILE GROUPS"}, problem.pileGroupCount)) return faulted(reader);
    const std::size_t countLine = units.input.lineNumber();
    if (!reader.read("THE PILE BLOCK", {"THE PILE TYPE"}, problem.pileType)) return faulted(reader);
    writeList(units.console, problem.pileGroupCount, problem.pileType, problem.areaCount);

    const std::int32_t room = kMaxAreas - problem.areaCount;
    if (problem.pileGroupCount < 0 || problem.pileGroupCount > room) {
        reader.fail(InputFault::CountOutOfRange,
                    lineText(countLine) +
                        countText("NUMBER OF PILE GROUPS", problem.pileGroupCount, 0, room) +
                        " (LOADED AREAS AND PILE GROUPS TOGETHER AT MOST " + std::to_string(kMaxAreas) + ")");
        return faulted(reader);
    }
    if (problem.pileGroupCount > 0 && (problem.pileType < 1 || problem.pileType > 3)) {
        reader.fail(InputFault::BadPileType, lineText(units.input.lineNumber()) + "PILE TYPE = " +
                                                 std::to_string(problem.pileType) + " IS NOT 1, 2 OR 3");
        return faulted(reader);
    }

    for (std::int32_t g = 1; g <= problem.pileGroupCount; ++g) {
        LoadedArea& group = problem.areas[static_cast<std::size_t>(problem.areaCount + g)];
        group.shape = kShapePileGroup;
        group.pileType = problem.pileType;
        std::int32_t groupNumber = 0;  // read and not kept
        if (!reader.read("PILE GROUP " + std::to_string(g),
                         {"THE GROUP NUMBER", "THE X COORDINATE", "THE Y COORDINATE", "XLEN", "YLEN", "THE ELEVATION",
                          "THE FIRST PILE DEPTH", "THE SECOND PILE DEPTH", "THE LOAD"},
                         groupNumber, group.x, group.y, group.xLength, group.yLength, group.elevation,
                         group.pileValue1, group.pileValue2, group.loading)) {
            return faulted(reader);
        }
    }
    return {ReadResult::Complete, InputFault::None};
}

}  // namespace morvex
