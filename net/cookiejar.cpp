#include "net/cookiejar.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/text/textops.h"
#include "net/curlapi.h"

#include "core/platform/files.h"
#include "net/platform/datafolder.h"

namespace varnomel::net {

namespace {

struct Jar {
  std::mutex mutex;  // guards the fields below, not the cookies (libcurl locks those)
  bool pathChosen = false;
  std::string path;
  bool loaded = false;
  std::string loadedPath;
  CURLSH* share = nullptr;  // goes with the library when that is unloaded
  // The jar's cookies when the library was last unloaded, oldest first, and the file they were
  // read for: the jar is filled from them, not from the file, when the library is loaded again,
  // so that it is the same jar for the whole run (one kept in memory only too).
  bool kept = false;
  std::string keptPath;
  std::vector<std::string> keptLines;
  // One writer of the file at a time, always with the newest cookies. Also guards `ages`.
  std::timed_mutex fileMutex;
  // When each cookie (by domain, path and name) was first seen, counted in snapshots of the
  // jar: the order in which the oldest are dropped and the file is written. A file read in
  // gives its own order, so the count goes on across runs.
  std::map<std::string, std::uint64_t> ages;
  std::uint64_t nextAge = 0;
  // libcurl's locks of the shared data, one for each kind. Recursive, so that a save can hold
  // the cookies' lock across several calls that take it again.
  std::recursive_mutex locks[CURL_LOCK_DATA_LAST];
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

// One line of the jar in libcurl's file format: domain (with "#HttpOnly_" before it for such
// cookies), subdomains flag, path, secure flag, expiry, name, value; tab-separated.
struct CookieLine {
  std::string text;
  std::string key;   // domain, path and name: the cookie that a newer one with them replaces
  std::string host;  // the domain in lower case, without "#HttpOnly_" and a leading "."
  bool expired = false;
};

constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";

bool IsCookieLine(std::string_view line) {
  return !line.empty() &&
         (line[0] != '#' || line.substr(0, kHttpOnlyPrefix.size()) == kHttpOnlyPrefix);
}

CookieLine ParseCookieLine(std::string text, std::time_t now) {
  CookieLine cookie;
  std::vector<std::string_view> fields;
  std::string_view rest = text;
  while (fields.size() < 6) {
    const std::size_t tab = rest.find('\t');
    fields.push_back(rest.substr(0, tab));
    if (tab == std::string_view::npos) break;
    rest.remove_prefix(tab + 1);
  }
  std::string_view domain = fields[0];
  if (domain.substr(0, kHttpOnlyPrefix.size()) == kHttpOnlyPrefix)
    domain.remove_prefix(kHttpOnlyPrefix.size());
  if (!domain.empty() && domain[0] == '.') domain.remove_prefix(1);
  cookie.host = text::ToLowerAscii(domain);
  const std::string_view path = fields.size() > 2 ? fields[2] : std::string_view();
  const std::string_view name = fields.size() > 5 ? fields[5] : std::string_view();
  cookie.key = cookie.host + '\t' + std::string(path) + '\t' + std::string(name);
  // A session cookie has expiry 0; a cookie deleted by DropCookies has an expiry long past.
  const long long expiry = fields.size() > 4 ? std::atoll(std::string(fields[4]).c_str()) : 0;
  cookie.expired = expiry > 0 && expiry < static_cast<long long>(now);
  cookie.text = std::move(text);
  return cookie;
}

// Sorts the cookies oldest first (a cookie not seen before is newer than all the others, in the
// order given) and keeps them within the bounds: a cookie longer than the bytes per cookie goes,
// then the oldest of a host beyond its number, then the oldest of all beyond the total. Returns
// those that go; `cookies` keeps the rest, oldest first. Expired cookies go without counting.
std::vector<CookieLine> KeepWithinBounds(Jar& jar, std::vector<CookieLine>& cookies) {
  std::map<std::string, std::uint64_t> seen;
  for (const CookieLine& cookie : cookies) {
    const auto known = jar.ages.find(cookie.key);
    seen[cookie.key] = known != jar.ages.end() ? known->second : jar.nextAge++;
  }
  jar.ages = std::move(seen);  // a cookie that is gone starts afresh if it comes back
  std::stable_sort(cookies.begin(), cookies.end(), [&](const CookieLine& a, const CookieLine& b) {
    return jar.ages[a.key] < jar.ages[b.key];
  });

  std::vector<bool> drop(cookies.size(), false);
  std::map<std::string, std::size_t> perHost;
  std::size_t total = 0;
  // From the newest back, so that what is kept is the newest of each host and of all.
  for (std::size_t i = cookies.size(); i-- > 0;) {
    const CookieLine& cookie = cookies[i];
    drop[i] = cookie.expired || cookie.text.size() > kMaxCookieBytes ||
              perHost[cookie.host] >= kMaxCookiesPerHost || total >= kMaxCookies;
    if (!drop[i]) {
      ++perHost[cookie.host];
      ++total;
    }
  }
  std::vector<CookieLine> kept, dropped;
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    if (drop[i]) {
      jar.ages.erase(cookies[i].key);
      dropped.push_back(std::move(cookies[i]));
    } else {
      kept.push_back(std::move(cookies[i]));
    }
  }
  cookies = std::move(kept);
  return dropped;
}

// The cookie lines of the file, in the file's order; none when it is missing or over the bounds
// (more bytes or more cookies than a jar within them can write): such a file is not loaded, and
// the next save replaces it.
std::vector<std::string> ReadCookieFile(const std::string& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return {};
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kMaxCookieFileBytes) return {};
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!IsCookieLine(line)) continue;
    if (lines.size() == kMaxCookies) return {};
    lines.push_back(std::move(line));
  }
  return lines;
}

// Loads the file into the shared jar now, rather than at the start of each transfer: a transfer
// that re-read the file would bring back older values over cookies another transfer has just
// received but not yet written.
void LoadJar(const CurlApi& curl, Jar& jar, const std::string& path) {
  CURL* loader = curl.easy_init();
  if (!loader) return;
  curl.easy_setopt(loader, CURLOPT_SHARE, jar.share);
  curl.easy_setopt(loader, CURLOPT_COOKIELIST, "ALL");
  {
    std::lock_guard files(jar.fileMutex);
    jar.ages.clear();
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> lines;
    if (jar.kept && jar.keptPath == path)
      lines = std::move(jar.keptLines);
    else
      lines = ReadCookieFile(path);
    jar.kept = false;
    jar.keptLines.clear();
    std::vector<CookieLine> cookies;
    for (std::string& line : lines) cookies.push_back(ParseCookieLine(std::move(line), now));
    KeepWithinBounds(jar, cookies);
    for (const CookieLine& cookie : cookies)
      curl.easy_setopt(loader, CURLOPT_COOKIELIST, cookie.text.c_str());
  }
  curl.easy_cleanup(loader);
  jar.loaded = true;
  jar.loadedPath = path;
}

// Just before the library is unloaded, while no transfer holds it: the jar's cookies are kept as
// lines, and its shared handle, which is the library's, goes.
void ReleaseJar(const CurlApi& curl) {
  Jar& jar = TheJar();
  std::lock_guard lock(jar.mutex);
  if (!jar.share) return;
  if (jar.loaded) {
    std::lock_guard files(jar.fileMutex);
    std::vector<CookieLine> cookies;
    if (CURL* reader = curl.easy_init()) {
      curl.easy_setopt(reader, CURLOPT_SHARE, jar.share);
      curl_slist* list = nullptr;
      if (curl.easy_getinfo(reader, CURLINFO_COOKIELIST, &list) == CURLE_OK) {
        const std::time_t now = std::time(nullptr);
        for (const curl_slist* cookie = list; cookie; cookie = cookie->next)
          cookies.push_back(ParseCookieLine(cookie->data, now));
        curl.slist_free_all(list);
      }
      curl.easy_cleanup(reader);
    }
    KeepWithinBounds(jar, cookies);
    jar.keptLines.clear();
    for (CookieLine& cookie : cookies) jar.keptLines.push_back(std::move(cookie.text));
    jar.keptPath = jar.loadedPath;
    jar.kept = true;
  }
  curl.share_cleanup(jar.share);
  jar.share = nullptr;
  jar.loaded = false;
}

// Puts the jar back with only the cookies given, oldest first. Called with the cookies' lock
// held, so that no transfer meets the jar in between. (A cookie that libcurl took from a
// response cannot be replaced by one set through CURLOPT_COOKIELIST, so the jar is rebuilt.)
void RebuildJar(const CurlApi& curl, CURL* easy, const std::vector<CookieLine>& cookies) {
  curl.easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
  for (const CookieLine& cookie : cookies)
    curl.easy_setopt(easy, CURLOPT_COOKIELIST, cookie.text.c_str());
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
  const std::filesystem::path base = platform::UserDataBase();
  if (base.empty()) return {};
  return (base / "varnomel" / "cookies.txt").string();
}

void SetCookieFilePath(std::string path) {
  Jar& jar = TheJar();
  std::lock_guard lock(jar.mutex);
  jar.path = std::move(path);
  jar.pathChosen = true;
  jar.kept = false;  // the cookies in memory are dropped, kept ones too
  jar.keptLines.clear();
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
  const CurlHold api = Curl();
  if (!api) return;
  const CurlApi& curl = *api;
  SetCurlReleaseHook(&ReleaseJar);
  const std::string path = CookieFilePath();
  Jar& jar = TheJar();
  std::lock_guard lock(jar.mutex);
  if (!jar.share) {
    jar.share = curl.share_init();
    if (!jar.share) return;
    curl.share_setopt(jar.share, CURLSHOPT_LOCKFUNC, LockShare);
    curl.share_setopt(jar.share, CURLSHOPT_UNLOCKFUNC, UnlockShare);
    curl.share_setopt(jar.share, CURLSHOPT_USERDATA, &jar);
    curl.share_setopt(jar.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }
  if (!jar.loaded || jar.loadedPath != path) LoadJar(curl, jar, path);
  curl.easy_setopt(easy, CURLOPT_SHARE, jar.share);
  curl.easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // the engine on, the file already read
}

void SaveCookieJar(CURL* easy) {
  const CurlHold api = Curl();
  if (!api) return;
  const CurlApi& curl = *api;
  const std::string path = CookieFilePath();
  Jar& jar = TheJar();
  // The snapshot is taken inside the file lock, so a later write never holds older cookies than
  // an earlier one.
  std::lock_guard lock(jar.fileMutex);
  std::vector<CookieLine> cookies;
  {
    std::lock_guard cookiesLock(jar.locks[CURL_LOCK_DATA_COOKIE]);
    curl_slist* list = nullptr;
    if (curl.easy_getinfo(easy, CURLINFO_COOKIELIST, &list) != CURLE_OK) return;
    const std::time_t now = std::time(nullptr);
    for (const curl_slist* cookie = list; cookie; cookie = cookie->next)
      cookies.push_back(ParseCookieLine(cookie->data, now));
    curl.slist_free_all(list);
    // Bounded in memory too, also when no file is kept.
    if (!KeepWithinBounds(jar, cookies).empty()) RebuildJar(curl, easy, cookies);
  }
  if (path.empty()) return;
  std::string text =
      "# Netscape HTTP Cookie File\n"
      "# The cookies of Varnomel's feed requests, oldest first; rewritten after every request.\n\n";
  for (const CookieLine& cookie : cookies) {
    text += cookie.text;
    text += '\n';
  }
  WriteFileReplacing(path, text);
}

bool HoldCookieFile(std::chrono::steady_clock::time_point deadline) {
  // Never unlocked: the process is ending.
  return TheJar().fileMutex.try_lock_until(deadline);
}

}  // namespace varnomel::net
