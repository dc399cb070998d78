/*
 * Checks a problem against what the input data file can hold, then writes it as that file's
 * records. capacityErrors gathers every capacity overrun and every text with a line break;
 * writeInputDataFile returns those errors alone, with no text, when there are any. Otherwise it
 * lists what the file leaves out, then appends the records in the reader's order: titles, counts,
 * layers, curves, points, areas and the pile block. Each numeric record is a temporary Record that
 * ends its own line when its statement ends.
 */
#include "export/InputDataWriter.h"

#include <cmath>
#include <limits>

#include "input/ProblemReader.h"
#include "numeric/FactorInverse.h"
#include "textio/ShortestFloat.h"

namespace morvex {
namespace {

// The percent whose float product with 0.01f (the reader's) is `fraction`, or comes nearest.
float percentOf(float fraction) { return factorInverse(fraction, 0.01f); }

// Appends the values of one numeric record, blank-separated, and its line end.
class Record {
public:
    explicit Record(std::string& out) : out_(out) {}
    // The line end is added when the Record is destroyed. For a temporary, as in `Record(out) << a
    // << b;`, that happens at the end of the full statement, so each such statement writes exactly
    // one line.
    ~Record() { out_ += '\n'; }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    Record& operator<<(float value) {
        separate();
        appendShortestFloat(out_, value);
        return *this;
    }
    Record& operator<<(std::int32_t value) {
        separate();
        out_ += std::to_string(value);
        return *this;
    }

private:
    // The first value gets no blank and each later one gets a blank before it, so a record never
    // starts or ends with a blank.
    void separate() {
        if (!first_) out_ += ' ';
        first_ = false;
    }
    std::string& out_;
    bool first_ = true;
};

// The count is widened to 64 bits, so a size too large for the 32-bit capacity is still reported
// as it is.
Diagnostic countError(std::string item, std::size_t count, std::int32_t capacity) {
    Diagnostic error;
    error.kind = DiagnosticKind::CountOutOfRange;
    error.place.item = std::move(item);
    error.value = static_cast<std::int64_t>(count);
    error.high = capacity;
    return error;
}

// A text record holds one line: a line break would end it and shift every record after it.
void checkText(std::vector<Diagnostic>& errors, const std::string& text, std::string pointer) {
    // A CR is refused as well as an LF, since either one would split the record when it is read
    // back.
    if (text.find_first_of("\r\n") == std::string::npos) return;
    Diagnostic error;
    error.kind = DiagnosticKind::BadValue;
    error.place.pointer = std::move(pointer);
    error.detail = "A LINE BREAK IN A TEXT THAT THE INPUT DATA FILE HOLDS ON ONE LINE";
    errors.push_back(std::move(error));
}

std::vector<Diagnostic> capacityErrors(const Problem& problem) {
    std::vector<Diagnostic> errors;
    // Each limit is checked on its own, so a problem over several limits gets one diagnostic for
    // each.
    if (problem.layers.size() > static_cast<std::size_t>(kMaxLayers)) {
        errors.push_back(countError("NUMBER OF SOIL LAYERS", problem.layers.size(), kMaxLayers));
    }
    if (problem.curves.size() > static_cast<std::size_t>(kMaxCurves)) {
        errors.push_back(countError("NUMBER OF SOIL COMPRESSIBILITIES", problem.curves.size(), kMaxCurves));
    }
    if (problem.points.size() > static_cast<std::size_t>(kMaxPoints)) {
        errors.push_back(countError("NUMBER OF SETTLEMENT POINTS", problem.points.size(), kMaxPoints));
    }
    // Loaded areas and pile groups share one capacity: 3 areas and 2 groups count as 5 against
    // kMaxAreas.
    if (problem.areas.size() + problem.pileGroups.size() > static_cast<std::size_t>(kMaxAreas)) {
        Diagnostic error = countError("NUMBER OF LOADED AREAS AND PILE GROUPS",
                                      problem.areas.size() + problem.pileGroups.size(), kMaxAreas);
        errors.push_back(std::move(error));
    }
    for (std::size_t c = 0; c < problem.curves.size(); ++c) {
        if (problem.curves[c].table.size() <= static_cast<std::size_t>(kMaxCurvePoints)) continue;
        Diagnostic error;
        error.kind = DiagnosticKind::CurveTooLong;
        // Curves are numbered from 1 here and in place.curve, while the text pointers below use
        // the 0-based index.
        error.place.item = "THE NUMBER OF POINTS OF COMPRESSIBILITY CURVE " + std::to_string(c + 1);
        error.place.curve = static_cast<std::int32_t>(c + 1);
        error.value = static_cast<std::int64_t>(problem.curves[c].table.size());
        error.high = kMaxCurvePoints;
        errors.push_back(std::move(error));
    }
    if (std::optional<Diagnostic> deep = sublayerCapacityError(problem)) errors.push_back(std::move(*deep));
    // Text checks run after the capacity checks and add to the same list, so one call reports
    // every problem at once.
    checkText(errors, problem.title[0], "/title/0");
    checkText(errors, problem.title[1], "/title/1");
    for (std::size_t c = 0; c < problem.curves.size(); ++c) {
        checkText(errors, problem.curves[c].title, "/curves/" + std::to_string(c) + "/title");
    }
    for (std::size_t a = 0; a < problem.areas.size(); ++a) {
        checkText(errors, problem.areas[a].id, "/areas/" + std::to_string(a) + "/id");
    }
    return errors;
}

}  // namespace

InputDataFile writeInputDataFile(const Problem& problem) {
    InputDataFile file;
    file.errors = capacityErrors(problem);
    // Any error stops the writing, which leaves `text` empty as InputDataFile promises.
    if (!file.errors.empty()) return file;
    if (problem.consolidation) file.leftOut.emplace_back("the time analysis");
    // A load counts as timed when either its start or its ramp is non-zero. One timed load
    // anywhere is enough for the single note.
    const auto timed = [](float appliedAt, float rampDays) { return appliedAt != 0.0f || rampDays != 0.0f; };
    bool anyTiming = false;
    for (const LoadedArea& area : problem.areas) anyTiming = anyTiming || timed(area.appliedAt, area.rampDays);
    for (const PileGroup& group : problem.pileGroups) anyTiming = anyTiming || timed(group.appliedAt, group.rampDays);
    if (anyTiming) file.leftOut.emplace_back("the loads' timing (appliedAt, rampDays)");

    std::string& out = file.text;
    const auto count = [](std::size_t n) { return static_cast<std::int32_t>(n); };
    // Titles are written verbatim on one line each; capacityErrors has already refused any line
    // break in them.
    out += problem.title[0] + '\n';
    out += problem.title[1] + '\n';
    Record(out) << problem.unitSystem;
    // The count here is of the loaded areas only, because the pile groups get their own count in
    // the pile block.
    Record(out) << count(problem.layers.size()) << count(problem.curves.size()) << count(problem.points.size())
                << count(problem.areas.size());
    for (const SoilLayer& layer : problem.layers) {
        Record(out) << layer.number << layer.bottomDepth << layer.unitWeight << layer.curveNumber
                    << layer.thicknessFactor;
    }
    for (const CompressibilityCurve& curve : problem.curves) {
        // A slope curve declares no point: one point would be read as a slope curve too.
        Record(out) << curve.number << (curve.isTable() ? count(curve.table.size()) : 0);
        out += curve.title + '\n';
        if (!curve.isTable()) {
            // A slope curve has one record: its slope as the percent the reader multiplies by
            // 0.01f, so a stored 0.05 is written as about 5.
            Record(out) << percentOf(curve.slope);
            continue;
        }
        // Each table point is one record: the strain in percent, then the pressure.
        for (const CurvePoint& point : curve.table) Record(out) << percentOf(point.strain) << point.pressure;
    }
    for (const SettlementPoint& point : problem.points) {
        Record(out) << point.number << point.x << point.y << point.startLayer;
    }
    for (const LoadedArea& area : problem.areas) {
        // The area's id goes on a line of its own, before its numeric record.
        out += area.id + '\n';
        Record(out) << area.shape << area.x << area.y << area.xLength << area.yLength << area.slope << area.loading
                    << area.elevation;
    }
    // The pile block: the count and the type on lines of their own.
    Record(out) << count(problem.pileGroups.size());
    Record(out) << pileTypeCode(problem.pileType);
    for (std::size_t g = 0; g < problem.pileGroups.size(); ++g) {
        const PileGroup& group = problem.pileGroups[g];
        // Groups carry their 1-based position as their number, not a stored number.
        Record(out) << count(g + 1) << group.x << group.y << group.xLength << group.yLength << group.elevation
                    << group.upperPileDepth << group.lowerPileDepth << group.loading;
    }
    return file;
}

}  // namespace morvex
