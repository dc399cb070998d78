#include "export/Contours.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "export/ContourJoin.h"
#include "platform/MachineMemory.h"

namespace morvex {

namespace {

// Edges of a cell, each named by the grid edge it lies on.
enum CellEdge : std::uint8_t { kBottom, kRight, kTop, kLeft };

struct Segment {
    CellEdge from;
    CellEdge to;
};

// The segments of each marching-squares case but the saddles: bit 0 the corner (i, j), bit 1
// (i+1, j), bit 2 (i+1, j+1), bit 3 (i, j+1), set when the corner is above the level. Each
// segment cuts off the corners on one side of it.
struct CaseSegments {
    int count;
    std::array<Segment, 2> segments;
};
constexpr CaseSegments kCases[16] = {
    {0, {}},                                       // 0: all below
    {1, {{{kLeft, kBottom}}}},                     // 1
    {1, {{{kBottom, kRight}}}},                    // 2
    {1, {{{kLeft, kRight}}}},                      // 3
    {1, {{{kRight, kTop}}}},                       // 4
    {2, {{{kLeft, kBottom}, {kRight, kTop}}}},     // 5: saddle, above corners cut apart
    {1, {{{kBottom, kTop}}}},                      // 6
    {1, {{{kLeft, kTop}}}},                        // 7
    {1, {{{kTop, kLeft}}}},                        // 8
    {1, {{{kBottom, kTop}}}},                      // 9
    {2, {{{kBottom, kRight}, {kTop, kLeft}}}},     // 10: saddle, above corners cut apart
    {1, {{{kRight, kTop}}}},                       // 11
    {1, {{{kLeft, kRight}}}},                      // 12
    {1, {{{kBottom, kRight}}}},                    // 13
    {1, {{{kLeft, kBottom}}}},                     // 14
    {0, {}},                                       // 15: all above
};
// A saddle whose mean is at or above the level: its above corners are joined, so the
// segments cut off the two below corners instead.
constexpr CaseSegments kJoinedSaddle5 = {2, {{{kBottom, kRight}, {kTop, kLeft}}}};
constexpr CaseSegments kJoinedSaddle10 = {2, {{{kLeft, kBottom}, {kRight, kTop}}}};

// The round factors of an interval, with the digits each adds below its power of ten.
struct RoundFactor {
    double factor;
    int extraDecimals;
};
constexpr RoundFactor kRoundFactors[] = {{1.0, 0}, {2.0, 0}, {2.5, 1}, {5.0, 0}};

class Tracer {
public:
    Tracer(const SettlementGrid& grid, double level, const std::atomic<bool>* cancel)
        : grid_(grid), level_(level), cancel_(cancel) {
        nx_ = grid.xs.size();
        ny_ = grid.ys.size();
        ends_.assign(2 * nx_ * ny_, {kNoSegment, kNoSegment});
    }

    std::vector<ContourLine> trace() {
        for (std::size_t j = 0; j + 1 < ny_; ++j) {
            if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) return {};
            for (std::size_t i = 0; i + 1 < nx_; ++i) addCell(i, j);
        }
        return joinSegments(
            segments_, [this](std::size_t key) -> const SegmentEnds& { return ends_[key]; },
            [this](std::size_t key) { return crossing(key); });
    }

private:
    // Grid edges are numbered 2 * node for the edge from the node to its right-hand
    // neighbour and 2 * node + 1 for the edge to the neighbour above.
    std::size_t edgeKey(std::size_t i, std::size_t j, CellEdge edge) const {
        switch (edge) {
            case kBottom: return 2 * (j * nx_ + i);
            case kRight: return 2 * (j * nx_ + i + 1) + 1;
            case kTop: return 2 * ((j + 1) * nx_ + i);
            case kLeft: return 2 * (j * nx_ + i) + 1;
        }
        return 0;
    }

    // The crossing on an edge, always interpolated from its lower node, so the two cells
    // sharing the edge find the same point.
    PlanXY crossing(std::size_t key) const {
        const std::size_t node = key / 2;
        const std::size_t i = node % nx_;
        const std::size_t j = node / nx_;
        const bool upward = key % 2 == 1;
        const std::size_t i1 = upward ? i : i + 1;
        const std::size_t j1 = upward ? j + 1 : j;
        const double v0 = grid_.value(i, j);
        const double v1 = grid_.value(i1, j1);
        const double t = (level_ - v0) / (v1 - v0);
        return {grid_.xs[i] + t * (grid_.xs[i1] - grid_.xs[i]), grid_.ys[j] + t * (grid_.ys[j1] - grid_.ys[j])};
    }

    void addCell(std::size_t i, std::size_t j) {
        const double corners[4] = {grid_.value(i, j), grid_.value(i + 1, j), grid_.value(i + 1, j + 1),
                                   grid_.value(i, j + 1)};
        int index = 0;
        for (int c = 0; c < 4; ++c) {
            if (!std::isfinite(corners[c])) return;
            if (corners[c] >= level_) index |= 1 << c;
        }
        const CaseSegments* cell = &kCases[index];
        if (index == 5 || index == 10) {
            const double mean = (corners[0] + corners[1] + corners[2] + corners[3]) / 4.0;
            if (mean >= level_) cell = index == 5 ? &kJoinedSaddle5 : &kJoinedSaddle10;
        }
        for (int k = 0; k < cell->count; ++k) {
            const Segment& segment = cell->segments[static_cast<std::size_t>(k)];
            const std::size_t s = segments_.size();
            segments_.push_back({edgeKey(i, j, segment.from), edgeKey(i, j, segment.to)});
            for (const std::size_t end : segments_.back()) addSegmentEnd(ends_[end], s);
        }
    }

    const SettlementGrid& grid_;
    double level_;
    const std::atomic<bool>* cancel_;
    std::size_t nx_ = 0;
    std::size_t ny_ = 0;
    std::vector<std::array<std::size_t, 2>> segments_;  // the two edge keys of each segment
    // Per edge key, the segments ending on it: two words for every edge of the grid.
    std::vector<SegmentEnds, LargePageAllocator<SegmentEnds>> ends_;
};

}  // namespace

ContourLevels contourLevels(double low, double high, int maxCount) {
    assert(maxCount >= 1);
    ContourLevels result;
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) return result;
    const double least = (high - low) / maxCount;
    // Beyond this many intervals from zero the levels could not be told apart anyway.
    if (std::fabs(low) / least > 1e12 || std::fabs(high) / least > 1e12) return result;
    int exponent = static_cast<int>(std::floor(std::log10(least)));
    // The smallest round interval of at least `least`: 1, 2, 2.5 or 5 times 10^exponent, or
    // the next power up (where log10 of a power of ten rounds low, the loop moves on).
    for (;; ++exponent) {
        const double power = std::pow(10.0, exponent);
        for (const RoundFactor& round : kRoundFactors) {
            if (round.factor * power < least) continue;
            result.interval = round.factor * power;
            result.decimals = std::max(0, round.extraDecimals - exponent);
            // Levels as multiples of the interval, not sums, so no error accumulates; a level
            // off an end by no more than the multiple's rounding (3 x 0.1 above 0.3) is that end.
            const double slack = 1e-9 * result.interval;
            for (auto k = static_cast<long long>(std::floor(low / result.interval)); ; ++k) {
                const double level = static_cast<double>(k) * result.interval;
                if (level >= high - slack) break;
                if (level > low + slack) result.levels.push_back(level);
            }
            return result;
        }
    }
}

int levelsWithin(const ContourLevels& levels, ValueSpan span) {
    if (!std::isfinite(span.low) || !std::isfinite(span.high)) return 0;
    return static_cast<int>(std::count_if(levels.levels.begin(), levels.levels.end(),
                                          [&](double level) { return level > span.low && level < span.high; }));
}

ContourLevels contourLevels(double low, double high, int maxCount, const std::vector<ValueSpan>& spans,
                            int maxPerSpan) {
    assert(maxPerSpan >= 1);
    // Fewer levels over the whole range give the next round interval up, until every span fits.
    ContourLevels levels;
    for (int count = maxCount; count >= 1; --count) {
        levels = contourLevels(low, high, count);
        const bool fits = std::all_of(spans.begin(), spans.end(),
                                      [&](const ValueSpan& span) { return levelsWithin(levels, span) <= maxPerSpan; });
        if (fits) return levels;
    }
    return levels;
}

std::vector<ContourLine> traceContours(const SettlementGrid& grid, double level, const std::atomic<bool>* cancel) {
    return Tracer(grid, level, cancel).trace();
}

}  // namespace morvex
