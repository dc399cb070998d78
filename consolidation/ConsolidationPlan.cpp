#include "consolidation/ConsolidationPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "consolidation/RadialDrainage.h"
#include "numeric/PortableMath.h"
#include "settlement/Settlement.h"

namespace morvex {
namespace {

// A mode's factor below this is left out: its share of any excess pressure is far below a
// float's resolution of the stress increase.
constexpr double kNegligible = 1e-13;
// Modes are kept while rate x (the shortest time since a stage began) is at most this:
// e^-30 (1e-13) is negligible beside 1.
constexpr double kDecayReach = 30.0;
// Secondary compression counts from the time a sublayer reaches 95 % consolidation, found on
// a grid of this many times a decade from the end of loading, never before one day.
constexpr double kSecondaryGridPerDecade = 20.0;
constexpr double kEarliestSecondaryStart = 1.0;
constexpr double kSecondaryGridEnd = 1e9;

// The largest contact pressure of the loads: an area's loading, a pile group's load over its
// footprint.
double referencePressure(const Problem& problem) {
    double largest = 0.0;
    for (const LoadedArea& area : problem.areas) largest = std::max(largest, std::fabs(static_cast<double>(area.loading)));
    for (const PileGroup& group : problem.pileGroups) {
        const double footprint = static_cast<double>(group.xLength) * static_cast<double>(group.yLength);
        if (footprint > 0.0) largest = std::max(largest, std::fabs(static_cast<double>(group.loading)) / footprint);
    }
    return largest;
}

// The layer's mv for the flow between layers: its curve's secant at its middle sublayer from
// the overburden up by `pressure` (or by the overburden itself when there is no load).
double layerCompressibility(const Problem& problem, const SoilProfile& profile, std::size_t first, std::size_t count,
                            double pressure) {
    const Sublayer& sub = profile.sublayers[first + count / 2];
    const CompressibilityCurve& curve = problem.curves[static_cast<std::size_t>(sub.curveNumber - 1)];
    const double step = pressure > 0.0 ? pressure : static_cast<double>(sub.overburden);
    if (!(step > 0.0)) return 0.0;
    const SublayerResponse loaded = sublayerResponse(curve, sub, SublayerHeight{1.0f, 1.0f, 1.0f}, static_cast<float>(step));
    const double change = curve.isTable() ? static_cast<double>(loaded.strain) - static_cast<double>(sub.initialStrain)
                                          : static_cast<double>(loaded.strain);
    const double mv = change / step;
    return std::isfinite(mv) && mv > 0.0 ? mv : 0.0;
}

const ConsolidationLayer* entryFor(const Consolidation& consolidation, std::size_t layer) {
    for (const ConsolidationLayer& entry : consolidation.layers) {
        if (entry.layer == static_cast<std::int32_t>(layer + 1)) return &entry;
    }
    return nullptr;
}

}  // namespace

ConsolidationPlan planConsolidation(const Problem& problem, const SoilProfile& profile) {
    const Consolidation& data = *problem.consolidation;
    ConsolidationPlan plan;
    plan.stages = planStages(problem);
    for (float t : data.times) plan.outputTimes.push_back(static_cast<double>(t));

    // The column: each layer's flow, and each sublayer's layer.
    const std::size_t cells = profile.sublayers.size();
    ColumnFlow column;
    column.topDrained = data.top == Drainage::Drained;
    column.bottomDrained = data.bottom == Drainage::Drained;
    column.cellThickness.resize(cells);
    column.cellLayer.resize(cells);
    plan.secondary.assign(cells, 0.0);
    std::vector<double> cellRadial(cells, 0.0);
    const double pressure = referencePressure(problem);
    double softest = 0.0;
    for (std::size_t i = 0; i < problem.layers.size(); ++i) {
        const std::size_t first = static_cast<std::size_t>(profile.firstSublayer[i]);
        const std::size_t end = i + 1 < problem.layers.size() ? static_cast<std::size_t>(profile.firstSublayer[i + 1]) : cells;
        const ConsolidationLayer* entry = entryFor(data, i);
        LayerFlow flow;
        flow.freeDraining = entry == nullptr || entry->freeDraining;
        flow.cv = entry != nullptr ? static_cast<double>(entry->cv) : 0.0;
        flow.mv = end > first ? layerCompressibility(problem, profile, first, end - first, pressure) : 0.0;
        softest = std::max(softest, flow.mv);
        column.layers.push_back(flow);
        for (std::size_t k = first; k < end; ++k) {
            column.cellThickness[k] = static_cast<double>(profile.sublayers[k].thickness);
            column.cellLayer[k] = i;
            if (entry != nullptr) plan.secondary[k] = static_cast<double>(entry->secondaryCompression);
            if (!flow.freeDraining && data.verticalDrains && profile.sublayers[k].bottomDepth - 0.5f * profile.sublayers[k].thickness <
                                                                 data.verticalDrains->depth) {
                const double ch = entry->ch > 0.0f ? static_cast<double>(entry->ch) : flow.cv;
                cellRadial[k] = radialRate(*data.verticalDrains, ch);
            }
        }
    }
    // A layer with no compressibility of its own still carries flow: give it a millionth of
    // the softest layer's, so its boundaries stay defined.
    for (LayerFlow& flow : column.layers) {
        if (!(flow.mv > 0.0)) flow.mv = softest > 0.0 ? softest * 1e-6 : 1.0;
        else if (softest > 0.0) flow.mv = std::max(flow.mv, softest * 1e-6);
    }

    // Modes fast enough to matter at the earliest time after a stage begins.
    double shortest = std::numeric_limits<double>::infinity();
    for (double t : plan.outputTimes) {
        for (const LoadStage& stage : plan.stages.stages) {
            const auto start = static_cast<double>(stage.start);
            if (t > start) shortest = std::min(shortest, t - start);
        }
    }
    const double fastestRate = std::isfinite(shortest) ? kDecayReach / shortest : kDecayReach;
    plan.modes = buildColumnModes(column, fastestRate);

    // Zones: runs of cells of a segment with one radial rate.
    for (std::size_t s = 0; s < plan.modes.segments.size(); ++s) {
        const DrainageSegment& segment = plan.modes.segments[s];
        for (std::size_t k = segment.first; k < segment.first + segment.count; ++k) {
            if (k == segment.first || cellRadial[k] != cellRadial[k - 1]) {
                plan.zones.push_back({s, k, 0, cellRadial[k]});
            }
            plan.zones.back().count += 1;
        }
    }
    for (double t : plan.outputTimes) plan.outputFactors.push_back(timeFactors(plan, t));
    if (std::any_of(plan.secondary.begin(), plan.secondary.end(), [](double c) { return c > 0.0; })) {
        const double step = expDouble(naturalLog(10.0) / kSecondaryGridPerDecade);
        for (double t = std::max(plan.stages.end, kEarliestSecondaryStart); t <= kSecondaryGridEnd; t = t * step) {
            plan.secondaryGrid.push_back(timeFactors(plan, t));
        }
    }
    return plan;
}

TimeFactors timeFactors(const ConsolidationPlan& plan, double t) {
    TimeFactors factors;
    factors.time = t;
    const std::size_t stages = plan.stages.stages.size();
    factors.byZoneStage.resize(plan.zones.size() * stages);
    factors.justPlaced.assign(stages, 0);
    for (std::size_t g = 0; g < stages; ++g) {
        const LoadStage& stage = plan.stages.stages[g];
        factors.justPlaced[g] = (t == static_cast<double>(stage.start) && !(stage.ramp > 0.0f)) ? 1 : 0;
    }
    for (std::size_t z = 0; z < plan.zones.size(); ++z) {
        const DrainageZone& zone = plan.zones[z];
        const DrainageSegment& segment = plan.modes.segments[zone.segment];
        for (std::size_t g = 0; g < stages; ++g) {
            if (factors.justPlaced[g] != 0) continue;
            std::vector<double>& row = factors.byZoneStage[z * stages + g];
            for (std::size_t m = 0; m < segment.modeCount(); ++m) {
                const double value = stageResponse(plan.stages.stages[g], segment.rates[m] + zone.radialRate, t);
                if (std::fabs(value) < kNegligible) break;  // the rest decay faster still
                row.push_back(value);
            }
        }
    }
    return factors;
}

}  // namespace morvex
