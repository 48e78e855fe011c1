#pragma once
// Included first in every test of the Windows build: the few POSIX names the tests share with
// the Linux build, in Windows' terms.
#ifdef _WIN32
#ifndef _USE_MATH_DEFINES
#define _USE_MATH_DEFINES  // M_PI
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <direct.h>
#include <winsock2.h>  // before windows.h, for the tests that use sockets
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

// A new folder named after the template, its last six "X" replaced.
inline char* mkdtemp(char* name) {
  const std::size_t n = std::strlen(name);
  if (n < 6) return nullptr;
  static unsigned seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    for (std::size_t i = n - 6; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      name[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[(seed >> 16) % 36];
    }
    if (_mkdir(name) == 0) return name;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// The environment as the program reads it (wide), from UTF-8.
inline std::wstring WideForEnvironment(const char* utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), n);
  return wide;
}
inline int setenv(const char* name, const char* value, int overwrite) {
  const std::wstring wideName = WideForEnvironment(name);
  if (!overwrite && _wgetenv(wideName.c_str())) return 0;
  return _wputenv_s(wideName.c_str(), WideForEnvironment(value).c_str()) == 0 ? 0 : -1;
}
inline int setenv(const char* name, const wchar_t* value, int overwrite) {
  const std::wstring wideName = WideForEnvironment(name);
  if (!overwrite && _wgetenv(wideName.c_str())) return 0;
  return _wputenv_s(wideName.c_str(), value) == 0 ? 0 : -1;
}
inline int unsetenv(const char* name) {
  return _wputenv_s(WideForEnvironment(name).c_str(), L"") == 0 ? 0 : -1;
}
#endif
