#include "model/ProblemCheck.h"
#include "textio/ShortestFloat.h"

#include <string>

namespace morvex {
namespace {

Diagnostic dataError(DiagnosticKind kind, std::string message) {
    Diagnostic error;
    error.kind = kind;
    error.message = std::move(message);
    return error;
}

std::string areaText(std::size_t a, const LoadedArea& area) {
    return "LOADED AREA " + std::to_string(a + 1) + " ('" + area.id + "')";
}

}  // namespace

bool isValidShape(const LoadedArea& area) { return area.shape == kShapeRectangle || area.shape == kShapeCircle; }

Diagnostic badShapeError(std::size_t a, const LoadedArea& area) {
    Diagnostic error = dataError(DiagnosticKind::BadShape,
                                 areaText(a, area) + ": SHAPE = " + std::to_string(area.shape) + " IS NOT 1 OR 2");
    error.area = static_cast<std::int32_t>(a + 1);
    return error;
}

Diagnostic offBoundaryError(std::size_t a, const LoadedArea& area) {
    Diagnostic error = dataError(DiagnosticKind::OffBoundary, areaText(a, area) + ": ELEVATION = " +
                                                                  shortestFloatText(area.elevation) +
                                                                  " IS NOT A LAYER BOUNDARY DEPTH");
    error.area = static_cast<std::int32_t>(a + 1);
    return error;
}

bool isOnLayerBoundary(const Problem& problem, float elevation) {
    if (elevation == 0.0f) return true;
    for (const SoilLayer& layer : problem.layers) {
        if (elevation == layer.bottomDepth) return true;
    }
    return false;
}

std::vector<Diagnostic> checkProblem(const Problem& problem) {
    std::vector<Diagnostic> errors;
    const auto curveCount = static_cast<std::int64_t>(problem.curves.size());
    const auto layerCount = static_cast<std::int64_t>(problem.layers.size());
    for (std::size_t a = 0; a < problem.areas.size(); ++a) {
        const LoadedArea& area = problem.areas[a];
        if (!isValidShape(area)) errors.push_back(badShapeError(a, area));
        if (!isOnLayerBoundary(problem, area.elevation)) errors.push_back(offBoundaryError(a, area));
    }
    if (!problem.pileGroups.empty() && !isKnownPileType(problem.pileType)) {
        const std::int32_t pileType = pileTypeCode(problem.pileType);
        errors.push_back(dataError(DiagnosticKind::BadPileType,
                                   "PILE TYPE = " + std::to_string(pileType) + " IS NOT 1, 2 OR 3"));
    }
    for (std::size_t i = 0; i < problem.layers.size(); ++i) {
        const std::int32_t curve = problem.layers[i].curveNumber;
        if (curve < 1 || curve > curveCount) {
            Diagnostic error = dataError(DiagnosticKind::BadReference,
                                         "SOIL LAYER " + std::to_string(i + 1) + ": CURVE NUMBER = " +
                                             std::to_string(curve) + " IS OUTSIDE 1 TO " + std::to_string(curveCount));
            error.layer = static_cast<std::int32_t>(i + 1);
            errors.push_back(std::move(error));
        }
    }
    for (std::size_t p = 0; p < problem.points.size(); ++p) {
        const std::int32_t layer = problem.points[p].startLayer;
        if (layer < 1 || layer > layerCount) {
            Diagnostic error = dataError(DiagnosticKind::BadReference,
                                         "SETTLEMENT POINT " + std::to_string(p + 1) + ": STARTING LAYER = " +
                                             std::to_string(layer) + " IS OUTSIDE 1 TO " + std::to_string(layerCount));
            error.point = static_cast<std::int32_t>(p + 1);
            errors.push_back(std::move(error));
        }
    }
    // A strain of 1 (100 percent) or more makes the settlement formula divide by zero or
    // change sign; a pressure of 0.0 or less has no logarithm.
    const DiagnosticKind kinds[] = {DiagnosticKind::StrainTooLarge, DiagnosticKind::CurvePressure};
    for (const DiagnosticKind kind : kinds) {
        for (std::size_t c = 0; c < problem.curves.size(); ++c) {
            const CompressibilityCurve& curve = problem.curves[c];
            if (!curve.isTable()) continue;
            for (std::size_t j = 0; j < curve.table.size(); ++j) {
                const bool bad = kind == DiagnosticKind::StrainTooLarge ? !(curve.table[j].strain < 1.0f)
                                                                        : !(curve.table[j].pressure > 0.0f);
                if (!bad) continue;
                Diagnostic error = dataError(kind, "COMPRESSIBILITY CURVE " + std::to_string(c + 1) + ", POINT " +
                                                       std::to_string(j + 1) +
                                                       (kind == DiagnosticKind::StrainTooLarge
                                                            ? ": A STRAIN OF 100 PERCENT OR MORE"
                                                            : ": A PRESSURE OF 0.0 OR LESS"));
                error.curve = static_cast<std::int32_t>(c + 1);
                error.tablePoint = static_cast<std::int32_t>(j + 1);
                errors.push_back(std::move(error));
            }
        }
    }
    return errors;
}

}  // namespace morvex
