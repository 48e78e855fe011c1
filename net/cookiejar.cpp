#include "net/cookiejar.h"

#include <curl/curl.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "core/platform/files.h"

namespace varnomel::net {

namespace {

struct Jar {
  std::mutex mutex;  // guards the fields below, not the cookies (libcurl locks those)
  bool pathChosen = false;
  std::string path;
  bool loaded = false;
  std::string loadedPath;
  CURLSH* share = nullptr;
  std::mutex fileMutex;  // one writer of the file at a time, always with the newest cookies
  std::mutex locks[CURL_LOCK_DATA_LAST];
};

// Never destroyed: an abandoned worker may still be inside libcurl while the process exits.
Jar& TheJar() {
  static Jar* const jar = new Jar;
  return *jar;
}

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void* user) {
  static_cast<Jar*>(user)->locks[data].lock();
}

void UnlockShare(CURL*, curl_lock_data data, void* user) {
  static_cast<Jar*>(user)->locks[data].unlock();
}

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Loads the file into the shared jar now, rather than at the start of each transfer: a transfer
// that re-read the file would bring back older values over cookies another transfer has just
// received but not yet written.
void LoadJar(Jar& jar, const std::string& path) {
  CURL* loader = curl_easy_init();
  if (!loader) return;
  curl_easy_setopt(loader, CURLOPT_SHARE, jar.share);
  curl_easy_setopt(loader, CURLOPT_COOKIELIST, "ALL");
  if (!path.empty()) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
      curl_easy_setopt(loader, CURLOPT_COOKIEFILE, path.c_str());
      curl_easy_setopt(loader, CURLOPT_COOKIELIST, "RELOAD");
    }
  }
  curl_easy_cleanup(loader);
  jar.loaded = true;
  jar.loadedPath = path;
}

void MakePrivateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (folder.empty() || std::filesystem::exists(folder, error)) return;
  std::filesystem::create_directories(folder, error);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
}

// Replaces the file in one step, so that a reader (or a crash) never meets a half-written jar.
// The cookies are the user's alone: a new file is the owner's only, in a folder that is too.
void WriteFileReplacing(const std::string& path, const std::string& text) {
  const std::filesystem::path target(path);
  MakePrivateFolder(target.parent_path());
  const std::u8string utf8 = target.u8string();  // the platform layer takes UTF-8 paths
  platform::ReplaceFileAtomically(std::string(utf8.begin(), utf8.end()), text,
                                  platform::NewFileAccess::kOwnerOnly);
}

}  // namespace

std::string DefaultCookieFilePath() {
  std::filesystem::path base;
#ifdef _WIN32
  base = FromEnvironment("LOCALAPPDATA");
#else
  base = FromEnvironment("XDG_DATA_HOME");
  if (base.empty() || !base.is_absolute()) {
    const std::string home = FromEnvironment("HOME");
    if (home.empty()) return {};
    base = std::filesystem::path(home) / ".local" / "share";
  }
#endif
  if (base.empty()) return {};
  return (base / "varnomel" / "cookies.txt").string();
}

void SetCookieFilePath(std::string path) {
  Jar& jar = TheJar();
  std::lock_guard lock(jar.mutex);
  jar.path = std::move(path);
  jar.pathChosen = true;
}

std::string CookieFilePath() {
  Jar& jar = TheJar();
  std::lock_guard lock(jar.mutex);
  if (!jar.pathChosen) {
    jar.path = DefaultCookieFilePath();
    jar.pathChosen = true;
  }
  return jar.path;
}

void UseCookieJar(CURL* easy) {
  const std::string path = CookieFilePath();
  Jar& jar = TheJar();
  std::lock_guard lock(jar.mutex);
  if (!jar.share) {
    jar.share = curl_share_init();
    if (!jar.share) return;
    curl_share_setopt(jar.share, CURLSHOPT_LOCKFUNC, LockShare);
    curl_share_setopt(jar.share, CURLSHOPT_UNLOCKFUNC, UnlockShare);
    curl_share_setopt(jar.share, CURLSHOPT_USERDATA, &jar);
    curl_share_setopt(jar.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }
  if (!jar.loaded || jar.loadedPath != path) LoadJar(jar, path);
  curl_easy_setopt(easy, CURLOPT_SHARE, jar.share);
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // the engine on, the file already read
}

void SaveCookieJar(CURL* easy) {
  const std::string path = CookieFilePath();
  if (path.empty()) return;
  Jar& jar = TheJar();
  // The snapshot is taken inside the file lock, so a later write never holds older cookies than
  // an earlier one.
  std::lock_guard lock(jar.fileMutex);
  curl_slist* cookies = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &cookies) != CURLE_OK) return;
  std::string text =
      "# Netscape HTTP Cookie File\n"
      "# The cookies of Varnomel's feed requests; rewritten after every request.\n\n";
  for (const curl_slist* cookie = cookies; cookie; cookie = cookie->next) {
    text += cookie->data;
    text += '\n';
  }
  curl_slist_free_all(cookies);
  WriteFileReplacing(path, text);
}

}  // namespace varnomel::net
