#include "platform/LocalClock.h"

#include <ctime>

namespace morvex {

LocalDateTime localDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
#ifdef _WIN32
    if (localtime_s(&parts, &now) != 0) return {};
#else
    if (localtime_r(&now, &parts) == nullptr) return {};
#endif
    // std::tm counts years from 1900 and months from 0.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour, parts.tm_min, parts.tm_sec};
}

}  // namespace morvex
