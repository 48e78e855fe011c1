#include "core/platform/userfolders.h"

#include "core/platform/files.h"

namespace varnomel::platform {

namespace {

// A drive and a separator: "C:\" or "C:/".
bool IsAbsolute(const std::string& path) {
  return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

std::string BaseFolder(const char* name) {
  const std::string base = EnvironmentValue(name);
  return IsAbsolute(base) ? base : std::string();
}

}  // namespace

std::string UserConfigBase() { return BaseFolder("APPDATA"); }

std::string UserCacheBase() { return BaseFolder("LOCALAPPDATA"); }

std::string UserRuntimeBase() { return std::string(); }

}  // namespace varnomel::platform
