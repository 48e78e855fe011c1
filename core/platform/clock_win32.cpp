#include <ctime>

#include "core/platform/clock.h"

namespace varnomel::platform {

LocalTime ToLocalTime(std::int64_t secondsSinceEpoch) {
  const std::time_t moment = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  if (localtime_s(&local, &moment) != 0) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace varnomel::platform
