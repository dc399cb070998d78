#include "consolidation/TimeSettlement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "consolidation/RadialDrainage.h"
#include "numeric/PortableMath.h"
#include "settlement/Settlement.h"

namespace morvex {
namespace {

// Secondary compression counts from the time a sublayer reaches 95 % consolidation, found on
// a grid of this many times a decade, and never before one day.
constexpr double kSecondaryGridPerDecade = 20.0;
constexpr double kEarliestSecondaryStart = 1.0;
// Halvings of the bracket (in log time) that find the times to 50 % and 90 %: relative
// precision far below a float's.
constexpr int kSearchSteps = 40;

class PointEvaluator {
public:
    PointEvaluator(const Problem& problem, const SoilProfile& profile, const ConsolidationPlan& plan,
                   const PointLoading& loading)
        : problem_(problem), profile_(profile), plan_(plan), loading_(loading), excess_(profile.sublayers.size(), 0.0) {
        const std::size_t stages = plan.stages.stages.size();
        for (const DrainageSegment& segment : plan.modes.segments) {
            std::vector<double> coefficients(stages * segment.modeCount(), 0.0);
            for (std::size_t g = 0; g < stages; ++g) {
                for (std::size_t m = 0; m < segment.modeCount(); ++m) {
                    const double* weights = segment.weights(m);
                    double sum = 0.0;
                    for (std::size_t c = 0; c < segment.count; ++c) {
                        sum += weights[c] * static_cast<double>(increase(g, segment.first + c));
                    }
                    coefficients[g * segment.modeCount() + m] = sum;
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
        std::fill(excess_.begin(), excess_.end(), 0.0);
        const std::size_t stages = plan_.stages.stages.size();
        for (std::size_t z = 0; z < plan_.zones.size(); ++z) {
            const DrainageZone& zone = plan_.zones[z];
            const DrainageSegment& segment = plan_.modes.segments[zone.segment];
            double* u = excess_.data() + zone.first;
            for (std::size_t g = 0; g < stages; ++g) {
                if (factors.justPlaced[g] != 0) {
                    for (std::size_t c = 0; c < zone.count; ++c) u[c] += static_cast<double>(increase(g, zone.first + c));
                    continue;
                }
                const std::vector<double>& decay = factors.byZoneStage[z * stages + g];
                const double* coefficients = coefficients_[zone.segment].data() + g * segment.modeCount();
                for (std::size_t m = 0; m < decay.size(); ++m) {
                    const double amount = coefficients[m] * decay[m];
                    const double* average = segment.averages(m) + (zone.first - segment.first);
                    for (std::size_t c = 0; c < zone.count; ++c) u[c] += amount * average[c];
                }
            }
        }
        return excess_;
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

    // The primary settlement at the factors' time, from the excess pressures just computed.
    float primary(double t) const {
        const float lengthUnits = lengthFactor(problem_.unitSystem);
        float total = 0.0f;
        for (std::size_t k = firstSublayer(); k < profile_.sublayers.size(); ++k) {
            const Sublayer& sub = profile_.sublayers[k];
            const CompressibilityCurve& curve = problem_.curves[static_cast<std::size_t>(sub.curveNumber - 1)];
            const float stress = placed(k, t);
            float effective = stress - static_cast<float>(excess_[k]);
            // Between no change and the whole increase placed: a sublayer neither swells back
            // past its start nor passes its stress while pressure flows in from a neighbour.
            if (stress >= 0.0f) {
                effective = std::clamp(effective, 0.0f, stress);
            } else {
                effective = std::clamp(effective, stress, 0.0f);
            }
            const SublayerHeight height{sub.thickness, sub.thicknessFactor, lengthUnits};
            total = total + sublayerResponse(curve, sub, height, effective).settlement;
        }
        return total;
    }

    float degreeAt(double t) {
        excess(timeFactors(plan_, t));
        return degreeOf(primary(t));
    }

    float degreeOf(float primarySettlement) const {
        if (loading_.finalSettlement == 0.0f) return 1.0f;
        return primarySettlement / loading_.finalSettlement;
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
    std::vector<std::vector<double>> coefficients_;  // per segment: stage x modes
    std::vector<double> excess_;
};

// a (b / a)^f, for a, b > 0.
double between(double a, double b, double f) { return a * expDouble(naturalLog(b / a) * f); }

// The first time the degree reaches `target`: bracketed by the output times (or beyond the
// last, tenfold at a time), then halved in log time. Infinity when not within kLatestTime.
float timeToDegree(PointEvaluator& point, const ConsolidationPlan& plan, std::span<const float> degrees, float target) {
    double low = plan.stages.stages.empty() ? 0.0 : plan.stages.stages.front().start;
    double high = -1.0;
    for (std::size_t i = 0; i < degrees.size(); ++i) {
        if (degrees[i] >= target) {
            high = plan.outputTimes[i];
            break;
        }
        low = plan.outputTimes[i];
    }
    if (high < 0.0) {
        double t = std::max(low, 1.0);
        while (true) {
            t = t * 10.0;
            if (t > kLatestTime) return std::numeric_limits<float>::infinity();
            if (point.degreeAt(t) >= target) break;
            low = t;
        }
        high = t;
    }
    if (high <= 0.0) return 0.0f;
    low = std::max(low, high * 1e-12);
    for (int step = 0; step < kSearchSteps && high > low; ++step) {
        const double middle = between(low, high, 0.5);
        if (!(middle > low && middle < high)) break;
        if (point.degreeAt(middle) >= target) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return static_cast<float>(high);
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
    const double step = expDouble(naturalLog(10.0) / kSecondaryGridPerDecade);
    double previous = 0.0;
    std::vector<double> previousRatio(cells, 1.0);
    for (double t = std::max(plan.stages.end, kEarliestSecondaryStart); t <= kLatestTime && !pending.empty();
         t = t * step) {
        const std::vector<double>& u = point.excess(timeFactors(plan, t));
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
                       const PointLoading& loading, const PointTimeRows& rows) {
    PointEvaluator point(problem, profile, plan, loading);
    const std::size_t cells = profile.sublayers.size();
    const std::size_t first = point.firstSublayer();
    const std::vector<double> starts = secondaryStarts(point, plan, loading, first, cells);
    const float lengthUnits = lengthFactor(problem.unitSystem);
    for (std::size_t i = 0; i < plan.outputTimes.size(); ++i) {
        const double t = plan.outputTimes[i];
        const std::vector<double>& u = point.excess(plan.outputFactors[i]);
        if (!rows.porePressure.empty()) {
            for (std::size_t k = 0; k < cells; ++k) rows.porePressure[i * cells + k] = static_cast<float>(u[k]);
        }
        const float primary = point.primary(t);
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
    *rows.time50 = timeToDegree(point, plan, rows.degree, 0.5f);
    *rows.time90 = timeToDegree(point, plan, rows.degree, 0.9f);
}

}  // namespace morvex
