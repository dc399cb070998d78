#include "report/CurveTable.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>

#include "input/Validation.h"
#include "report/Page.h"
#include "report/UnitLabels.h"
#include "textio/RecordWriter.h"

namespace morvex {

namespace {

constexpr std::int32_t kCurvesPerPage = 7;

// Returns false when a table pressure fails its test; the message is then written.
bool writeCurve(RecordSink& out, const CompressibilityCurve& curve, const UnitLabels& labels) {
    writeFormatted<"(/,6X,'SOIL COMPRESSIBILITY NO.',I3,/,16X,30A2,/)">(
        out, curve.number, std::span<const TextWord>(curve.title));
    if (curve.pointCount < 2) {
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
    assert(curve.pointCount <= kMaxCurvePoints);
    writeFormatted<"(/,/,6X,'     F              P',/,6X,'    (%)          ',A3)">(out, labels.pressure);
    for (std::int32_t j = 1; j <= curve.pointCount; ++j) {
        const auto index = static_cast<std::size_t>(j);
        // Percent as the stored fraction x 100 in single precision, not through a scale factor.
        const float strainPercent = curve.strain[index] * 100.0f;
        writeFormatted<"(6X,F10.3,4X,F10.3)">(out, strainPercent, curve.pressure[index]);
        if (!pressureTest(out, curve.pressure[index])) return false;
    }
    return true;
}

}  // namespace

bool writeTable3(RecordSink& out, const ProblemData& problem) {
    assert(problem.curveCount <= kMaxCurves);
    const UnitLabels& labels = unitLabels(problem.unitSystem);
    bool continued = false;
    for (std::int32_t first = 1; first <= problem.curveCount; first += kCurvesPerPage) {
        const std::int32_t last = std::min(first + kCurvesPerPage - 1, problem.curveCount);
        startPage(out, problem, PageKind::Plain);
        writeFormatted<"(6X,'TABLE 3 - SOIL COMPRESSIBILITY SOURCE AND DATA',A6,/)">(
            out, continuationLabel(continued));
        continued = true;
        for (std::int32_t c = first; c <= last; ++c) {
            if (!writeCurve(out, problem.curves[static_cast<std::size_t>(c)], labels)) return false;
        }
    }
    return true;
}

}  // namespace morvex
