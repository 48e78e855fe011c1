#include "net/curlapi.h"

#include <mutex>

#include "net/platform/library.h"
#include "net/startthread.h"

namespace varnomel::net {

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(platform::LibrarySymbol(library, name));
  return *function != nullptr;
}

bool ResolveAll(void* library, CurlApi& api) {
  return Resolve(library, "curl_global_init", &api.global_init) &&
         Resolve(library, "curl_global_cleanup", &api.global_cleanup) &&
         Resolve(library, "curl_easy_init", &api.easy_init) &&
         Resolve(library, "curl_easy_setopt", &api.easy_setopt) &&
         Resolve(library, "curl_easy_getinfo", &api.easy_getinfo) &&
         Resolve(library, "curl_easy_cleanup", &api.easy_cleanup) &&
         Resolve(library, "curl_multi_init", &api.multi_init) &&
         Resolve(library, "curl_multi_add_handle", &api.multi_add_handle) &&
         Resolve(library, "curl_multi_remove_handle", &api.multi_remove_handle) &&
         Resolve(library, "curl_multi_perform", &api.multi_perform) &&
         Resolve(library, "curl_multi_poll", &api.multi_poll) &&
         Resolve(library, "curl_multi_wakeup", &api.multi_wakeup) &&
         Resolve(library, "curl_multi_cleanup", &api.multi_cleanup) &&
         Resolve(library, "curl_share_init", &api.share_init) &&
         Resolve(library, "curl_share_setopt", &api.share_setopt) &&
         Resolve(library, "curl_share_cleanup", &api.share_cleanup) &&
         Resolve(library, "curl_slist_append", &api.slist_append) &&
         Resolve(library, "curl_slist_free_all", &api.slist_free_all);
}

// Guards the loads, the unloads and the fields below. Never destroyed: a hold may be let go while
// the process exits.
struct Loader {
  std::mutex mutex;
  std::weak_ptr<const CurlApi> current;
  void (*release)(const CurlApi&) = nullptr;
};

Loader& TheLoader() {
  static Loader* const loader = new Loader;
  return *loader;
}

// The end of a loaded library's last hold. libcurl counts its initialisations and the system its
// loads, so a load that came in between (a new hold taken while this one was ending) keeps the
// library loaded and initialised, and what it holds of libcurl stays.
void Unload(void* library, const CurlApi* api) {
  // While the process ends, the library stays: the clean-up at exit (OpenSSL's own) must not
  // meet a clean-up of libcurl's running on a worker.
  if (ThreadsStopping()) return;
  Loader& loader = TheLoader();
  {
    std::lock_guard lock(loader.mutex);
    if (loader.current.expired() && loader.release) loader.release(*api);
    api->global_cleanup();
    platform::UnloadSharedLibrary(library);
  }
  delete api;
}

}  // namespace

CurlHold Curl() {
  Loader& loader = TheLoader();
  std::lock_guard lock(loader.mutex);
  if (CurlHold held = loader.current.lock()) return held;
  void* const library = platform::LoadSharedLibrary(VARNOMEL_CURL_LIBRARY);
  if (!library) return nullptr;
  auto* api = new CurlApi{};
  if (!ResolveAll(library, *api) || api->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    delete api;
    platform::UnloadSharedLibrary(library);
    return nullptr;
  }
  // The deleter takes the loader's lock, which this thread holds now; it cannot run before the
  // hold is returned.
  CurlHold held(api, [library](const CurlApi* ended) { Unload(library, ended); });
  loader.current = held;
  return held;
}

CurlHold CurlIfLoaded() {
  Loader& loader = TheLoader();
  std::lock_guard lock(loader.mutex);
  return loader.current.lock();
}

void SetCurlReleaseHook(void (*release)(const CurlApi& curl)) {
  Loader& loader = TheLoader();
  std::lock_guard lock(loader.mutex);
  loader.release = release;
}

}  // namespace varnomel::net
