// The lint of a problem: each rule holds one kind of item against what a soil or a legacy
// table plausibly holds (model/PlausibleValues.h), and records what it found as data.
#include "morvex/lint.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/PlausibleValues.h"
#include "numeric/PortableMath.h"
#include "soil/SublayerBuilder.h"

namespace morvex {
namespace {

// A layer thickness beyond any soil column: counting stops there.
constexpr std::int64_t kSublayerLimit = std::int64_t{1} << 40;

std::string index(std::size_t i) { return std::to_string(i); }

std::int32_t position(std::size_t i) { return static_cast<std::int32_t>(i + 1); }

Diagnostic adviceAt(DiagnosticKind kind, std::string pointer) {
    Diagnostic advice;
    advice.kind = kind;
    advice.place.pointer = std::move(pointer);
    return advice;
}

// The engine cuts each layer into the whole half-units of its thickness (soil/SublayerBuilder),
// all on one grid from the surface: a layer whose thickness is no multiple of 0.5 loses the
// rest, and the column below it moves up. Warned where a layer loses thickness itself, with
// the depth its sublayers end at; a bottom not below the one above is the layer-order warning's.
void offSublayerGrid(const Problem& problem, std::vector<Diagnostic>& out) {
    std::int64_t sublayers = 0;
    for (std::size_t i = 0; i < problem.layers.size(); ++i) {
        const float top = i == 0 ? 0.0f : problem.layers[i - 1].bottomDepth;
        const float bottom = problem.layers[i].bottomDepth;
        const float thickness = bottom - top;  // as the engine forms it
        const std::int64_t own = layerSublayers(problem, i, kSublayerLimit);
        if (own > kSublayerLimit || !std::isfinite(thickness)) return;  // no column the engine builds
        sublayers += own;
        if (!(thickness > 0.0f) || double(thickness) == 0.5 * double(own)) continue;
        Diagnostic advice = adviceAt(DiagnosticKind::OffSublayerGrid, "/layers/" + index(i) + "/bottomDepth");
        advice.place.layer = position(i);
        advice.number = static_cast<float>(0.5 * double(sublayers));  // Z(k) = 0.5 k, exact
        advice.secondNumber = bottom;
        advice.value = problem.unitSystem;
        advice.low = own;
        advice.high = static_cast<std::int64_t>(problem.layers.size());
        out.push_back(std::move(advice));
    }
}

void implausibleUnitWeights(const Problem& problem, std::vector<Diagnostic>& out) {
    const UnitWeightRule& rule = unitWeightRule(problem.unitSystem);
    for (std::size_t i = 0; i < problem.layers.size(); ++i) {
        const float weight = problem.layers[i].unitWeight;  // lb/ft3 or kN/m3, as written
        if (rule.plausible.holds(weight) || std::isnan(weight)) continue;
        Diagnostic advice = adviceAt(DiagnosticKind::ImplausibleUnitWeight, "/layers/" + index(i) + "/unitWeight");
        advice.place.layer = position(i);
        advice.number = weight;
        advice.value = problem.unitSystem;
        advice.low = unitWeightMixup(rule, weight);
        if (advice.low > 0) {
            advice.secondNumber = weight * rule.mixups[static_cast<std::size_t>(advice.low - 1)].factor;
        }
        out.push_back(std::move(advice));
    }
}

// One warning per table: at its first point whose pressure is not above the one before. A
// pressure of 0.0 or less is a data error of its own.
void pressureOrder(const CompressibilityCurve& curve, std::size_t c, std::vector<Diagnostic>& out) {
    if (!curve.isTable()) return;
    const std::vector<CurvePoint>& table = curve.table;
    std::size_t first = 0;
    std::int64_t steps = 0;
    for (std::size_t j = 1; j < table.size(); ++j) {
        if (table[j].pressure > table[j - 1].pressure || !(table[j].pressure > 0.0f)) continue;
        if (steps++ == 0) first = j;
    }
    if (steps == 0) return;
    Diagnostic advice =
        adviceAt(DiagnosticKind::PressureOrder, "/curves/" + index(c) + "/table/" + index(first) + "/pressure");
    advice.place.curve = position(c);
    advice.place.tablePoint = position(first);
    advice.number = table[first].pressure;
    advice.secondNumber = table[first - 1].pressure;
    advice.value = steps;
    advice.high = static_cast<std::int64_t>(table.size());
    out.push_back(std::move(advice));
}

// At the table's largest strain.
void smallStrains(const CompressibilityCurve& curve, std::size_t c, std::vector<Diagnostic>& out) {
    if (!curve.isTable()) return;
    std::size_t largest = 0;
    for (std::size_t j = 0; j < curve.table.size(); ++j) {
        if (!(curve.table[j].strain < kSmallStrain)) return;
        if (curve.table[j].strain > curve.table[largest].strain) largest = j;
    }
    Diagnostic advice =
        adviceAt(DiagnosticKind::SmallStrains, "/curves/" + index(c) + "/table/" + index(largest) + "/strain");
    advice.place.curve = position(c);
    advice.place.tablePoint = position(largest);
    advice.number = curve.table[largest].strain;
    out.push_back(std::move(advice));
}

// A slope outside the range of the curve its sign selects, and inside the range of the other:
// the sign was likely typed the other way. Where the ranges overlap (U.S. units) a slope in
// both passes.
void slopeSign(const Problem& problem, const CompressibilityCurve& curve, std::size_t c, std::vector<Diagnostic>& out) {
    if (curve.isTable() || curve.slope == 0.0f) return;
    const ValueRange& linear = linearSlopeRange(problem.unitSystem);
    const float size = std::fabs(curve.slope);
    const ValueRange& selected = curve.slope < 0.0f ? linear : kLogSlope;
    const ValueRange& other = curve.slope < 0.0f ? kLogSlope : linear;
    if (selected.holds(size) || !other.holds(size)) return;
    Diagnostic advice = adviceAt(DiagnosticKind::SlopeSign, "/curves/" + index(c) + "/slope");
    advice.place.curve = position(c);
    advice.number = curve.slope;
    advice.value = problem.unitSystem;
    out.push_back(std::move(advice));
}

// One warning for the problem, at the first point whose number the tables cannot print, or at
// the first point the plot file cannot mark.
void pointLabelOverflow(const Problem& problem, std::vector<Diagnostic>& out) {
    const auto wide = [](const SettlementPoint& point) {
        return point.number < kTablePointNumberLow || point.number > kTablePointNumberHigh;
    };
    const std::size_t count = problem.points.size();
    std::int64_t wideNumbers = 0;
    std::size_t first = count > static_cast<std::size_t>(kPlotFilePoints) ? static_cast<std::size_t>(kPlotFilePoints) : count;
    for (std::size_t p = 0; p < count; ++p) {
        if (!wide(problem.points[p])) continue;
        if (wideNumbers++ == 0 && p < first) first = p;
    }
    if (first == count) return;
    Diagnostic advice = adviceAt(DiagnosticKind::PointLabelOverflow, "/points/" + index(first) + "/number");
    advice.place.point = position(first);
    advice.value = problem.points[first].number;
    advice.low = wideNumbers;
    advice.high = static_cast<std::int64_t>(count);
    out.push_back(std::move(advice));
}

// A point's results depend on its x, y and starting layer alone. Compared as the engine holds
// them (0.0 and -0.0 are one place; a NaN matches nothing). Sorted rather than hashed: a plan
// grid of millions of points takes 16 bytes a point.
void duplicatePoints(const Problem& problem, std::vector<Diagnostic>& out) {
    struct Entry {
        std::uint32_t x, y;
        std::int32_t startLayer;
        std::uint32_t index;
        auto operator<=>(const Entry&) const = default;
    };
    if (problem.points.size() > UINT32_MAX) return;
    std::vector<Entry> entries;
    entries.reserve(problem.points.size());
    for (std::size_t p = 0; p < problem.points.size(); ++p) {
        const SettlementPoint& point = problem.points[p];
        if (std::isnan(point.x) || std::isnan(point.y)) continue;
        // -0.0 + 0.0 is 0.0: one bit pattern for the two zeros.
        entries.push_back({std::bit_cast<std::uint32_t>(point.x + 0.0f), std::bit_cast<std::uint32_t>(point.y + 0.0f),
                           point.startLayer, static_cast<std::uint32_t>(p)});
    }
    std::sort(entries.begin(), entries.end());
    std::vector<std::pair<std::size_t, std::size_t>> repeats;  // (point, the first at its place)
    for (std::size_t i = 1, first = 0; i < entries.size(); ++i) {
        const Entry& a = entries[first];
        const Entry& b = entries[i];
        if (a.x != b.x || a.y != b.y || a.startLayer != b.startLayer) {
            first = i;
            continue;
        }
        repeats.emplace_back(b.index, a.index);
    }
    std::sort(repeats.begin(), repeats.end());
    for (const auto& [p, earlier] : repeats) {
        const SettlementPoint& point = problem.points[p];
        Diagnostic advice = adviceAt(DiagnosticKind::DuplicatePoint, "/points/" + index(p) + "/x");
        advice.place.point = position(p);
        advice.number = point.x;
        advice.secondNumber = point.y;
        advice.value = point.startLayer;
        advice.low = position(earlier);
        out.push_back(std::move(advice));
    }
}

// The engine's own atan, so the angle a message prints is the same on every platform.
void rotationSlopes(const Problem& problem, std::vector<Diagnostic>& out) {
    for (std::size_t a = 0; a < problem.areas.size(); ++a) {
        const LoadedArea& area = problem.areas[a];
        if (area.shape != kShapeRectangle || !(std::fabs(area.slope) > kRotationSlopeLimit)) continue;
        Diagnostic advice = adviceAt(DiagnosticKind::RotationSlope, "/areas/" + index(a) + "/slope");
        advice.place.area = position(a);
        advice.place.areaId = area.id;
        advice.number = area.slope;
        advice.secondNumber = static_cast<float>(double(atanFloat(area.slope)) * (180.0 / 3.14159265358979323846));
        out.push_back(std::move(advice));
    }
}

}  // namespace

std::vector<Diagnostic> lintProblem(const Problem& problem) {
    std::vector<Diagnostic> warnings;
    offSublayerGrid(problem, warnings);
    implausibleUnitWeights(problem, warnings);
    for (std::size_t c = 0; c < problem.curves.size(); ++c) {
        const CompressibilityCurve& curve = problem.curves[c];
        slopeSign(problem, curve, c, warnings);
        smallStrains(curve, c, warnings);
        pressureOrder(curve, c, warnings);
    }
    pointLabelOverflow(problem, warnings);
    duplicatePoints(problem, warnings);
    rotationSlopes(problem, warnings);
    return warnings;
}

}  // namespace morvex
