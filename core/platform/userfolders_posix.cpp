#include "core/platform/userfolders.h"

#include "core/platform/files.h"

namespace varnomel::platform {

namespace {

bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// $NAME when it is an absolute path (the base directory rules ignore a relative one), else
// $HOME joined with `fallback`.
std::string BaseFolder(const char* name, const char* fallback) {
  const std::string base = EnvironmentValue(name);
  if (IsAbsolute(base)) return base;
  const std::string home = EnvironmentValue("HOME");
  if (!IsAbsolute(home)) return std::string();
  return home.back() == '/' ? home + fallback : home + '/' + fallback;
}

}  // namespace

std::string UserConfigBase() { return BaseFolder("XDG_CONFIG_HOME", ".config"); }

std::string UserCacheBase() { return BaseFolder("XDG_CACHE_HOME", ".cache"); }

std::string UserRuntimeBase() {
  const std::string runtime = EnvironmentValue("XDG_RUNTIME_DIR");
  return IsAbsolute(runtime) ? runtime : std::string();
}

}  // namespace varnomel::platform
