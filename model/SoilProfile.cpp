#include "morvex/soil_profile.hpp"

namespace morvex {

std::int32_t SoilProfile::startSublayer(std::int32_t startLayer) const {
    // Layer numbers are 1-based. One outside 1..firstSublayer.size() gives sublayerCount(), one
    // past the last sublayer.
    if (startLayer < 1 || startLayer > static_cast<std::int32_t>(firstSublayer.size())) return sublayerCount();
    return firstSublayer[static_cast<std::size_t>(startLayer - 1)];
}

}  // namespace morvex
