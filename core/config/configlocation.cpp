#include "core/config/configlocation.h"

#include <mutex>

#include "core/config/configfile.h"
#include "core/platform/files.h"

namespace varnomel {

namespace {

constexpr char kSep = platform::kPathSeparator;

std::string Join(std::string folder, const std::string& name) {
  if (!folder.empty() && folder.back() != kSep && folder.back() != '/') folder.push_back(kSep);
  return folder + name;
}

bool IsAbsolute(const std::string& path) {
#ifdef _WIN32
  return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
#else
  return !path.empty() && path[0] == '/';
#endif
}

// $NAME when it is an absolute path (the base directory rules ignore a relative one), else
// $HOME joined with `fallback`.
std::string BaseFolder(const char* name, const char* fallback) {
#ifdef _WIN32
  (void)fallback;
  const std::string base = platform::EnvironmentValue(name);
  return IsAbsolute(base) ? base : std::string();
#else
  const std::string base = platform::EnvironmentValue(name);
  if (IsAbsolute(base)) return base;
  const std::string home = platform::EnvironmentValue("HOME");
  return IsAbsolute(home) ? Join(home, fallback) : std::string();
#endif
}

std::string ProgramFolder(std::string base) { return base.empty() ? base : Join(base, "varnomel"); }

}  // namespace

std::string PathBesideConfig(std::string_view configPath, std::string_view name) {
  // Windows takes "/" as well as its own separator.
  const std::size_t slash = configPath.find_last_of(kSep == '/' ? "/" : "\\/");
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view{} : configPath.substr(0, slash + 1);
  return std::string(folder) + std::string(name);
}

std::string UserConfigFolder() {
#ifdef _WIN32
  return ProgramFolder(BaseFolder("APPDATA", nullptr));
#else
  return ProgramFolder(BaseFolder("XDG_CONFIG_HOME", ".config"));
#endif
}

std::string UserCacheFolder() {
#ifdef _WIN32
  return ProgramFolder(BaseFolder("LOCALAPPDATA", nullptr));
#else
  return ProgramFolder(BaseFolder("XDG_CACHE_HOME", ".cache"));
#endif
}

ConfigLocation LocateConfig(const std::string& programDirectory) {
  ConfigLocation location;
  const std::string beside = Join(programDirectory, "config.dat");
  if (platform::KindOf(beside) != platform::PathKind::kAbsent) {
    location.place = ConfigPlace::kPortable;
    location.path = beside;
    return location;
  }
  // <prefix>/bin/varnomel finds <prefix>/share/varnomel/config.dat.
  const std::string shipped =
      Join(Join(Join(platform::ParentFolder(programDirectory), "share"), "varnomel"), "config.dat");
  const std::string user = UserConfigFolder();
  if (platform::KindOf(shipped) == platform::PathKind::kRegularFile && !user.empty()) {
    location.place = ConfigPlace::kInstalled;
    location.path = Join(user, "config.dat");
    location.shipped = shipped;
    return location;
  }
  location.path = beside;
  return location;
}

SaveResult SeedConfig(const ConfigLocation& location) {
  SaveResult result;
  result.path = location.path;
  if (location.place != ConfigPlace::kInstalled ||
      platform::KindOf(location.path) != platform::PathKind::kAbsent)
    return result;
  std::string bytes;
  platform::Fault why = platform::Fault::kNone;
  if (platform::ReadWholeFile(location.shipped, &bytes, &why) != platform::ReadResult::kOk) {
    result.fault = ToConfigFault(why);
    result.path = location.shipped;
    return result;
  }
  const std::string folder = platform::ParentFolder(location.path);
  if (!platform::MakeFolders(folder, false)) {
    result.fault = ConfigFault::kFolderAccess;
    result.path = folder;
    return result;
  }
  if (!platform::CreateFileAtomically(location.path, bytes, &why) &&
      why != platform::Fault::kNone) {
    result.fault = ToConfigFault(why);
    if (result.fault == ConfigFault::kFolderAccess) result.path = folder;
  }
  return result;
}

const ConfigLocation& ProgramConfigLocation() {
  static const ConfigLocation location = [] {
    ConfigLocation found = LocateConfig(ProgramDirectory());
    SeedConfig(found);  // a copy that could not be made leaves the shipped one to read
    return found;
  }();
  return location;
}

}  // namespace varnomel
