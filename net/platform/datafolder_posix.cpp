#include <cstdlib>
#include <string>

#include "net/platform/datafolder.h"

namespace varnomel::platform {

std::filesystem::path UserDataBase() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base = data ? std::string(data) : std::string();
  if (!base.empty() && base.is_absolute()) return base;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return std::filesystem::path(home) / ".local" / "share";
}

}  // namespace varnomel::platform
