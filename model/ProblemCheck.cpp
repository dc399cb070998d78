#include "model/ProblemCheck.h"

namespace morvex {
namespace {

Diagnostic dataError(DiagnosticKind kind) {
    Diagnostic error;
    error.kind = kind;
    return error;
}

Diagnostic areaError(DiagnosticKind kind, std::size_t a, const LoadedArea& area) {
    Diagnostic error = dataError(kind);
    error.place.area = static_cast<std::int32_t>(a + 1);
    error.place.areaId = area.id;
    return error;
}

}  // namespace

bool isValidShape(const LoadedArea& area) { return area.shape == kShapeRectangle || area.shape == kShapeCircle; }

Diagnostic badShapeError(std::size_t a, const LoadedArea& area) {
    Diagnostic error = areaError(DiagnosticKind::BadShape, a, area);
    error.value = area.shape;
    return error;
}

Diagnostic offBoundaryError(std::size_t a, const LoadedArea& area) {
    Diagnostic error = areaError(DiagnosticKind::OffBoundary, a, area);
    error.number = area.elevation;
    return error;
}

Diagnostic badPileTypeError(PileType pileType) {
    Diagnostic error = dataError(DiagnosticKind::BadPileType);
    error.value = pileTypeCode(pileType);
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
        errors.push_back(badPileTypeError(problem.pileType));
    }
    for (std::size_t i = 0; i < problem.layers.size(); ++i) {
        const std::int32_t curve = problem.layers[i].curveNumber;
        if (curve < 1 || curve > curveCount) {
            Diagnostic error = dataError(DiagnosticKind::BadReference);
            error.place.layer = static_cast<std::int32_t>(i + 1);
            error.value = curve;
            error.low = 1;
            error.high = curveCount;
            errors.push_back(std::move(error));
        }
    }
    for (std::size_t p = 0; p < problem.points.size(); ++p) {
        const std::int32_t layer = problem.points[p].startLayer;
        if (layer < 1 || layer > layerCount) {
            Diagnostic error = dataError(DiagnosticKind::BadReference);
            error.place.point = static_cast<std::int32_t>(p + 1);
            error.value = layer;
            error.low = 1;
            error.high = layerCount;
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
                Diagnostic error = dataError(kind);
                error.place.curve = static_cast<std::int32_t>(c + 1);
                error.place.tablePoint = static_cast<std::int32_t>(j + 1);
                errors.push_back(std::move(error));
            }
        }
    }
    return errors;
}

}  // namespace morvex
