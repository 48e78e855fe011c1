#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/cookiejar.h"
#include "net/httprequest.h"
#include "tests/net/loopbackserver.h"
#include "tests/net/nettestsupport.h"

namespace varnomel::net {
namespace {

using test::CapturedRequest;
using test::LoopbackConnection;
using test::LoopbackServer;
using test::Response;
using namespace std::chrono_literals;

// A file that cannot be opened yields an empty string, so a missing jar looks like one without
// cookies instead of raising an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The jar's lines for cookies (tab-separated: domain, subdomains, path, secure, expiry, name,
// value), without its comment lines.
std::vector<std::string> CookieLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

// Compares the two ends of a line: the domain must start it, and the name and value must finish
// it. For sid and abc the tail is 3 + 3 + 2 = 8 characters, a tab before each word. The leading
// tab keeps a longer name ending in sid from matching, and the size check keeps the subtraction
// from wrapping on a short line.
bool JarHas(const std::string& path, const std::string& domain, const std::string& name,
            const std::string& value) {
  for (const std::string& line : CookieLines(path)) {
    if (line.find(domain + "\t") != 0 && line.find("#HttpOnly_" + domain + "\t") != 0) continue;
    if (line.size() >= name.size() + value.size() + 2 &&
        line.compare(line.size() - name.size() - value.size() - 2, std::string::npos,
                     "\t" + name + "\t" + value) == 0)
      return true;
  }
  return false;
}

// Sets a cookie at /set/<name>=<value>; everything else echoes the Cookie line it was sent.
LoopbackServer::Handler CookieHandler() {
  return [](const CapturedRequest& r, LoopbackConnection& c) {
    // Cuts the target out of the request line: 4 skips "GET ", and the last space stands before
    // the HTTP version. This holds only for GET requests.
    const std::string path = r.requestLine.substr(4, r.requestLine.rfind(' ') - 4);
    if (path.rfind("/set/", 0) == 0) {
      std::string cookie = path.substr(5);
      // A request target cannot hold raw spaces, so the tests write them as %20. For example,
      // sid=abc;%20Path=/ becomes sid=abc; Path=/ before it goes into the header. Each replacement
      // removes one %20 and adds none, so the loop ends.
      for (std::size_t at; (at = cookie.find("%20")) != std::string::npos;)
        cookie.replace(at, 3, " ");
      c.send(Response(200, "OK", "set", "Set-Cookie: " + cookie + "\r\n"));
    } else
      c.send(Response(200, "OK", r.header("Cookie")));
  };
}

// The tests rely on the base for dir_ and cookieFile_, and expect the jar to point at cookieFile_
// when they begin.
class CookieTest : public test::CookieDirectory {};

TEST_F(CookieTest, ServerCookiesAreSentBackAndKeptInTheFile) {
  LoopbackServer server(CookieHandler());
  EXPECT_EQ(RunHttpRequest({.address = server.url("/set/sid=abc;%20Path=/")}), "set");
  // A separate call from the one that set the cookie, so the echo proves that the jar outlives a
  // single transfer.
  EXPECT_EQ(RunHttpRequest({.address = server.url("/next")}), "sid=abc");
  EXPECT_TRUE(JarHas(cookieFile_, "127.0.0.1", "sid", "abc")) << ReadFile(cookieFile_);
}

TEST_F(CookieTest, PathAttributeIsHonoured) {
  LoopbackServer server([](const CapturedRequest& r, LoopbackConnection& c) {
    // The spaces on both sides make the whole target match, not just a part of a longer path.
    if (r.requestLine.find(" /login ") != std::string::npos)
      c.send(Response(200, "OK", "", "Set-Cookie: sid=abc; Path=/app\r\n"));
    else
      c.send(Response(200, "OK", r.header("Cookie")));
  });
  RunHttpRequest({.address = server.url("/login")});
  EXPECT_EQ(RunHttpRequest({.address = server.url("/app/feed")}), "sid=abc");
  // The cookie was limited to /app, so /app/feed receives it while /other must see no Cookie line,
  // which the handler echoes as an empty body.
  EXPECT_EQ(RunHttpRequest({.address = server.url("/other")}), "");
}

TEST_F(CookieTest, CookiesSurviveARestartThroughTheFile) {
  LoopbackServer server(CookieHandler());
  // Max-Age gives the cookie an expiry time, so it is a persistent cookie and not one that lasts
  // only for the session.
  RunHttpRequest({.address = server.url("/set/keep=1;%20Max-Age=3600;%20Path=/")});
  // Pointing the jar elsewhere drops what is in memory; pointing it back reads the file again.
  SetCookieFilePath((dir_ / "other.txt").string());
  // The empty answer matters as much as the one below: it shows that the cookie really left
  // memory, so keep=1 can later come only from the file.
  EXPECT_EQ(RunHttpRequest({.address = server.url("/check")}), "");
  SetCookieFilePath(cookieFile_);
  EXPECT_EQ(RunHttpRequest({.address = server.url("/check")}), "keep=1");
}

TEST_F(CookieTest, CookiesAreStoredForTheHostThatSentThem) {
  LoopbackServer target([](const CapturedRequest& r, LoopbackConnection& c) {
    if (r.requestLine.find(" /landing ") != std::string::npos)
      c.send(Response(200, "OK", "landed", "Set-Cookie: b=2\r\n"));
    else
      c.send(Response(200, "OK", r.header("Cookie")));
  });
  const std::string landing = "http://localhost:" + std::to_string(target.port()) + "/landing";
  LoopbackServer origin([&](const CapturedRequest& r, LoopbackConnection& c) {
    if (r.requestLine.find(" /go ") != std::string::npos)
      c.send(Response(302, "Found", "", "Set-Cookie: a=1\r\nLocation: " + landing + "\r\n"));
    else
      c.send(Response(200, "OK", r.header("Cookie")));
  });
  // One call passes through both servers: /go sets a=1 and redirects, then /landing sets b=2 and
  // answers "landed". The checks that follow expect each host to get back its own cookie and not
  // the other's.
  EXPECT_EQ(RunHttpRequest({.address = origin.url("/go")}), "landed");
  EXPECT_EQ(RunHttpRequest({.address = origin.url("/check")}), "a=1");
  EXPECT_EQ(
      RunHttpRequest({.address = "http://localhost:" + std::to_string(target.port()) + "/check"}),
      "b=2");
  EXPECT_TRUE(JarHas(cookieFile_, "127.0.0.1", "a", "1"));
  EXPECT_TRUE(JarHas(cookieFile_, "localhost", "b", "2"));
  EXPECT_FALSE(JarHas(cookieFile_, "127.0.0.1", "b", "2"));
}

TEST_F(CookieTest, TwoFetchesAtOnceLoseNoCookie) {
  // Both requests are held until both have arrived, so the two transfers overlap.
  LoopbackServer* self = nullptr;
  LoopbackServer server([&](const CapturedRequest& r, LoopbackConnection& c) {
    // The wait is bounded at 2 seconds, below the 5 seconds the clients allow, so if one request
    // never arrives the other is still answered and the test fails on its checks instead of
    // hanging.
    self->waitForRequests(2, 2s);
    const std::string path = r.requestLine.substr(4, r.requestLine.rfind(' ') - 4);
    // The path without its slash becomes the cookie name, so /messages sets messages=v and
    // /adverts sets adverts=v. Different names let the file show which of the two transfers lost
    // its cookie.
    c.send(Response(200, "OK", "set", "Set-Cookie: " + path.substr(1) + "=v; Max-Age=3600\r\n"));
  });
  // The handler needs the server that is being constructed with it, hence the pointer. It must be
  // set before the threads start, since the first request dereferences it.
  self = &server;
  std::thread messages(
      [&] { RunHttpRequest({.address = server.url("/messages"), .timeoutSeconds = 5}); });
  std::thread adverts(
      [&] { RunHttpRequest({.address = server.url("/adverts"), .timeoutSeconds = 5}); });
  // Both threads must finish before the file is read; they also use the server, which has to
  // outlive them.
  messages.join();
  adverts.join();
  EXPECT_TRUE(JarHas(cookieFile_, "127.0.0.1", "messages", "v")) << ReadFile(cookieFile_);
  EXPECT_TRUE(JarHas(cookieFile_, "127.0.0.1", "adverts", "v")) << ReadFile(cookieFile_);
  // Written in place by replacement: no half-written or temporary file is left beside it.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "jar"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"cookies.txt"});
}

TEST_F(CookieTest, MemoryOnlyJarStillSendsCookiesBack) {
  // Without a path the jar works from memory alone: the cookie must still be sent back, and the
  // usual file must not appear.
  SetCookieFilePath({});
  LoopbackServer server(CookieHandler());
  RunHttpRequest({.address = server.url("/set/m=1;%20Path=/")});
  EXPECT_EQ(RunHttpRequest({.address = server.url("/check")}), "m=1");
  EXPECT_FALSE(std::filesystem::exists(cookieFile_));
}

// The jar is the run's, whether or not libcurl, whose shared handle holds it, is loaded in
// between.
TEST_F(CookieTest, TheJarOutlivesAnUnloadOfTheLibrary) {
  LoopbackServer server(CookieHandler());
  for (const std::string& path : {std::string(), cookieFile_}) {
    SetCookieFilePath(path);
    RunHttpRequest({.address = server.url("/set/k=" + std::to_string(path.size()) + ";%20Path=/")});
    ASSERT_TRUE(test::WaitUntilCurlUnloaded());
    if (!path.empty()) std::filesystem::remove(path);  // from memory, not from the file
    EXPECT_EQ(RunHttpRequest({.address = server.url("/check")}),
              "k=" + std::to_string(path.size()));
  }
}

// --- The jar's bounds ------------------------------------------------------------------------

// /flood/<prefix>/<count>/<bytes> answers with <count> cookies <prefix>_<k> whose values are
// <bytes> long (at most 50 a response, as libcurl takes no more); anything else echoes the
// Cookie line it was sent.
LoopbackServer::Handler FloodHandler() {
  return [](const CapturedRequest& r, LoopbackConnection& c) {
    const std::size_t at = r.requestLine.find("/flood/");
    if (at == std::string::npos) {
      c.send(Response(200, "OK", r.header("Cookie")));
      return;
    }
    // The 7 is the length of "/flood/". From "GET /flood/r0/50/3900 HTTP/1.1" this leaves
    // r0/50/3900, which the slashes split into prefix, count and size. The last two must be
    // numbers, as std::stoi and std::stoul throw otherwise.
    std::istringstream parts(r.requestLine.substr(at + 7, r.requestLine.rfind(' ') - at - 7));
    std::string prefix, count, bytes;
    std::getline(parts, prefix, '/');
    std::getline(parts, count, '/');
    std::getline(parts, bytes, '/');
    std::string lines;
    for (int k = 0; k < std::stoi(count); ++k)
      lines += "Set-Cookie: " + prefix + "_" + std::to_string(k) + "=" +
               std::string(std::stoul(bytes), 'v') + "; Max-Age=3600; Path=/\r\n";
    c.send(Response(200, "OK", "flood", lines));
  };
}

// Builds the path that FloodHandler takes apart, so the two must change together. Flood("s", 50,
// 8) gives /flood/s/50/8.
std::string Flood(const std::string& prefix, int count, int bytes) {
  return "/flood/" + prefix + "/" + std::to_string(count) + "/" + std::to_string(bytes);
}

// The cookie names in the jar file for one domain, in the file's order.
std::vector<std::string> NamesFor(const std::string& path, const std::string& domain) {
  std::vector<std::string> names;
  for (const std::string& line : CookieLines(path)) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    // Six fields are enough because std::getline yields no last field when a line ends in a tab,
    // as it does for an empty value. The domain must match exactly.
    if (fields.size() >= 6 && fields[0] == domain) names.push_back(fields[5]);
  }
  return names;
}

// The upper end is excluded: Numbered("f", 1, 50) gives the 49 names f_1 to f_49.
std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
  std::vector<std::string> names;
  for (int k = from; k < to; ++k) names.push_back(prefix + "_" + std::to_string(k));
  return names;
}

TEST_F(CookieTest, AFloodFromOneHostKeepsItsNewestFifty) {
  // As a hostile feed did: 50 cookies with every response, as large as a head may hold (a head
  // above 64 KB is refused whole).
  LoopbackServer server(FloodHandler());
  for (int round = 0; round < 4; ++round)
    ASSERT_EQ(RunHttpRequest({.address = server.url(Flood("r" + std::to_string(round), 50, 1200)),
                              .timeoutSeconds = 10}),
              "flood");
  EXPECT_EQ(NamesFor(cookieFile_, "127.0.0.1"), Numbered("r3", 0, 50));
  // The jar in memory is bounded as the file is: a round of small cookies pushes out all of
  // the big ones, and only the small ones are sent back.
  RunHttpRequest({.address = server.url(Flood("s", 50, 8)), .timeoutSeconds = 10});
  const std::string sent = RunHttpRequest({.address = server.url("/check"), .timeoutSeconds = 10});
  EXPECT_EQ(sent.find("r3_"), std::string::npos) << sent;
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '='), 50) << sent;
}

TEST_F(CookieTest, ACookieLongerThanTheBoundIsNotKept) {
  // Each line of the file: domain, flags, path, expiry and name take 41 bytes beside the value.
  LoopbackServer server([](const CapturedRequest& r, LoopbackConnection& c) {
    // Both cookies come in one response, with lines of roughly 4100 and 4040 bytes in the file.
    // The bound must lie between them, and refusing the first must not cost the second.
    if (r.requestLine.find(" /set ") != std::string::npos)
      c.send(Response(200, "OK", "set",
                      "Set-Cookie: big=" + std::string(4060, 'b') + "; Max-Age=3600\r\n" +
                          "Set-Cookie: fits=" + std::string(4000, 'f') + "; Max-Age=3600\r\n"));
    else
      c.send(Response(200, "OK", r.header("Cookie")));
  });
  RunHttpRequest({.address = server.url("/set")});
  // Checks the jar in memory, and the next line checks the file: the long cookie has to be absent
  // from both.
  EXPECT_EQ(RunHttpRequest({.address = server.url("/check")}), "fits=" + std::string(4000, 'f'));
  EXPECT_EQ(NamesFor(cookieFile_, "127.0.0.1"), std::vector<std::string>{"fits"});
}

TEST_F(CookieTest, TheTotalBoundDropsTheOldestOfAllHosts) {
  // Through a proxy every request can name another host: 61 hosts of 50 cookies each.
  LoopbackServer proxy(FloodHandler());
  const std::string proxyText = "127.0.0.1:" + std::to_string(proxy.port());
  // One host more than the total bound can hold. With 60 full hosts allowed, h0 to h60 set 61 * 50
  // = 3050 cookies, 50 over the bound of 3000, so exactly those of h0 have to go. The name h60
  // below is written out and must follow if the constants change.
  const int hosts = static_cast<int>(kMaxCookies / kMaxCookiesPerHost) + 1;
  for (int h = 0; h < hosts; ++h) {
    // Names under .invalid never resolve, so the requests can succeed only because the proxy
    // answers for them.
    ASSERT_EQ(
        RunHttpRequest({.address = "http://h" + std::to_string(h) + ".invalid" + Flood("c", 50, 20),
                        .proxy = proxyText,
                        .timeoutSeconds = 10}),
        "flood");
  }
  EXPECT_EQ(CookieLines(cookieFile_).size(), kMaxCookies);
  EXPECT_TRUE(NamesFor(cookieFile_, "h0.invalid").empty());
  EXPECT_EQ(NamesFor(cookieFile_, "h1.invalid"), Numbered("c", 0, 50));
  EXPECT_EQ(NamesFor(cookieFile_, "h60.invalid"), Numbered("c", 0, 50));
  // The dropped host gets nothing back either, so the cookies are gone from memory as well as from
  // the file.
  EXPECT_EQ(RunHttpRequest({.address = "http://h0.invalid/check", .proxy = proxyText}), "");
}

TEST_F(CookieTest, TheFileKeepsTheOrderOfAgeAcrossARestart) {
  // Written oldest first, as the jar writes it: a new cookie of the full host pushes out f_0.
  std::filesystem::create_directories(dir_ / "jar");
  {
    std::ofstream out(cookieFile_, std::ios::binary);
    out << "# Netscape HTTP Cookie File\n";
    // An expiry of 0 marks a session cookie in this format, and all 50 lines have it. Only their
    // position in the file can therefore tell which is the oldest.
    for (int k = 0; k < 50; ++k) out << "127.0.0.1\tFALSE\t/\tFALSE\t0\tf_" << k << "\tv\n";
  }
  LoopbackServer server(FloodHandler());
  // The first request of this test, so it loads the file prepared above. Adding n_0 makes 51
  // cookies for the host, one too many, and f_0 is dropped: f_1 to f_49 and then n_0 remain.
  RunHttpRequest({.address = server.url(Flood("n", 1, 1))});
  std::vector<std::string> expected = Numbered("f", 1, 50);
  expected.push_back("n_0");
  EXPECT_EQ(NamesFor(cookieFile_, "127.0.0.1"), expected);
}

TEST_F(CookieTest, AFileOverTheBoundIsNotLoadedAndIsReplaced) {
  // A valid cookie for the server's own host stands first in both files. If even the start of an
  // oversized file were loaded, /check would echo old=1.
  const std::string kept = "127.0.0.1\tFALSE\t/\tFALSE\t0\told\t1\n";
  std::string tooManyBytes =
      kept + "# " + std::string(static_cast<std::size_t>(kMaxCookieFileBytes), '#') + "\n";
  std::string tooManyCookies = kept;  // within the bytes
  // With the cookie already there this makes kMaxCookies + 1. Each added one has its own host, so
  // the bound per host plays no part and only the total is exceeded.
  for (std::size_t k = 0; k < kMaxCookies; ++k)
    tooManyCookies += "h" + std::to_string(k) + ".invalid\tFALSE\t/\tFALSE\t0\tc\t1\n";
  LoopbackServer server(FloodHandler());
  for (const std::string* file : std::vector<const std::string*>{&tooManyBytes, &tooManyCookies}) {
    SetCookieFilePath({});  // drops what is in memory; the file is read at the next request
    std::filesystem::create_directories(dir_ / "jar");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the jar is pointed at it.
    std::ofstream(cookieFile_, std::ios::binary) << *file;
    SetCookieFilePath(cookieFile_);
    EXPECT_EQ(RunHttpRequest({.address = server.url("/check")}), "");
    // After the request the oversized file must have been replaced by a small one without cookies,
    // not left in place to be refused again.
    EXPECT_EQ(CookieLines(cookieFile_).size(), 0u);
    EXPECT_LT(std::filesystem::file_size(cookieFile_), 1024u);
  }
}

TEST(CookieFile, DefaultLivesInTheUsersDataFolder) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv. Later on
  // the pointer is only compared with null.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";

  ::setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(DefaultCookieFilePath(), "/data/home/varnomel/cookies.txt");
  ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  ::setenv("HOME", "/home/someone", 1);
  // A relative XDG_DATA_HOME is treated like an unset one, so both cases fall back to .local/share
  // under HOME.
  EXPECT_EQ(DefaultCookieFilePath(), "/home/someone/.local/share/varnomel/cookies.txt");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultCookieFilePath(), "/home/someone/.local/share/varnomel/cookies.txt");

  // Restores the environment for the tests that follow in this process, keeping a variable that
  // was unset apart from one that was empty. The checks above use EXPECT, not ASSERT, so a failure
  // still reaches this point.
  if (oldXdg)
    ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  if (oldHome)
    ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
}

}  // namespace
}  // namespace varnomel::net
