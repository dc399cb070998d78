/*
 * Sizes the flat per-point result arrays, one point's row after another, and later sizes the
 * per-time arrays once the output times are known.
 */
#include "morvex/results.hpp"

#include "platform/MachineMemory.h"

namespace morvex {

Results::Results(std::size_t pointCount, std::size_t sublayerCount, std::size_t levelCount)
    : sublayerCount_(sublayerCount),
      levelCount_(levelCount),
      stressIncrease_(pointCount * levelCount, 0.0f),
      averageIncrease_(pointCount * sublayerCount, 0.0f),
      finalStrain_(pointCount * sublayerCount, 0.0f),
      sublayerSettlement_(pointCount * sublayerCount, 0.0f),
      totalSettlement_(pointCount, 0.0f) {}

Results::Results(std::size_t pointCount, std::size_t sublayerCount, std::size_t levelCount, Unfilled)
    : sublayerCount_(sublayerCount),
      levelCount_(levelCount),
      stressIncrease_(pointCount * levelCount),
      averageIncrease_(pointCount * sublayerCount),
      finalStrain_(pointCount * sublayerCount),
      sublayerSettlement_(pointCount * sublayerCount),
      totalSettlement_(pointCount) {
    // Only the four arrays holding a row per point are offered large pages.
    for (RowValues* rows : {&stressIncrease_, &averageIncrease_, &finalStrain_, &sublayerSettlement_}) {
        preferLargePages(rows->data(), rows->size() * sizeof(float));
    }
}

void Results::allocateTimes(std::vector<float> outputTimes, bool porePressures) {
    times = std::move(outputTimes);
    const std::size_t count = pointCount();
    settlementAt_.assign(count * times.size(), 0.0f);
    degreeAt_.assign(count * times.size(), 0.0f);
    time50_.assign(count, 0.0f);
    time90_.assign(count, 0.0f);
    // pointCount() reads the totals' size, so a constructor must run first. With 3 points, 4 times
    // and 10 sublayers, the pore pressures take 120 floats, and none unless asked for.
    porePressure_.assign(porePressures ? count * times.size() * sublayerCount_ : 0, 0.0f);
}

}  // namespace morvex
