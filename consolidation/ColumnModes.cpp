#include "consolidation/ColumnModes.h"

#include <algorithm>
#include <cmath>

#include "numeric/PortableMath.h"

namespace morvex {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// pi / 2 in two parts for the reduction: the first has 33 bits, so q x it is exact for the
// multiples q the column's angles reach (below 2^20).
constexpr double kHalfPiHi = 0x1.921fb544p0;
constexpr double kHalfPiLo = 0x1.0b4611a626331p-34;

// sin x / x, 1 at 0.
double sinc(double x) {
    if (std::fabs(x) < 1e-4) return 1.0 - (x * x) / 6.0;
    return sineCosine(x).sin / x;
}

// A run of cells of one layer within a segment.
struct Run {
    double height = 0.0;
    double cv = 0.0;
    double mv = 0.0;
    std::size_t first = 0;  // cell index within the segment
    std::size_t count = 0;
};

// The mode shape at the top of each run: phi = amplitude sin(angle + mu z), with the
// derivative over mu = amplitude cos(...).
struct RunState {
    double angle = 0.0;
    double amplitude = 1.0;
};

// The Pruefer angle through the segment for sqrt(rate) = omega, and each run's state at its
// top. Within a run the angle grows by mu H (mu = omega / sqrt(cv)); at a boundary the flow's
// continuity scales the derivative by rho = (mv sqrt(cv)) above over below, which moves the angle
// within its half-turn and scales the amplitude.
double endAngle(const std::vector<Run>& runs, double startAngle, double omega, std::vector<RunState>* states) {
    double angle = startAngle;
    double amplitude = 1.0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (r > 0) {
            const double rho = (runs[r - 1].mv * std::sqrt(runs[r - 1].cv)) / (runs[r].mv * std::sqrt(runs[r].cv));
            const double turns = std::floor(angle / kPi);
            const double within = angle - turns * kPi;
            const SineCosine sc = sineCosine(within);
            const double mapped = atan2Double(sc.sin, rho * sc.cos);
            amplitude = amplitude * std::sqrt(sc.sin * sc.sin + (rho * sc.cos) * (rho * sc.cos));
            angle = turns * kPi + mapped;
        }
        if (states != nullptr) (*states)[r] = {angle, amplitude};
        angle = angle + (omega / std::sqrt(runs[r].cv)) * runs[r].height;
    }
    return angle;
}

DrainageSegment segmentModes(const ColumnFlow& column, std::size_t first, std::size_t count, bool topDrained,
                             bool bottomDrained, double fastestRate) {
    DrainageSegment segment;
    segment.first = first;
    segment.count = count;
    std::vector<Run> runs;
    for (std::size_t k = 0; k < count; ++k) {
        const LayerFlow& layer = column.layers[column.cellLayer[first + k]];
        if (k == 0 || column.cellLayer[first + k] != column.cellLayer[first + k - 1]) {
            runs.push_back({0.0, layer.cv, layer.mv, k, 0});
        }
        runs.back().height += column.cellThickness[first + k];
        runs.back().count += 1;
    }
    double travel = 0.0;  // the sum of H / sqrt(cv): the angle grows by omega x this, give or take pi a boundary
    for (const Run& run : runs) travel += run.height / std::sqrt(run.cv);
    const double startAngle = topDrained ? 0.0 : kHalfPi;
    const double boundaries = static_cast<double>(runs.size() - 1);
    std::vector<RunState> states(runs.size());
    const std::size_t limit = modeLimit(count);
    std::vector<double> weights;  // mode after mode, transposed at the end
    for (std::size_t m = 1; m <= limit; ++m) {
        const double target = bottomDrained ? static_cast<double>(m) * kPi : (static_cast<double>(m) - 0.5) * kPi;
        double omega = 0.0;
        if (target > startAngle) {
            double low = std::max(0.0, (target - startAngle - boundaries * kPi) / travel);
            double high = (target - startAngle + boundaries * kPi) / travel;
            if (runs.size() == 1) {
                omega = (target - startAngle) / travel;
            } else {
                for (int step = 0; step < 200 && high - low > 0x1p-52 * high; ++step) {
                    const double middle = 0.5 * (low + high);
                    if (endAngle(runs, startAngle, middle, nullptr) < target) {
                        low = middle;
                    } else {
                        high = middle;
                    }
                }
                omega = 0.5 * (low + high);
            }
        }
        const double rate = omega * omega;
        if (m > 1 && rate > fastestRate) break;
        endAngle(runs, startAngle, omega, &states);

        // The mode's average over each cell, and its weighted norm: the sum over the runs of
        // mv x the integral of phi^2.
        double norm = 0.0;
        const std::size_t at = segment.cellAverage.size();
        segment.cellAverage.resize(at + count);
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const Run& run = runs[r];
            const double mu = omega / std::sqrt(run.cv);
            const double a = states[r].amplitude;
            const double base = states[r].angle;
            double depth = 0.0;  // within the run
            for (std::size_t c = 0; c < run.count; ++c) {
                const double h = column.cellThickness[first + run.first + c];
                const double middle = base + mu * (depth + 0.5 * h);
                segment.cellAverage[at + run.first + c] = a * sineCosine(middle).sin * sinc(0.5 * mu * h);
                depth += h;
            }
            const double spread = mu * run.height;
            const double integral =
                0.5 * run.height * (1.0 - sineCosine(2.0 * base + spread).cos * sinc(spread));
            norm += run.mv * (a * a) * integral;
        }
        segment.rates.push_back(rate);
        weights.resize(at + count);
        for (std::size_t r = 0; r < runs.size(); ++r) {
            for (std::size_t c = 0; c < runs[r].count; ++c) {
                const std::size_t k = runs[r].first + c;
                weights[at + k] = (runs[r].mv * column.cellThickness[first + k]) * segment.cellAverage[at + k] / norm;
            }
        }
    }
    const std::size_t modes = segment.rates.size();
    segment.weight.resize(modes * count);
    for (std::size_t m = 0; m < modes; ++m) {
        for (std::size_t k = 0; k < count; ++k) segment.weight[k * modes + m] = weights[m * count + k];
    }
    return segment;
}

}  // namespace

std::size_t modeLimit(std::size_t cells) {
    // Two tables of modes x cells doubles each, at most 2^24 values (128 MiB) apiece: a column
    // of tens of thousands of sublayers keeps fewer modes rather than run out of memory.
    constexpr std::size_t kTableValues = std::size_t{1} << 24;
    const std::size_t wanted = 2 * cells + 64;
    const std::size_t affordable = cells > 0 ? std::max<std::size_t>(1, kTableValues / cells) : wanted;
    return std::min(wanted, affordable);
}

SineCosine sineCosine(double angle) {
    const double q = std::nearbyint(angle / kHalfPi);
    const double r = (angle - q * kHalfPiHi) - q * kHalfPiLo;
    const double s = sinDouble(r);
    const double half = sinDouble(0.5 * r);
    const double c = 1.0 - 2.0 * (half * half);
    const auto quadrant = static_cast<long long>(q) & 3;
    switch (quadrant) {
        case 0: return {s, c};
        case 1: return {c, -s};
        case 2: return {-s, -c};
        default: return {-c, s};
    }
}

ColumnModes buildColumnModes(const ColumnFlow& column, double fastestRate) {
    ColumnModes modes;
    const std::size_t cells = column.cellThickness.size();
    std::size_t k = 0;
    while (k < cells) {
        if (column.layers[column.cellLayer[k]].freeDraining) {
            ++k;
            continue;
        }
        const std::size_t first = k;
        while (k < cells && !column.layers[column.cellLayer[k]].freeDraining) ++k;
        const bool topDrained = first == 0 ? column.topDrained : true;
        const bool bottomDrained = k == cells ? column.bottomDrained : true;
        modes.segments.push_back(segmentModes(column, first, k - first, topDrained, bottomDrained, fastestRate));
    }
    return modes;
}

}  // namespace morvex
