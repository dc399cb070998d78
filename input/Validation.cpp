/*
 * Checks a problem's loaded areas, table pressures and cross-references, and writes the report
 * text for those that fail. The shape and boundary tests each judge one area, and reportAreaErrors
 * then lists the failing areas from the problem's 1-based bad-shape and off-boundary lists on both
 * the report and the run log. referenceTest stops at its first failure, reports it on both sinks
 * and also hands the text back through `message`. The layer, point and curve arrays are read
 * 1-based, and layer slot 0 holds the ground surface.
 */
#include "input/Validation.h"

#include <span>
#include <string>
#include <utility>

#include "input/DataErrorReport.h"

#include "textio/RecordWriter.h"

namespace morvex {

bool shapeTest(const LoadedArea& area) {
    return area.shape == kShapeRectangle || area.shape == kShapeCircle;
}

bool boundaryTest(const ProblemData& problem, const LoadedArea& area) {
    // Layer 0 is the ground surface at depth 0.0. Exact comparison of the stored floats.
    for (std::int32_t i = 0; i <= problem.layerCount; ++i) {
        // Example: with layerCount 2 and bottom depths 0.0, 3.5 and 8.0, an area at elevation 3.5
        // passes and one at 3.49 fails. The loop reads layerCount + 1 entries.
        if (area.elevation == problem.layers[static_cast<std::size_t>(i)].bottomDepth) return true;
    }
    return false;
}

namespace {

// Copies into `ids`, in list order, the id of each area whose index is in `list`. `ids` must be at
// least as long as `list`, and entries past list.size() keep what they held.
void writeAreaIds(std::span<const std::int32_t> list, const ProblemData& problem,
                  std::span<TextWord> ids) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        ids[i] = problem.areas[static_cast<std::size_t>(list[i])].id;
    }
}

}  // namespace

bool reportAreaErrors(const ProblemData& problem, RecordSink& output, RecordSink& log) {
    if (problem.badShapeCount == 0 && problem.offBoundaryCount == 0) return false;
    // One buffer serves both lists, so the second call overwrites the first list's ids. Each
    // report prints only its first `count` entries, so leftovers from the other list never show.
    std::array<TextWord, kMaxAreas> ids{};
    if (problem.badShapeCount > 0) {
        const auto count = static_cast<std::size_t>(problem.badShapeCount);
        // The lists are 1-based and entry 0 is skipped, so a count of 3 reads entries 1, 2 and 3.
        writeAreaIds(std::span(problem.badShapeList).subspan(1, count), problem, ids);
        const std::span<const TextWord> listed(ids.data(), count);
        // The same records go to the report first and then to the run log. The 10(A4,2X) group
        // puts ten ids on each line, so 23 ids take three lines.
        for (RecordSink* unit : {&output, &log}) {
            writeFormatted<"(/,/,/,/,12X,'THE SHAPE IS INCORRECT FOR THESE LOADED AREAS:',/,/,10X,10(A4,2X))">(
                *unit, listed);
        }
    }
    if (problem.offBoundaryCount > 0) {
        const auto count = static_cast<std::size_t>(problem.offBoundaryCount);
        writeAreaIds(std::span(problem.offBoundaryList).subspan(1, count), problem, ids);
        const std::span<const TextWord> listed(ids.data(), count);
        for (RecordSink* unit : {&output, &log}) {
            writeFormatted<"(/,/,/,/,12X,'THE FOLLOWING LOADED AREAS ARE NOT LOCATED AT ','A BOUNDARY LAYER:',/,/,10X,10(A4,2X))">(
                *unit, listed);
        }
    }
    // Only the report gets the "1" record; the log does not.
    writeFormatted<"('1')">(output);
    return true;
}

bool pressureTest(RecordSink& output, float pressure) {
    // A NaN pressure fails this test and is reported just like zero or a negative value.
    if (pressure > 0.0f) return true;
    writeFormatted<"(/,/,'************ERROR**************',/,'THE VERTICAL PRESSURE SHOULD BE GREATER THAN 0.0',/,/)">(
        output);
    return false;
}

InputFault referenceTest(const ProblemData& problem, RecordSink& output, RecordSink& log,
                         std::string& message) {
    // Every failure goes through this lambda. It reports the text on both sinks, moves it into
    // `message` and returns the fault kind, so the caller gets both the text and the kind.
    const auto refuse = [&](std::string text, InputFault fault) {
        reportDataError(output, log, text);
        message = std::move(text);
        return fault;
    };
    // The checks run in a fixed order: layers, then points, then curves. The first failure ends
    // the test, so a bad strain is reported only when every reference is in range.
    for (std::int32_t i = 1; i <= problem.layerCount; ++i) {
        const SoilLayer& layer = problem.layers[static_cast<std::size_t>(i)];
        if (layer.curveNumber < 1 || layer.curveNumber > problem.curveCount) {
            return refuse("SOIL LAYER " + std::to_string(i) + ": CURVE NUMBER = " + std::to_string(layer.curveNumber) +
                              " IS OUTSIDE 1 TO " + std::to_string(problem.curveCount),
                          InputFault::BadReference);
        }
    }
    for (std::int32_t p = 1; p <= problem.pointCount; ++p) {
        const SettlementPoint& point = problem.points[static_cast<std::size_t>(p)];
        if (point.startLayer < 1 || point.startLayer > problem.layerCount) {
            return refuse("SETTLEMENT POINT " + std::to_string(p) + ": STARTING LAYER = " +
                              std::to_string(point.startLayer) + " IS OUTSIDE 1 TO " +
                              std::to_string(problem.layerCount),
                          InputFault::BadReference);
        }
    }
    for (std::int32_t c = 1; c <= problem.curveCount; ++c) {
        const CompressibilityCurve& curve = problem.curves[static_cast<std::size_t>(c)];
        // Curves with fewer than two table points are skipped entirely, so their strains are never
        // checked.
        if (curve.pointCount < 2) continue;
        for (std::int32_t j = 1; j <= curve.pointCount; ++j) {
            // A strain of 1 (100 percent) or more makes the settlement formula divide by
            // zero or change sign.
            if (!(curve.strain[static_cast<std::size_t>(j)] < 1.0f)) {
                // The test is written as !(strain < 1) so that a NaN strain also fails. A strain
                // of 0.999 passes and 1.0 fails.
                return refuse("COMPRESSIBILITY CURVE " + std::to_string(c) + ", POINT " + std::to_string(j) +
                                  ": A STRAIN OF 100 PERCENT OR MORE",
                              InputFault::StrainTooLarge);
            }
        }
    }
    return InputFault::None;
}

}  // namespace morvex
