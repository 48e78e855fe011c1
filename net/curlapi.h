#pragma once
// libcurl, loaded when the first request starts rather than with the program: the library and
// the TLS, Kerberos, LDAP, SSH and IDN libraries it brings cost a quarter of the start-up and
// several megabytes, and the feeds are fetched only once the window is up. Only net/ uses this.
#include <curl/curl.h>

namespace varnomel::net {

// The entry points of libcurl that the client calls, named as in libcurl without "curl_".
struct CurlApi {
  decltype(&curl_global_init) global_init;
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
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// The loaded and initialised library; nullptr when it cannot be loaded, and then no request is
// made. The first call loads it and runs curl_global_init on the calling thread, which must be
// the main thread: StartHttpRequest makes that call, and the tickers start their fetches from
// the main thread. Later calls, from any thread, only return the table.
const CurlApi* Curl();
// The table if the library has been loaded already, else nullptr; never loads it.
const CurlApi* CurlIfLoaded();

}  // namespace varnomel::net
