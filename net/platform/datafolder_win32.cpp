#include <cstdlib>
#include <string>

#include "net/platform/datafolder.h"

namespace varnomel::platform {

std::filesystem::path UserDataBase() {
  const char* base = std::getenv("LOCALAPPDATA");
  return base ? std::string(base) : std::string();
}

}  // namespace varnomel::platform
