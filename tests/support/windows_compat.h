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
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
#endif
