#pragma once
// The Windows build of the tests: dl_iterate_phdr over the modules (EXE and DLLs) loaded into
// the process, each named by its file name; only dlpi_name is given.
#include <windows.h>
#include <psapi.h>

#include <cstddef>
#include <string>
#include <vector>

struct dl_phdr_info {
  const char* dlpi_name;
};

inline int dl_iterate_phdr(int (*callback)(dl_phdr_info*, std::size_t, void*), void* data) {
  std::vector<HMODULE> modules(1024);
  DWORD bytes = 0;
  if (!K32EnumProcessModules(GetCurrentProcess(), modules.data(),
                             static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &bytes))
    return 0;
  modules.resize(bytes / sizeof(HMODULE));
  for (HMODULE module : modules) {
    char name[MAX_PATH] = {};
    GetModuleFileNameA(module, name, MAX_PATH);
    dl_phdr_info info{name};
    if (const int stop = callback(&info, sizeof info, data)) return stop;
  }
  return 0;
}
