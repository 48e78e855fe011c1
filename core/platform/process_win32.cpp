#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <shellapi.h> needs <windows.h> first.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "core/platform/process.h"
#include "core/platform/widetext.h"

namespace varnomel::platform {

// Windows has no such signal: a write past a limit fails as any other.
void KeepRunningPastFileSizeLimit() {}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) args.push_back(Narrow(wide[i]));
  LocalFree(wide);
  return args;
}

namespace {

UINT g_consoleCodePage = 0;  // the console's own output code page, put back at exit

void RestoreConsoleCodePage() {
  std::fflush(stdout);
  std::fflush(stderr);
  SetConsoleOutputCP(g_consoleCodePage);
}

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

// Binary streams: the C library's text mode would turn each LF into CR LF and cut input at a
// Ctrl+Z. A console is switched to UTF-8 for the run, so Chinese shows in any console code page.
void UseUtf8StandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE)) {
    g_consoleCodePage = GetConsoleOutputCP();
    if (g_consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
      std::atexit(RestoreConsoleCodePage);
  }
}

std::string UserInterfaceLanguage() {
  switch (PRIMARYLANGID(GetUserDefaultUILanguage())) {
    case LANG_ENGLISH:
      return "en";
    case LANG_CHINESE:
      return "zh";
    default:
      return {};
  }
}

}  // namespace varnomel::platform
