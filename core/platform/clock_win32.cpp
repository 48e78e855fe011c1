#include "core/platform/clock.h"

namespace varnomel::platform {

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  localtime_s(&local, &when);
  return local;
}

}  // namespace varnomel::platform
