#pragma once
// Where config.dat lives: the one rule that the program and varnomel-cli both follow.
//  - Portable: a config.dat beside the program is the catalogue, read and saved there.
//  - Installed: no config.dat beside the program, but the shipped catalogue installed with it
//    (<prefix>/share/varnomel/config.dat, found from the program's folder <prefix>/bin): the
//    catalogue is the user's own copy, $XDG_CONFIG_HOME/varnomel/config.dat (by default
//    ~/.config/varnomel/config.dat; %APPDATA%\varnomel\config.dat on Windows), made from the
//    shipped one the first time the program starts.
//  - Neither: the defaults; nothing is created until the first save, which writes beside the
//    program.
#include <string>
#include <string_view>

#include "core/config/saveresult.h"

namespace varnomel {

enum class ConfigPlace { kPortable, kInstalled, kNone };

struct ConfigLocation {
  ConfigPlace place = ConfigPlace::kNone;
  std::string path;     // the file read and saved
  std::string shipped;  // installed: the shipped catalogue that the user's copy starts from
};

// The rule for a program in `programDirectory`, with the user's folders from the environment.
ConfigLocation LocateConfig(const std::string& programDirectory);

// Installed: makes the user's copy from the shipped catalogue when there is none yet, in one
// step and never over an existing file. Nothing to do (and success) in the other places.
SaveResult SeedConfig(const ConfigLocation& location);

// The program's own location, found (and, when installed, seeded) once per process.
const ConfigLocation& ProgramConfigLocation();

// The file `name` in the folder of the config.dat at `configPath`: where the program's other files
// (the rates, the history) live, so that they travel with the catalogue.
std::string PathBesideConfig(std::string_view configPath, std::string_view name);

// The user's folders for the program's files: settings ($XDG_CONFIG_HOME/varnomel) and
// throw-away state ($XDG_CACHE_HOME/varnomel); empty when the environment names no home.
std::string UserConfigFolder();
std::string UserCacheFolder();
// Where the locks of files saved in place are kept: $XDG_RUNTIME_DIR/varnomel (the user's own,
// emptied at logout), else the cache folder.
std::string UserRuntimeFolder();

}  // namespace varnomel
