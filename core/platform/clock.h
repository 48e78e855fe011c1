#pragma once
// The system's clock in the user's time zone. clock_posix.cpp and clock_win32.cpp implement it.
#include <ctime>

namespace varnomel::platform {

// `when` broken down in the local time zone; safe to call from any thread.
std::tm LocalTime(std::time_t when);

}  // namespace varnomel::platform
