// What an analysis returns: the soil profile it derived and, per settlement point, the stress
// increase at every level below it, the average increase, final strain and settlement of every
// sublayer, and the total; or the data errors that stopped it. Each point owns its rows,
// stored point after point, so memory grows with points x levels and a point's rows can be
// filled apart from every other point's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "morvex/diagnostic.hpp"
#include "morvex/problem.hpp"
#include "morvex/soil_profile.hpp"
#include "morvex/visibility.hpp"

namespace morvex {

struct Options;
class Results;
MORVEX_CXX_API Results analyse(const Problem& problem, const Options& options);

// The rows' allocator: a new row is left as the allocation gives it, not zeroed first, so an
// analysis of millions of points does not spend seconds on one thread writing zeros that
// its workers overwrite (and a cancellation is not kept waiting for them).
template <typename T>
struct RowAllocator : std::allocator<T> {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = RowAllocator<U>;
    };
    RowAllocator() = default;
    template <typename U>
    RowAllocator(const RowAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};
using RowValues = std::vector<float, RowAllocator<float>>;

// How an analysis ended.
enum class Outcome : std::uint8_t {
    Completed,   // every point computed (with warnings, perhaps)
    Cancelled,   // Options::cancel stopped it: nothing computed
    DataErrors,  // the problem breaks a rule (Results::errors): nothing computed
};

class MORVEX_CXX_API Results {
public:
    Results() = default;
    // Rows of zeros for `pointCount` points.
    Results(std::size_t pointCount, std::size_t sublayerCount, std::size_t levelCount);

    // The sublayers and levels the rows are numbered by: built whenever every layer names a
    // curve and the profile fits, even when a data error stopped the computation.
    SoilProfile profile;
    // The points computed, as the problem gave them (their x, y and starting layer).
    std::vector<SettlementPoint> points;
    // What happened: unless Completed, the rows are empty.
    Outcome outcome = Outcome::Completed;
    // The problem's unit system, which the numbers below are in.
    std::int32_t unitSystem = kUnitSystemUS;

    bool completed() const { return outcome == Outcome::Completed; }

    std::size_t pointCount() const { return totalSettlement_.size(); }
    std::size_t sublayerCount() const { return sublayerCount_; }
    std::size_t levelCount() const { return levelCount_; }

    // Point p (0-based). Levels and sublayers as the soil profile numbers them; stresses in
    // ksf (U.S.) or kPa (S.I.), positive in compression. Above a
    // point's starting sublayer the average, the strain and the settlement are 0.
    std::span<float> stressIncrease(std::size_t p) { return row(stressIncrease_, p, levelCount_); }
    std::span<const float> stressIncrease(std::size_t p) const { return row(stressIncrease_, p, levelCount_); }
    std::span<float> averageIncrease(std::size_t p) { return row(averageIncrease_, p, sublayerCount_); }
    std::span<const float> averageIncrease(std::size_t p) const { return row(averageIncrease_, p, sublayerCount_); }
    // Table curves: the strain at the final stress. Slope curves (initial strain 0): the
    // strain the slope gives for the stress change.
    std::span<float> finalStrain(std::size_t p) { return row(finalStrain_, p, sublayerCount_); }
    std::span<const float> finalStrain(std::size_t p) const { return row(finalStrain_, p, sublayerCount_); }
    // Inches (U.S.) or millimetres (S.I.).
    std::span<float> sublayerSettlement(std::size_t p) { return row(sublayerSettlement_, p, sublayerCount_); }
    std::span<const float> sublayerSettlement(std::size_t p) const { return row(sublayerSettlement_, p, sublayerCount_); }
    float& totalSettlement(std::size_t p) { return totalSettlement_[p]; }
    float totalSettlement(std::size_t p) const { return totalSettlement_[p]; }
    std::span<const float> totalSettlements() const { return totalSettlement_; }

    // ---- Settlement over time (problems with consolidation data; empty otherwise) ----
    bool hasTimes() const { return !times.empty(); }
    // The output times, days, as the problem gives them.
    std::vector<float> times;
    // Point p at each output time: the settlement, primary and secondary, in / mm.
    std::span<const float> settlementAt(std::size_t p) const { return row(settlementAt_, p, times.size()); }
    std::span<float> settlementAt(std::size_t p) { return row(settlementAt_, p, times.size()); }
    // Point p at each output time: the average degree of primary consolidation, its primary
    // settlement over its final settlement (1 for a point whose final settlement is 0).
    std::span<const float> degreeAt(std::size_t p) const { return row(degreeAt_, p, times.size()); }
    std::span<float> degreeAt(std::size_t p) { return row(degreeAt_, p, times.size()); }
    // Point p's times, days, at which the degree first reaches 50 % and 90 % (infinity when it
    // never does within 1e9 days).
    float time50(std::size_t p) const { return time50_[p]; }
    float& time50(std::size_t p) { return time50_[p]; }
    float time90(std::size_t p) const { return time90_[p]; }
    float& time90(std::size_t p) { return time90_[p]; }
    // Whether each sublayer's excess pore pressure was kept (Consolidation::porePressures).
    bool hasPorePressures() const { return !porePressure_.empty(); }
    // Point p at output time i: each sublayer's average excess pore pressure, ksf / kPa.
    std::span<const float> porePressure(std::size_t p, std::size_t i) const {
        return row(porePressure_, p * times.size() + i, sublayerCount_);
    }
    std::span<float> porePressure(std::size_t p, std::size_t i) {
        return row(porePressure_, p * times.size() + i, sublayerCount_);
    }
    // Sizes the time rows (zeroed) for the output times given.
    void allocateTimes(std::vector<float> outputTimes, bool porePressures);

    // The data errors that stopped the analysis (outcome DataErrors), in the order the rules
    // of a problem are checked.
    std::vector<Diagnostic> errors;
    // The warnings of the computation, in point order and within a point from the top down.
    std::vector<Diagnostic> warnings;

private:
    // The analysis sizes the rows without zeroing them: it writes every value.
    friend Results analyse(const Problem& problem, const Options& options);
    struct Unfilled {};
    Results(std::size_t pointCount, std::size_t sublayerCount, std::size_t levelCount, Unfilled);

    static std::span<float> row(RowValues& values, std::size_t p, std::size_t width) {
        return std::span<float>(values).subspan(p * width, width);
    }
    static std::span<const float> row(const RowValues& values, std::size_t p, std::size_t width) {
        return std::span<const float>(values).subspan(p * width, width);
    }

    std::size_t sublayerCount_ = 0;
    std::size_t levelCount_ = 0;
    RowValues stressIncrease_;
    RowValues averageIncrease_;
    RowValues finalStrain_;
    RowValues sublayerSettlement_;
    RowValues totalSettlement_;
    RowValues settlementAt_;
    RowValues degreeAt_;
    RowValues time50_;
    RowValues time90_;
    RowValues porePressure_;
};

}  // namespace morvex
