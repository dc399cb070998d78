/*
 * Converts seconds since the epoch to local calendar fields with the platform's reentrant
 * localtime, so concurrent calls share no static buffer.
 */
#include "platform/LocalClock.h"

#include <ctime>

namespace morvex {

LocalDateTime localDateTime() { return localDateTimeAt(static_cast<std::int64_t>(std::time(nullptr))); }

LocalDateTime localDateTimeAt(std::int64_t secondsSinceEpoch) {
    const auto now = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm parts{};
#ifdef _WIN32
    // A failed conversion returns all fields 0.
    if (localtime_s(&parts, &now) != 0) return {};
#else
    if (localtime_r(&now, &parts) == nullptr) return {};
#endif
    // std::tm counts years from 1900 and months from 0.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour, parts.tm_min, parts.tm_sec};
}

}  // namespace morvex
