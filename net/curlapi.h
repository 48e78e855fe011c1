#pragma once
// libcurl, loaded while requests need it rather than with the program: the library and the TLS,
// Kerberos, LDAP, SSH and IDN libraries it brings cost a quarter of the start-up and several
// megabytes, the shipped feeds make no request at all, and the rates are fetched once a day.
// Once the last request has ended, the library is cleaned up and unloaded again. Only net/ uses
// this.
#include <curl/curl.h>

#include <memory>

namespace varnomel::net {

// The entry points of libcurl that the client calls, named as in libcurl without "curl_".
struct CurlApi {
  decltype(&curl_global_init) global_init;
  decltype(&curl_global_cleanup) global_cleanup;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_wakeup) multi_wakeup;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_share_init) share_init;
  decltype(&curl_share_setopt) share_setopt;
  decltype(&curl_share_cleanup) share_cleanup;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// The loaded and initialised library, kept loaded for as long as a hold on it lives; nullptr when
// it cannot be loaded, and then no request is made. When the last hold goes, the library is
// cleaned up (curl_global_cleanup) and unloaded, on the thread that let it go, unless the requests
// are being stopped for the program's exit; a request that starts later loads it again. Loading and unloading are serialised, so that no thread is ever
// inside the library while it is initialised or cleaned up: hold it for as long as anything of it
// is in use (a transfer abandoned at its deadline included). StartHttpRequest takes the hold on
// its caller's thread, the main thread for the window's fetches, which is where it loads.
using CurlHold = std::shared_ptr<const CurlApi>;
CurlHold Curl();
// A hold on the library if it is loaded, else nullptr; never loads it.
CurlHold CurlIfLoaded();

// Called with the library's entry points just before the library is cleaned up and unloaded,
// while no request holds it: what keeps libcurl objects across requests (the cookie jar's shared
// handle) lets them go there. One function; a later call replaces it.
void SetCurlReleaseHook(void (*release)(const CurlApi& curl));

}  // namespace varnomel::net
