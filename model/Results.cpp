#include "morvex/results.hpp"

namespace morvex {

Results::Results(std::size_t pointCount, std::size_t sublayerCount, std::size_t levelCount)
    : sublayerCount_(sublayerCount),
      levelCount_(levelCount),
      stressIncrease_(pointCount * levelCount, 0.0f),
      averageIncrease_(pointCount * sublayerCount, 0.0f),
      finalStrain_(pointCount * sublayerCount, 0.0f),
      sublayerSettlement_(pointCount * sublayerCount, 0.0f),
      totalSettlement_(pointCount, 0.0f) {}

}  // namespace morvex
