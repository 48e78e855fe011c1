#pragma once
// A shared library loaded while the program runs, and its functions by name: dlopen's on POSIX
// systems, LoadLibrary's on Windows. library_posix.cpp and library_win32.cpp implement it.

namespace varnomel::platform {

// The library of that file name, searched where the system searches for libraries; null when
// it cannot be loaded. Its symbols stay out of the program's global scope, so nothing else binds
// to them.
void* LoadSharedLibrary(const char* name);
// Lets go of a load of LoadSharedLibrary's; the system unloads the library after its last one.
void UnloadSharedLibrary(void* library);

// The address of the library's symbol of that name; null when it has none.
void* LibrarySymbol(void* library, const char* name);

}  // namespace varnomel::platform
