#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "net/platform/library.h"

namespace varnomel::platform {

void* LoadSharedLibrary(const char* name) { return reinterpret_cast<void*>(LoadLibraryA(name)); }

void UnloadSharedLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

void* LibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace varnomel::platform
