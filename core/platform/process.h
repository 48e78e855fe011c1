#pragma once
// What the programs set up about their own process at start: the signal a file-size limit sends,
// and, for the command-line tool, its arguments and standard streams as UTF-8 on every system.
#include <string>
#include <vector>

namespace varnomel::platform {

// Makes a file-size limit fail a write with an error instead of ending the process, so that a
// save under such a limit fails as any other failed save does. Both programs call it first.
void KeepRunningPastFileSizeLimit();

// The program's arguments as UTF-8, the program's name first. Windows passes `argv` in the ANSI
// code page, which loses every character outside it: there they are read again as UTF-16.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Standard input and output as bytes: UTF-8 goes out unchanged, lines end in LF alone on every
// system, and input lines may end in CR LF or LF. A console shows the UTF-8 as Unicode.
void UseUtf8StandardStreams();

// The language the system's own settings give the user's programs, as a locale name ("en_US.UTF-8",
// "zh_CN", "en"): on POSIX systems LC_MESSAGES, else LANG; on Windows the user's display
// language. Empty when none is set.
std::string UserInterfaceLanguage();

}  // namespace varnomel::platform
