#include "legacy/CurveTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "legacy/Page.h"
#include "legacy/UnitLabels.h"
#include "textio/RecordWriter.h"
#include "textio/TextWord.h"

namespace morvex {

namespace {

constexpr std::size_t kCurvesPerPage = 7;

// Returns false after the line of the table point `stopAt` (1-based; 0: none) and the error
// message that follows it.
bool writeCurve(RecordSink& out, const CompressibilityCurve& curve, const UnitLabels& labels, std::int32_t stopAt) {
    writeFormatted<"(/,6X,'SOIL COMPRESSIBILITY NO.',I3,/,16X,30A2,/)">(
        out, curve.number, std::span<const TextWord>(textWords<30>(curve.title, 2)));
    if (!curve.isTable()) {
        // The stored slope is the typed value x 0.01; times 100 in single precision gives
        // the typed value back. Its sign names the curve kind, so the magnitude is printed.
        const float typedSlope = curve.slope * 100.0f;
        if (typedSlope >= 0.0f) {
            writeFormatted<"(13X,'THE SLOPE OF THE F(%)-LOG P CURVE IS ',F6.3,/)">(out, typedSlope);
        } else {
            writeFormatted<"(13X,'THE SLOPE OF THE F(%)-P CURVE IS ',F6.3,/)">(out, -typedSlope);
        }
        return true;
    }
    writeFormatted<"(/,/,6X,'     F              P',/,6X,'    (%)          ',A3)">(out, labels.pressure);
    for (std::size_t j = 0; j < curve.table.size(); ++j) {
        const CurvePoint& point = curve.table[j];
        // Percent as the stored fraction x 100 in single precision, not through a scale factor.
        const float strainPercent = point.strain * 100.0f;
        writeFormatted<"(6X,F10.3,4X,F10.3)">(out, strainPercent, point.pressure);
        if (static_cast<std::int32_t>(j + 1) == stopAt) {
            writeFormatted<"(/,/,'************ERROR**************',/,'THE VERTICAL PRESSURE SHOULD BE GREATER THAN 0.0',/,/)">(
                out);
            return false;
        }
    }
    return true;
}

}  // namespace

void writeCurveTable(RecordSink& out, const Problem& problem, const Diagnostic* stop) {
    const bool stopsHere = stop != nullptr && stop->kind == DiagnosticKind::CurvePressure;
    const std::size_t stopCurve = stopsHere ? static_cast<std::size_t>(stop->place.curve) : 0;
    const UnitLabels& labels = unitLabels(problem.unitSystem);
    bool continued = false;
    const std::size_t curveCount = problem.curves.size();
    for (std::size_t first = 0; first < curveCount; first += kCurvesPerPage) {
        const std::size_t end = std::min(first + kCurvesPerPage, curveCount);
        startPage(out, problem, PageKind::Plain);
        writeFormatted<"(6X,'TABLE 3 - SOIL COMPRESSIBILITY SOURCE AND DATA',A6,/)">(
            out, continuationLabel(continued));
        continued = true;
        for (std::size_t c = first; c < end; ++c) {
            const std::int32_t stopAt = c + 1 == stopCurve ? stop->place.tablePoint : 0;
            if (!writeCurve(out, problem.curves[c], labels, stopAt)) return;
        }
    }
}

}  // namespace morvex
