// The local date and time of the run, as the report's date block prints it.
#pragma once

#include <cstdint>

namespace morvex {

struct LocalDateTime {
    int year = 0;    // four digits, e.g. 2024
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;
};

// The current local date and time; all fields 0 if the platform cannot convert the clock.
LocalDateTime localDateTime();

// The local date and time (in the process's time zone, TZ) of `secondsSinceEpoch`.
LocalDateTime localDateTimeAt(std::int64_t secondsSinceEpoch);

}  // namespace morvex
