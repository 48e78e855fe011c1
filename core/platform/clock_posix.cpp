#include "core/platform/clock.h"

namespace varnomel::platform {

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

}  // namespace varnomel::platform
