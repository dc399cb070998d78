#include "model/ProblemCheck.h"

#include <cmath>
#include <optional>
#include <string>

#include "textio/ShortestFloat.h"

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

// The ranges the time analysis's numbers keep; every one of them is finite too.
enum class Range { AboveZero, ZeroOrMore, OneOrMore, Fraction };

bool isWithin(float value, Range range) {
    if (!std::isfinite(value)) return false;
    switch (range) {
        case Range::AboveZero: return value > 0.0f;
        case Range::ZeroOrMore: return value >= 0.0f;
        case Range::OneOrMore: return value >= 1.0f;
        case Range::Fraction: return value >= 0.0f && value < 1.0f;
    }
    return false;
}

// The time analysis's errors name their item by its path in the problem (see ProblemCheck.h)
// and its record in words.
DiagnosticPlace recordPlace(std::string pointer, std::string record) {
    DiagnosticPlace place;
    place.pointer = std::move(pointer);
    place.record = std::move(record);
    return place;
}

Diagnostic itemError(DiagnosticKind kind, std::string pointer, std::string record) {
    Diagnostic error = dataError(kind);
    error.place = recordPlace(std::move(pointer), std::move(record));
    return error;
}

// The items of one record against their ranges: each item outside its range adds an
// OutOfRange error at the record's place, with the item's name (from which describe() words
// the range) and its value.
class RangeCheck {
public:
    // `record`: the record's path (the pointer of its object), its words, its area or layer.
    RangeCheck(std::vector<Diagnostic>& errors, DiagnosticPlace record) : errors_(errors), record_(std::move(record)) {}

    // Whether the value keeps its range.
    bool keeps(const char* item, float value, Range range) const {
        if (isWithin(value, range)) return true;
        errors_.emplace_back(error(item)).number = value;
        return false;
    }

    // An enumeration's code, which only code outside the JSON format (which gives words) can set
    // to one that is none.
    bool knows(const char* item, std::int32_t code, bool known) const {
        if (known) return true;
        errors_.emplace_back(error(item)).value = code;
        return false;
    }

private:
    Diagnostic error(const char* item) const {
        Diagnostic error = dataError(DiagnosticKind::OutOfRange);
        error.place = record_;
        error.place.pointer += '/';
        error.place.pointer += item;
        error.detail = item;
        return error;
    }

    std::vector<Diagnostic>& errors_;
    DiagnosticPlace record_;
};

std::string positionText(std::size_t index) { return std::to_string(index + 1); }

// The day a load is placed and the days it takes to grow to its full value.
void checkLoadTiming(std::vector<Diagnostic>& errors, const Problem& problem) {
    for (std::size_t a = 0; a < problem.areas.size(); ++a) {
        const LoadedArea& area = problem.areas[a];
        DiagnosticPlace place =
            recordPlace("/areas/" + std::to_string(a), "LOADED AREA " + positionText(a) + " ('" + area.id + "')");
        place.area = static_cast<std::int32_t>(a + 1);
        place.areaId = area.id;
        const RangeCheck check(errors, std::move(place));
        check.keeps("appliedAt", area.appliedAt, Range::ZeroOrMore);
        check.keeps("rampDays", area.rampDays, Range::ZeroOrMore);
    }
    for (std::size_t g = 0; g < problem.pileGroups.size(); ++g) {
        const PileGroup& group = problem.pileGroups[g];
        const RangeCheck check(errors,
                               recordPlace("/pileGroups/" + std::to_string(g), "PILE GROUP " + positionText(g)));
        check.keeps("appliedAt", group.appliedAt, Range::ZeroOrMore);
        check.keeps("rampDays", group.rampDays, Range::ZeroOrMore);
    }
}

// Each time finite and 0 or more; of the times not after the valid time before them, the first
// alone is named: one misplaced time puts every later comparison in doubt.
void checkTimes(std::vector<Diagnostic>& errors, const std::vector<float>& times) {
    if (times.empty()) {
        errors.push_back(itemError(DiagnosticKind::BadTime, "/consolidation/times", "THE TIME ANALYSIS"));
        return;
    }
    const auto isTime = [](float time) { return isWithin(time, Range::ZeroOrMore); };
    bool orderNamed = false;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const bool valid = isTime(times[i]);
        const bool outOfOrder = valid && i > 0 && isTime(times[i - 1]) && !(times[i] > times[i - 1]);
        if (valid && (!outOfOrder || orderNamed)) continue;
        orderNamed = orderNamed || outOfOrder;
        Diagnostic error = itemError(DiagnosticKind::BadTime, "/consolidation/times/" + std::to_string(i),
                                     "THE TIME ANALYSIS");
        error.value = static_cast<std::int64_t>(i + 1);
        error.number = times[i];
        if (i > 0) error.secondNumber = times[i - 1];
        errors.push_back(std::move(error));
    }
}

// Each entry names a soil layer not named before, with coefficients in range; then every soil
// layer left out is an error of its own: a forgotten clay is never taken as anything.
void checkConsolidationLayers(std::vector<Diagnostic>& errors, const Problem& problem,
                              const std::vector<ConsolidationLayer>& layers) {
    const auto layerCount = static_cast<std::int64_t>(problem.layers.size());
    std::vector<bool> listed(problem.layers.size(), false);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const ConsolidationLayer& entry = layers[i];
        const std::string path = "/consolidation/layers/" + std::to_string(i);
        const std::string record = "CONSOLIDATION LAYER " + positionText(i);
        const bool names = entry.layer >= 1 && entry.layer <= layerCount;
        if (!names || listed[static_cast<std::size_t>(entry.layer - 1)]) {
            Diagnostic error = itemError(DiagnosticKind::LayerListing, path + "/layer", record);
            error.place.layer = names ? entry.layer : 0;
            error.value = entry.layer;
            error.low = 1;
            error.high = layerCount;
            errors.push_back(std::move(error));
        }
        if (names) listed[static_cast<std::size_t>(entry.layer - 1)] = true;
        DiagnosticPlace place = recordPlace(path, record);
        place.layer = names ? entry.layer : 0;
        const RangeCheck check(errors, std::move(place));
        // A free-draining layer settles at once: its cv is never used.
        if (!entry.freeDraining) check.keeps("cv", entry.cv, Range::AboveZero);
        check.keeps("ch", entry.ch, Range::ZeroOrMore);
        check.keeps("secondaryCompression", entry.secondaryCompression, Range::Fraction);
    }
    for (std::size_t l = 0; l < listed.size(); ++l) {
        if (listed[l]) continue;
        Diagnostic error = itemError(DiagnosticKind::LayerListing, "/consolidation/layers", "");
        error.place.layer = static_cast<std::int32_t>(l + 1);
        error.value = error.place.layer;
        error.low = 1;
        error.high = layerCount;
        errors.push_back(std::move(error));
    }
}

// The equivalent diameter of a drain's zone of influence over its spacing: the circle of the
// same area as the drain's square or hexagonal cell (Barron 1948; Hansbo 1981).
constexpr float kSquareInfluence = 1.128f;
constexpr float kTriangularInfluence = 1.050f;

void checkVerticalDrains(std::vector<Diagnostic>& errors, const VerticalDrains& drains) {
    const std::string path = "/consolidation/verticalDrains";
    const RangeCheck check(errors, recordPlace(path, "THE VERTICAL DRAINS"));
    const bool spacing = check.keeps("spacing", drains.spacing, Range::AboveZero);
    const bool knownPattern = drains.pattern == DrainPattern::Square || drains.pattern == DrainPattern::Triangular;
    const bool pattern = check.knows("pattern", static_cast<std::int32_t>(drains.pattern), knownPattern);
    const bool diameter = check.keeps("diameter", drains.diameter, Range::AboveZero);
    const bool smear = check.keeps("smearRatio", drains.smearRatio, Range::OneOrMore);
    check.keeps("permeabilityRatio", drains.permeabilityRatio, Range::AboveZero);
    check.keeps("depth", drains.depth, Range::AboveZero);
    if (!(spacing && pattern && diameter && smear)) return;
    // Drains closer than their own diameter cut into each other: the common form of a grid that
    // cannot hold its drains (a diameter in millimetres where metres are meant, say).
    if (drains.spacing < drains.diameter) {
        Diagnostic error = itemError(DiagnosticKind::DrainsOverlap, path, "THE VERTICAL DRAINS");
        error.number = drains.spacing;
        error.secondNumber = drains.diameter;
        errors.push_back(std::move(error));
        return;
    }
    const float influence = drains.pattern == DrainPattern::Triangular ? kTriangularInfluence : kSquareInfluence;
    const float smeared = drains.smearRatio * drains.diameter;
    const float equivalent = influence * drains.spacing;
    if (smeared < equivalent) return;
    Diagnostic error = itemError(DiagnosticKind::SmearZoneTooWide, path, "THE VERTICAL DRAINS");
    error.number = smeared;
    error.secondNumber = equivalent;
    error.value = static_cast<std::int32_t>(drains.pattern);
    errors.push_back(std::move(error));
}

void checkConsolidation(std::vector<Diagnostic>& errors, const Problem& problem, const Consolidation& consolidation) {
    checkTimes(errors, consolidation.times);
    const RangeCheck check(errors, recordPlace("/consolidation", "THE TIME ANALYSIS"));
    const auto isDrainage = [](Drainage drainage) {
        return drainage == Drainage::Drained || drainage == Drainage::Undrained;
    };
    check.knows("top", static_cast<std::int32_t>(consolidation.top), isDrainage(consolidation.top));
    check.knows("bottom", static_cast<std::int32_t>(consolidation.bottom), isDrainage(consolidation.bottom));
    checkConsolidationLayers(errors, problem, consolidation.layers);
    if (consolidation.verticalDrains) checkVerticalDrains(errors, *consolidation.verticalDrains);
}

// A layer's soil parameters: a complete set (Cc and e0; Cr with a preconsolidation pressure,
// given in one form), each in its range, and no curve besides. Each error names the item to
// mend, so a set wrong in several ways lists each way once.
void checkLayerParameters(std::vector<Diagnostic>& errors, const Problem& problem, std::size_t i) {
    const SoilLayer& layer = problem.layers[i];
    const std::string path = "/layers/" + std::to_string(i);
    const auto fail = [&](const char* item, std::string words) {
        Diagnostic error =
            itemError(DiagnosticKind::SoilParameters, path + "/" + item, "SOIL LAYER " + positionText(i));
        error.place.layer = static_cast<std::int32_t>(i + 1);
        error.detail = std::move(words);
        errors.push_back(std::move(error));
    };
    const auto text = [](float value) { return shortestFloatText(value); };
    // Each given value against its range: "THE VOID RATIO e0 = 0 IS NOT ABOVE 0".
    const auto keeps = [&](const char* item, const char* words, const std::optional<float>& value, Range range,
                           const char* rangeWords) {
        if (!value || isWithin(*value, range)) return true;
        fail(item, std::string(words) + " = " + text(*value) + " IS NOT " + rangeWords);
        return false;
    };
    if (layer.curveNumber != 0) {
        fail("curve", "A LAYER WITH SOIL PARAMETERS NAMES NO CURVE (CURVE = " + std::to_string(layer.curveNumber) +
                          "): ITS CURVES ARE MADE FROM THE PARAMETERS");
    }
    if (!layer.compressionIndex) {
        fail("compressionIndex", "THE COMPRESSION INDEX Cc IS MISSING: THE SOIL PARAMETERS NEED Cc AND e0");
    }
    if (!layer.voidRatio) fail("voidRatio", "THE INITIAL VOID RATIO e0 IS MISSING: THE SOIL PARAMETERS NEED Cc AND e0");
    const bool cc = keeps("compressionIndex", "THE COMPRESSION INDEX Cc", layer.compressionIndex, Range::AboveZero,
                          "ABOVE 0");
    const bool cr = keeps("recompressionIndex", "THE RECOMPRESSION INDEX Cr", layer.recompressionIndex,
                          Range::ZeroOrMore, "0 OR MORE");
    keeps("voidRatio", "THE INITIAL VOID RATIO e0", layer.voidRatio, Range::AboveZero, "ABOVE 0");
    keeps("preconsolidationPressure", "THE PRECONSOLIDATION PRESSURE", layer.preconsolidationPressure, Range::AboveZero,
          "ABOVE 0");
    keeps("overconsolidationRatio", "THE OVERCONSOLIDATION RATIO OCR", layer.overconsolidationRatio, Range::OneOrMore,
          "1 OR MORE");
    keeps("preOverburdenPressure", "THE PRE-OVERBURDEN PRESSURE POP", layer.preOverburdenPressure, Range::ZeroOrMore,
          "0 OR MORE");
    const int forms = (layer.preconsolidationPressure ? 1 : 0) + (layer.overconsolidationRatio ? 1 : 0) +
                      (layer.preOverburdenPressure ? 1 : 0);
    if (forms > 1) {
        const char* second = layer.preOverburdenPressure ? "preOverburdenPressure" : "overconsolidationRatio";
        fail(second, "GIVE THE PRECONSOLIDATION PRESSURE ONE WAY: AS ITSELF, AS OCR OR AS POP, NOT " +
                         std::string(forms == 2 ? "TWO" : "THREE"));
    }
    if (forms > 0 && !layer.recompressionIndex) {
        fail("recompressionIndex",
             "THE RECOMPRESSION INDEX Cr IS MISSING: BELOW ITS PRECONSOLIDATION PRESSURE THE LAYER RECOMPRESSES BY Cr");
    }
    if (cc && cr && layer.compressionIndex && layer.recompressionIndex &&
        *layer.recompressionIndex > *layer.compressionIndex) {
        fail("recompressionIndex", "THE RECOMPRESSION INDEX Cr = " + text(*layer.recompressionIndex) +
                                       " IS ABOVE THE COMPRESSION INDEX Cc = " + text(*layer.compressionIndex));
    }
}

// The water table: at or below the ground surface, and every layer that reaches below it
// heavier than water, so that its buoyant weight is above 0.
void checkWaterTable(std::vector<Diagnostic>& errors, const Problem& problem, float depth) {
    if (!isWithin(depth, Range::ZeroOrMore)) {
        Diagnostic error = itemError(DiagnosticKind::SoilParameters, "/waterTableDepth", "THE WATER TABLE");
        error.detail = "DEPTH = " + shortestFloatText(depth) + " IS NOT 0 OR MORE";
        errors.push_back(std::move(error));
        return;
    }
    const float water = waterUnitWeight(problem.unitSystem);
    for (std::size_t i = 0; i < problem.layers.size(); ++i) {
        const SoilLayer& layer = problem.layers[i];
        if (!(layer.bottomDepth > depth) || layer.unitWeight > water) continue;
        Diagnostic error = itemError(DiagnosticKind::SoilParameters, "/layers/" + std::to_string(i) + "/unitWeight",
                                     "SOIL LAYER " + positionText(i));
        error.place.layer = static_cast<std::int32_t>(i + 1);
        error.detail = "THE UNIT WEIGHT " + shortestFloatText(layer.unitWeight) + " IS NOT ABOVE WATER'S " +
                       shortestFloatText(water) +
                       ": BELOW THE WATER TABLE ITS BUOYANT WEIGHT WOULD BE 0 OR LESS (UNIT WEIGHTS ARE TOTAL WEIGHTS)";
        errors.push_back(std::move(error));
    }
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
        if (problem.layers[i].hasSoilParameters()) {
            checkLayerParameters(errors, problem, i);
        } else if (curve < 1 || curve > curveCount) {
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
    if (problem.waterTableDepth) checkWaterTable(errors, problem, *problem.waterTableDepth);
    checkLoadTiming(errors, problem);
    if (problem.consolidation) checkConsolidation(errors, problem, *problem.consolidation);
    return errors;
}

}  // namespace morvex
