#include "net/curlapi.h"

#include <atomic>
#include <mutex>

#include "net/platform/library.h"

namespace varnomel::net {

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(platform::LibrarySymbol(library, name));
  return *function != nullptr;
}

// Never unloaded: a transfer abandoned at its deadline may still be inside the library.
const CurlApi* Load() {
  void* const library = platform::LoadSharedLibrary(VARNOMEL_CURL_LIBRARY);
  if (!library) return nullptr;
  static CurlApi api;
  const bool complete = Resolve(library, "curl_global_init", &api.global_init) &&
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
                        Resolve(library, "curl_slist_append", &api.slist_append) &&
                        Resolve(library, "curl_slist_free_all", &api.slist_free_all);
  // Never paired with curl_global_cleanup: the library stays until the process ends.
  if (!complete || api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return &api;
}

}  // namespace

namespace {
std::once_flag loadOnce;
std::atomic<const CurlApi*> loaded{nullptr};
}  // namespace

const CurlApi* Curl() {
  std::call_once(loadOnce, [] { loaded = Load(); });
  return loaded;
}

const CurlApi* CurlIfLoaded() { return loaded; }

}  // namespace varnomel::net
