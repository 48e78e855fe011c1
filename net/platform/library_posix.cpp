#include <dlfcn.h>

#include "net/platform/library.h"

namespace varnomel::platform {

// Local: libcurl's symbols stay out of the global scope, so nothing else binds to them.
void* LoadSharedLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL); }

void UnloadSharedLibrary(void* library) { dlclose(library); }

void* LibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

}  // namespace varnomel::platform
