#include "consolidation/TimeSettlement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "consolidation/ModeSums.h"
#include "consolidation/RadialDrainage.h"
#include "numeric/FloatLanes.h"
#include "numeric/PortableMath.h"
#include "settlement/Settlement.h"

namespace morvex {
namespace {

// The times to 50 % and 90 % are found to this relative precision (far below a float's), in
// at most so many steps.
constexpr double kSearchPrecision = 1e-9;
constexpr int kSearchSteps = 100;

class PointEvaluator {
public:
    PointEvaluator(const Problem& problem, const SoilProfile& profile, const ConsolidationPlan& plan,
                   const PointLoading& loading, InstructionSet set)
        : problem_(problem),
          profile_(profile),
          plan_(plan),
          loading_(loading),
          set_(set),
          excess_(profile.sublayers.size(), 0.0) {
        // Each mode's coefficient: the sum over the cells, from the top down, of the cell's
        // weight times its increase.
        const std::size_t stages = plan.stages.stages.size();
        for (const DrainageSegment& segment : plan.modes.segments) {
            const std::size_t modes = segment.modeCount();
            std::vector<double> coefficients(stages * modes, 0.0);
            for (std::size_t g = 0; g < stages; ++g) {
                for (std::size_t c = 0; c < segment.count; ++c) {
                    addScaled(set_, static_cast<double>(increase(g, segment.first + c)), segment.weights(c),
                              coefficients.data() + g * modes, modes);
                }
            }
            coefficients_.push_back(std::move(coefficients));
        }
    }

    // Stage g's stress increase in sublayer k.
    float increase(std::size_t g, std::size_t k) const {
        return loading_.stageIncrease.empty() ? loading_.finalIncrease[k] : loading_.stageIncrease[g][k];
    }

    // Every sublayer's excess pore pressure at the factors' time.
    const std::vector<double>& excess(const TimeFactors& factors) {
        const TimeFactors* one = &factors;
        excessAt(std::span<const TimeFactors* const>(&one, 1), excess_.data());
        return excess_;
    }

    // The excess pore pressures at several times at once, `cells` values a time into `u`:
    // each mode's cell averages are read once for all of them. Each value is summed in the
    // same order as for one time alone (zone, stage, mode).
    void excessAt(std::span<const TimeFactors* const> times, double* u) const {
        const std::size_t cells = profile_.sublayers.size();
        std::fill(u, u + times.size() * cells, 0.0);
        const std::size_t stages = plan_.stages.stages.size();
        for (std::size_t z = 0; z < plan_.zones.size(); ++z) {
            const DrainageZone& zone = plan_.zones[z];
            const DrainageSegment& segment = plan_.modes.segments[zone.segment];
            for (std::size_t g = 0; g < stages; ++g) {
                const double* coefficients = coefficients_[zone.segment].data() + g * segment.modeCount();
                std::size_t modes = 0;
                for (std::size_t i = 0; i < times.size(); ++i) {
                    double* row = u + i * cells + zone.first;
                    if (times[i]->justPlaced[g] != 0) {
                        for (std::size_t c = 0; c < zone.count; ++c) row[c] += static_cast<double>(increase(g, zone.first + c));
                    } else {
                        modes = std::max(modes, times[i]->byZoneStage[z * stages + g].size());
                    }
                }
                for (std::size_t m = 0; m < modes; ++m) {
                    const double* average = segment.averages(m) + (zone.first - segment.first);
                    for (std::size_t i = 0; i < times.size(); ++i) {
                        if (times[i]->justPlaced[g] != 0) continue;
                        const std::vector<double>& decay = times[i]->byZoneStage[z * stages + g];
                        if (m < decay.size()) {
                            addScaled(set_, coefficients[m] * decay[m], average, u + i * cells + zone.first, zone.count);
                        }
                    }
                }
            }
        }
    }

    // The stress increase placed in sublayer k at time t: the final increase itself once
    // every stage is in place.
    float placed(std::size_t k, double t) const {
        if (t >= plan_.stages.end) return loading_.finalIncrease[k];
        double sum = 0.0;
        for (std::size_t g = 0; g < plan_.stages.stages.size(); ++g) {
            sum += placedFraction(plan_.stages.stages[g], t) * static_cast<double>(increase(g, k));
        }
        return static_cast<float>(sum);
    }

    // The primary settlement at time t, from the excess pressures at that time.
    float primary(double t, const double* excess) {
        const float lengthUnits = lengthFactor(problem_.unitSystem);
        const std::size_t first = firstSublayer();
        const std::size_t cells = profile_.sublayers.size();
        settlements_.assign(cells, 0.0f);
        logCells_.clear();
        ratios_.clear();
        for (std::size_t k = first; k < cells; ++k) {
            const Sublayer& sub = profile_.sublayers[k];
            const CompressibilityCurve& curve = problem_.curves[static_cast<std::size_t>(sub.curveNumber - 1)];
            const float stress = placed(k, t);
            float effective = stress - static_cast<float>(excess[k]);
            // Between no change and the whole increase placed: a sublayer neither swells back
            // past its start nor passes its stress while pressure flows in from a neighbour.
            if (stress >= 0.0f) {
                effective = std::clamp(effective, 0.0f, stress);
            } else {
                effective = std::clamp(effective, stress, 0.0f);
            }
            // The two ends need no lookup: nothing dissipated yet settles nothing, and the final
            // increase settles what the final analysis found (the same function of the same
            // value). Tables and logarithmic curves are read together below, their logarithms in
            // lanes.
            const SublayerHeight height{sub.thickness, sub.thicknessFactor, lengthUnits};
            if (effective == loading_.finalIncrease[k]) {
                settlements_[k] = loading_.finalSettlement[k];
            } else if (effective == 0.0f) {
                continue;
            } else if (curve.isTable()) {
                // The table's semi-logarithmic interpolation, its two logarithms taken below.
                const float stressNow = sub.overburden + effective;
                const TablePlace place = placeOnTable(curve, stressNow);
                if (!place.interpolate) {
                    settlements_[k] = tableSettlement(height, place.at.strain, sub.initialStrain);
                    continue;
                }
                const CurvePoint& low = curve.table[place.segment - 1];
                const CurvePoint& high = curve.table[place.segment];
                logCells_.push_back({k, place.segment});
                ratios_.push_back(high.pressure / low.pressure);
                ratios_.push_back(stressNow / low.pressure);
            } else if (curve.slope >= 0.0f) {
                logCells_.push_back({k, 0});
                ratios_.push_back((sub.overburden + effective) / sub.overburden);
            } else {
                settlements_[k] = sublayerResponse(curve, sub, height, effective).settlement;
            }
        }
        logs_.resize(ratios_.size());
        log10FloatLanes(set_, ratios_, logs_);
        std::size_t at = 0;
        for (const LogCell& cell : logCells_) {
            const Sublayer& sub = profile_.sublayers[cell.sublayer];
            const CompressibilityCurve& curve = problem_.curves[static_cast<std::size_t>(sub.curveNumber - 1)];
            const SublayerHeight height{sub.thickness, sub.thicknessFactor, lengthUnits};
            if (cell.segment > 0) {
                const float strain = semiLogFromLogs(curve.table[cell.segment - 1].strain,
                                                     curve.table[cell.segment].strain, logs_[at], logs_[at + 1]);
                settlements_[cell.sublayer] = tableSettlement(height, strain, sub.initialStrain);
                at += 2;
            } else {
                settlements_[cell.sublayer] = logSlopeSettlement(height, curve.slope, logs_[at]);
                at += 1;
            }
        }
        float total = 0.0f;
        for (std::size_t k = first; k < cells; ++k) total = total + settlements_[k];
        return total;
    }

    float degreeAt(double t) {
        return degreeOf(primary(t, excess(timeFactors(plan_, t)).data()));
    }

    float degreeOf(float primarySettlement) const {
        if (loading_.finalTotal == 0.0f) return 1.0f;
        return primarySettlement / loading_.finalTotal;
    }

    std::size_t firstSublayer() const {
        return static_cast<std::size_t>(std::clamp<std::int32_t>(
            loading_.startSublayer, 0, static_cast<std::int32_t>(profile_.sublayers.size())));
    }

private:
    const Problem& problem_;
    const SoilProfile& profile_;
    const ConsolidationPlan& plan_;
    const PointLoading& loading_;
    InstructionSet set_;
    std::vector<std::vector<double>> coefficients_;  // per segment: stage x modes
    std::vector<double> excess_;
    // primary()'s scratch: each sublayer's settlement, and the cells that need logarithms,
    // the pressure ratios and their logarithms.
    std::vector<float> settlements_;
    // A sublayer whose strain needs logarithms: a table segment's two (segment > 0), or a
    // logarithmic curve's one.
    struct LogCell {
        std::size_t sublayer = 0;
        std::size_t segment = 0;
    };
    std::vector<LogCell> logCells_;
    std::vector<float> ratios_;
    std::vector<float> logs_;
};

// a (b / a)^f, for a, b > 0.
double between(double a, double b, double f) { return a * expDouble(naturalLog(b / a) * f); }

// The first time the degree reaches `target`: bracketed by the output times (or beyond the
// last, tenfold at a time), then found in log time by regula falsi with the Illinois
// modification (the bracket always holds the crossing). Infinity when not within kLatestTime.
float timeToDegree(PointEvaluator& point, const ConsolidationPlan& plan, std::span<const float> degrees, float target) {
    double low = plan.stages.stages.empty() ? 0.0 : static_cast<double>(plan.stages.stages.front().start);
    double high = -1.0;
    double highDegree = 0.0;
    double lowDegree = 0.0;
    for (std::size_t i = 0; i < degrees.size(); ++i) {
        if (degrees[i] >= target) {
            high = plan.outputTimes[i];
            highDegree = static_cast<double>(degrees[i]);
            break;
        }
        low = plan.outputTimes[i];
        lowDegree = static_cast<double>(degrees[i]);
    }
    if (high < 0.0) {
        double t = std::max(low, 1.0);
        while (true) {
            t = t * 10.0;
            if (t > kLatestTime) return std::numeric_limits<float>::infinity();
            const double degree = static_cast<double>(point.degreeAt(t));
            if (degree >= static_cast<double>(target)) {
                highDegree = degree;
                break;
            }
            low = t;
            lowDegree = degree;
        }
        high = t;
    }
    if (high <= 0.0) return 0.0f;
    if (!(low > 0.0)) {
        low = high * 1e-12;
        lowDegree = static_cast<double>(point.degreeAt(low));
        if (lowDegree >= static_cast<double>(target)) return static_cast<float>(low);
    }
    // f(s) = degree(e^s) - target, negative at a = ln low, at least 0 at b = ln high.
    double a = naturalLog(low);
    double b = naturalLog(high);
    double fa = lowDegree - static_cast<double>(target);
    double fb = highDegree - static_cast<double>(target);
    int side = 0;
    for (int step = 0; step < kSearchSteps && b - a > kSearchPrecision; ++step) {
        double s = b - fb * (b - a) / (fb - fa);
        if (!(s > a && s < b)) s = 0.5 * (a + b);
        const double fs = static_cast<double>(point.degreeAt(expDouble(s))) - static_cast<double>(target);
        if (fs >= 0.0) {
            b = s;
            fb = fs;
            if (side == 1) fa = 0.5 * fa;
            side = 1;
        } else {
            a = s;
            fa = fs;
            if (side == -1) fb = 0.5 * fb;
            side = -1;
        }
    }
    return static_cast<float>(expDouble(b));
}

// Each sublayer's start of secondary compression: the first time, from the end of loading
// (and at least one day), at which its excess pressure is down to 5 % of its increase.
// Infinity for a sublayer without secondary compression or load.
std::vector<double> secondaryStarts(PointEvaluator& point, const ConsolidationPlan& plan, const PointLoading& loading,
                                    std::size_t first, std::size_t cells) {
    std::vector<double> starts(cells, std::numeric_limits<double>::infinity());
    std::vector<std::size_t> pending;
    for (std::size_t k = first; k < cells; ++k) {
        if (plan.secondary[k] > 0.0 && loading.finalIncrease[k] != 0.0f) pending.push_back(k);
    }
    if (pending.empty()) return starts;
    double previous = 0.0;
    std::vector<double> previousRatio(cells, 1.0);
    for (std::size_t g = 0; g < plan.secondaryGrid.size() && !pending.empty(); ++g) {
        const double t = plan.secondaryGrid[g].time;
        const std::vector<double>& u = point.excess(plan.secondaryGrid[g]);
        std::vector<std::size_t> still;
        for (std::size_t k : pending) {
            const double ratio = u[k] / static_cast<double>(loading.finalIncrease[k]);
            if (ratio <= 0.05) {
                starts[k] = previous > 0.0 && previousRatio[k] > ratio
                                ? between(previous, t, (previousRatio[k] - 0.05) / (previousRatio[k] - ratio))
                                : t;
            } else {
                previousRatio[k] = ratio;
                still.push_back(k);
            }
        }
        pending = std::move(still);
        previous = t;
    }
    return starts;
}

}  // namespace

void computePointTimes(const Problem& problem, const SoilProfile& profile, const ConsolidationPlan& plan,
                       const PointLoading& loading, const PointTimeRows& rows, InstructionSet set) {
    PointEvaluator point(problem, profile, plan, loading, set);
    const std::size_t cells = profile.sublayers.size();
    const std::size_t first = point.firstSublayer();
    const std::vector<double> starts = secondaryStarts(point, plan, loading, first, cells);
    const float lengthUnits = lengthFactor(problem.unitSystem);
    // The output times a block at a time: the block's pore pressures together.
    constexpr std::size_t kBlock = 16;
    std::vector<double> block(std::min(kBlock, plan.outputTimes.size()) * cells);
    for (std::size_t i0 = 0; i0 < plan.outputTimes.size(); i0 += kBlock) {
        const std::size_t count = std::min(kBlock, plan.outputTimes.size() - i0);
        std::vector<const TimeFactors*> factors;
        for (std::size_t j = 0; j < count; ++j) factors.push_back(&plan.outputFactors[i0 + j]);
        point.excessAt(factors, block.data());
        for (std::size_t j = 0; j < count; ++j) {
            const std::size_t i = i0 + j;
            const double t = plan.outputTimes[i];
            const double* u = block.data() + j * cells;
            if (!rows.porePressure.empty()) {
                for (std::size_t k = 0; k < cells; ++k) rows.porePressure[i * cells + k] = static_cast<float>(u[k]);
            }
            const float primary = point.primary(t, u);
            float secondary = 0.0f;
            for (std::size_t k = first; k < cells; ++k) {
                if (!(t > starts[k])) continue;
                const Sublayer& sub = profile.sublayers[k];
                const double height = static_cast<double>(sub.thickness) * static_cast<double>(sub.thicknessFactor) *
                                      static_cast<double>(lengthUnits);
                const float cycles = log10Float(static_cast<float>(t / starts[k]));
                secondary = secondary + static_cast<float>(plan.secondary[k] * height * static_cast<double>(cycles));
            }
            rows.settlement[i] = primary + secondary;
            rows.degree[i] = point.degreeOf(primary);
        }
    }
    *rows.time50 = timeToDegree(point, plan, rows.degree, 0.5f);
    *rows.time90 = timeToDegree(point, plan, rows.degree, 0.9f);
}

}  // namespace morvex
