#include "platform/LocalClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace morvex {
namespace {

// Sets the process's time zone for the test's lifetime and gives the earlier one back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* earlier = std::getenv("TZ")) earlier_ = earlier;
        set(zone);
    }
    ~TimeZone() { set(earlier_ ? earlier_->c_str() : nullptr); }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    static void set(const char* zone) {
#ifdef _WIN32
        _putenv_s("TZ", zone != nullptr ? zone : "");
        _tzset();
#else
        if (zone != nullptr) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
#endif
    }
    std::optional<std::string> earlier_;
};

struct Moment {
    std::int64_t seconds;
    LocalDateTime expected;
};

// Calendar year and month from 1 (not the C library's offsets from 1900 and 0), a leap
// day, and the local zone applied rather than UTC.
TEST(LocalClock, GivesTheCalendarFieldsInTheLocalTimeZone) {
    {
        const TimeZone utc("UTC0");
        for (const Moment& m : {Moment{0, {1970, 1, 1, 0, 0, 0}}, Moment{951782400, {2000, 2, 29, 0, 0, 0}},
                                Moment{1765800000, {2025, 12, 15, 12, 0, 0}}}) {
            SCOPED_TRACE(m.seconds);
            const LocalDateTime at = localDateTimeAt(m.seconds);
            EXPECT_EQ(at.year, m.expected.year);
            EXPECT_EQ(at.month, m.expected.month);
            EXPECT_EQ(at.day, m.expected.day);
            EXPECT_EQ(at.hour, m.expected.hour);
            EXPECT_EQ(at.minute, m.expected.minute);
            EXPECT_EQ(at.second, m.expected.second);
        }
    }
    const TimeZone fiveHoursWest("EST5");
    const LocalDateTime evening = localDateTimeAt(951782400);  // the leap day's midnight in UTC
    EXPECT_EQ(evening.year, 2000);
    EXPECT_EQ(evening.month, 2);
    EXPECT_EQ(evening.day, 28);
    EXPECT_EQ(evening.hour, 19);
}

}  // namespace
}  // namespace morvex
