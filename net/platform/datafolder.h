#pragma once
// The folder under which a program keeps its user's data files (the cookie jar), as the
// environment names it: %LOCALAPPDATA% on Windows; elsewhere $XDG_DATA_HOME when it is an
// absolute path, else $HOME/.local/share. The variables are read as they are, in the system's
// own narrow encoding, which is std::filesystem's. Empty when the environment names none.
// datafolder_posix.cpp and datafolder_win32.cpp implement it.
#include <filesystem>

namespace varnomel::platform {

std::filesystem::path UserDataBase();

}  // namespace varnomel::platform
