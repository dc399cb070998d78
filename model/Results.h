// What an analysis computes, per settlement point: the stress increase at every level below
// it, the average increase, final strain and settlement of every sublayer, and the total.
// Each point owns its rows, stored point after point, so memory grows with points x sublayers
// and a point's rows can be filled apart from every other point's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/Diagnostic.h"

namespace morvex {

class Results {
public:
    Results() = default;
    Results(std::size_t pointCount, std::size_t sublayerCount, std::size_t levelCount);

    std::size_t pointCount() const { return totalSettlement_.size(); }
    std::size_t sublayerCount() const { return sublayerCount_; }
    std::size_t levelCount() const { return levelCount_; }

    // Point p (0-based). Levels and sublayers as the soil profile numbers them. Above a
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

    // Warnings in point order, and within a point from the top down.
    std::vector<Diagnostic> diagnostics;

private:
    static std::span<float> row(std::vector<float>& values, std::size_t p, std::size_t width) {
        return std::span<float>(values).subspan(p * width, width);
    }
    static std::span<const float> row(const std::vector<float>& values, std::size_t p, std::size_t width) {
        return std::span<const float>(values).subspan(p * width, width);
    }

    std::size_t sublayerCount_ = 0;
    std::size_t levelCount_ = 0;
    std::vector<float> stressIncrease_;
    std::vector<float> averageIncrease_;
    std::vector<float> finalStrain_;
    std::vector<float> sublayerSettlement_;
    std::vector<float> totalSettlement_;
};

}  // namespace morvex
