#pragma once
// The per-user cookie store of the HTTP client: one libcurl cookie file, shared by every request
// of the process.
#include <string>

typedef void CURL;

namespace varnomel::net {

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
// After a transfer: writes the whole jar to the file, through a temporary file that replaces the
// old one, so that neither two writers nor a crash can leave a damaged file.
void SaveCookieJar(CURL* easy);

}  // namespace varnomel::net
