#pragma once
// The folders under which a program keeps its user's files, as the environment names them, as
// UTF-8 paths: settings (%APPDATA% on Windows; $XDG_CONFIG_HOME, else ~/.config, elsewhere) and
// throw-away state (%LOCALAPPDATA%; $XDG_CACHE_HOME, else ~/.cache). A variable counts only when
// it holds an absolute path, as the base directory rules say; empty when the environment names
// no such folder. userfolders_posix.cpp and userfolders_win32.cpp implement it.
#include <string>

namespace varnomel::platform {

std::string UserConfigBase();
std::string UserCacheBase();
// The folder for the user's files of this session, which the system clears at log-out
// ($XDG_RUNTIME_DIR); empty on Windows, which has none, and when the environment names none.
std::string UserRuntimeBase();

}  // namespace varnomel::platform
