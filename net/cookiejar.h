#pragma once
// The per-user cookie store of the HTTP client: one libcurl cookie file, shared by every request
// of the process.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

typedef void CURL;

namespace varnomel::net {

// The jar's bounds, as browsers keep theirs. Past them the oldest cookies are dropped: first those
// of a host beyond its number, then those of all hosts beyond the total. A cookie whose line in
// the file is longer than its bytes is never kept.
inline constexpr std::size_t kMaxCookiesPerHost = 50;
inline constexpr std::size_t kMaxCookies = 3000;
inline constexpr std::size_t kMaxCookieBytes = 4096;
// A file larger than a jar within the bounds can write is not read, and the next save
// replaces it.
inline constexpr std::uintmax_t kMaxCookieFileBytes = kMaxCookies * (kMaxCookieBytes + 1) + 4096;

// $XDG_DATA_HOME/varnomel/cookies.txt, else ~/.local/share/varnomel/cookies.txt (on Windows
// %LOCALAPPDATA%\varnomel\cookies.txt). Empty when no such folder can be named.
std::string DefaultCookieFilePath();

// Points the store at another file (tests, portable installs); an empty path keeps cookies in
// memory only. Cookies held in memory are dropped and the new file is read at the next request.
void SetCookieFilePath(std::string path);
std::string CookieFilePath();

// Gives a transfer the process-wide cookie jar: cookies are read from the file once and shared in
// memory between concurrent transfers under a lock.
void UseCookieJar(CURL* easy);
// After a transfer: brings the jar within its bounds and writes it whole to the file, oldest
// first, through a temporary file that replaces the old one, so that neither two writers nor a
// crash can leave a damaged file.
void SaveCookieJar(CURL* easy);

// For the exit: waits for a save in progress to end (until the deadline) and lets no other
// begin. True when no save is in progress any more.
bool HoldCookieFile(std::chrono::steady_clock::time_point deadline);

}  // namespace varnomel::net
