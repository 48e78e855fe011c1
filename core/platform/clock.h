#pragma once
// The wall clock as the user's calendar reads it: a moment as local date and time.
#include <cstdint>

namespace varnomel::platform {

struct LocalTime {
  int year = 1970, month = 1, day = 1;  // month 1 ... 12
  int hour = 0, minute = 0, second = 0;
};

// Seconds since 1970-01-01 00:00 UTC in the system's time zone; a moment the system cannot
// convert reads as the start of 1970.
LocalTime ToLocalTime(std::int64_t secondsSinceEpoch);

}  // namespace varnomel::platform
