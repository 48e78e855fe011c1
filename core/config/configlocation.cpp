#include "core/config/configlocation.h"

#include <mutex>

#include "core/config/configfile.h"
#include "core/platform/files.h"
#include "core/platform/userfolders.h"

namespace varnomel {

namespace {

constexpr char kSep = platform::kPathSeparator;

std::string Join(std::string folder, const std::string& name) {
  if (!folder.empty() && folder.back() != kSep && folder.back() != '/') folder.push_back(kSep);
  return folder + name;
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

std::string UserConfigFolder() { return ProgramFolder(platform::UserConfigBase()); }

std::string UserCacheFolder() { return ProgramFolder(platform::UserCacheBase()); }

std::string UserRuntimeFolder() {
  const std::string runtime = platform::UserRuntimeBase();
  return runtime.empty() ? UserCacheFolder() : ProgramFolder(runtime);
}

ConfigLocation LocateConfig(const std::string& programDirectory) {
  ConfigLocation location;
  const std::string beside = Join(programDirectory, "config.dat");
  // A link beside the program whose target is missing is still the user's choice of file: it is
  // reported and left alone, never replaced by another file.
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
