#include "platform/LocalClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace morvex {
namespace {

LocalDateTime fromStdTm(std::time_t t) {
    std::tm parts{};
#ifdef _WIN32
    localtime_s(&parts, &t);
#else
    localtime_r(&t, &parts);
#endif
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

bool same(const LocalDateTime& a, const LocalDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

// Calendar year and month from 1, not the library's offsets from 1900 and 0.
TEST(LocalClock, GivesTheCalendarFieldsOfTheCurrentLocalTime) {
    const std::time_t before = std::time(nullptr);
    const LocalDateTime now = localDateTime();
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(same(now, fromStdTm(before)) || same(now, fromStdTm(after)));
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
}

}  // namespace
}  // namespace morvex
