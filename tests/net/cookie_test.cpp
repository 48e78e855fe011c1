#include <gtest/gtest.h>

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
    const std::string path = r.requestLine.substr(4, r.requestLine.rfind(' ') - 4);
    if (path.rfind("/set/", 0) == 0) {
      std::string cookie = path.substr(5);
      for (std::size_t at; (at = cookie.find("%20")) != std::string::npos;)
        cookie.replace(at, 3, " ");
      c.send(Response(200, "OK", "set", "Set-Cookie: " + cookie + "\r\n"));
    } else
      c.send(Response(200, "OK", r.header("Cookie")));
  };
}

class CookieTest : public test::CookieDirectory {};

TEST_F(CookieTest, ServerCookiesAreSentBackAndKeptInTheFile) {
  LoopbackServer server(CookieHandler());
  EXPECT_EQ(RunHttpRequest({.address = server.url("/set/sid=abc;%20Path=/")}), "set");
  EXPECT_EQ(RunHttpRequest({.address = server.url("/next")}), "sid=abc");
  EXPECT_TRUE(JarHas(cookieFile_, "127.0.0.1", "sid", "abc")) << ReadFile(cookieFile_);
}

TEST_F(CookieTest, PathAttributeIsHonoured) {
  LoopbackServer server([](const CapturedRequest& r, LoopbackConnection& c) {
    if (r.requestLine.find(" /login ") != std::string::npos)
      c.send(Response(200, "OK", "", "Set-Cookie: sid=abc; Path=/app\r\n"));
    else
      c.send(Response(200, "OK", r.header("Cookie")));
  });
  RunHttpRequest({.address = server.url("/login")});
  EXPECT_EQ(RunHttpRequest({.address = server.url("/app/feed")}), "sid=abc");
  EXPECT_EQ(RunHttpRequest({.address = server.url("/other")}), "");
}

TEST_F(CookieTest, CookiesSurviveARestartThroughTheFile) {
  LoopbackServer server(CookieHandler());
  RunHttpRequest({.address = server.url("/set/keep=1;%20Max-Age=3600;%20Path=/")});
  // Pointing the jar elsewhere drops what is in memory; pointing it back reads the file again.
  SetCookieFilePath((dir_ / "other.txt").string());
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
    self->waitForRequests(2, 2s);
    const std::string path = r.requestLine.substr(4, r.requestLine.rfind(' ') - 4);
    c.send(Response(200, "OK", "set", "Set-Cookie: " + path.substr(1) + "=v; Max-Age=3600\r\n"));
  });
  self = &server;
  std::thread messages(
      [&] { RunHttpRequest({.address = server.url("/messages"), .timeoutSeconds = 5}); });
  std::thread adverts(
      [&] { RunHttpRequest({.address = server.url("/adverts"), .timeoutSeconds = 5}); });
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
  SetCookieFilePath({});
  LoopbackServer server(CookieHandler());
  RunHttpRequest({.address = server.url("/set/m=1;%20Path=/")});
  EXPECT_EQ(RunHttpRequest({.address = server.url("/check")}), "m=1");
  EXPECT_FALSE(std::filesystem::exists(cookieFile_));
}

TEST(CookieFile, DefaultLivesInTheUsersDataFolder) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";

  ::setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(DefaultCookieFilePath(), "/data/home/varnomel/cookies.txt");
  ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(DefaultCookieFilePath(), "/home/someone/.local/share/varnomel/cookies.txt");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultCookieFilePath(), "/home/someone/.local/share/varnomel/cookies.txt");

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
