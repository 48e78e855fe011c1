#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

constexpr char kAgentLine[] = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr char kAcceptLine[] =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*";
constexpr char kLanguageLine[] = "Accept-Language: zh-cn";
constexpr char kFormTypeLine[] = "Content-Type: application/x-www-form-urlencoded";

LoopbackServer::Handler Answer(std::string response) {
  return [response](const CapturedRequest&, LoopbackConnection& c) { c.send(response); };
}

std::string HostLine(const LoopbackServer& server) {
  return "Host: 127.0.0.1:" + std::to_string(server.port());
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class HttpRequestTest : public test::CookieDirectory {};

// --- What goes out -------------------------------------------------------------------------

TEST_F(HttpRequestTest, GetSendsTheRequestLineAndDefaultLinesInOrder) {
  LoopbackServer server(Answer(Response(200, "OK", "hello")));
  const std::string address = server.url("/feed/a?x=1");
  EXPECT_EQ(RunHttpRequest({.address = address}), "hello");
  ASSERT_EQ(server.requests().size(), 1u);
  const CapturedRequest r = server.requests()[0];
  EXPECT_EQ(r.requestLine, "GET /feed/a?x=1 HTTP/1.1");
  const std::vector<std::string> expected = {HostLine(server), kAgentLine, kAcceptLine,
                                             "Referer: " + address, kLanguageLine};
  EXPECT_EQ(r.headerLines, expected);
  EXPECT_EQ(r.body, "");
}

TEST_F(HttpRequestTest, CallerLinesComeBeforeTheDefaults) {
  LoopbackServer server(Answer(Response(200, "OK", "ok")));
  const std::string address = server.url("/");
  RunHttpRequest(
      {.address = address, .method = "GET", .headerText = "X-One: 1\r\nX-Two: two words\r\n"});
  const CapturedRequest r = server.requests().at(0);
  const std::vector<std::string> expected = {HostLine(server),   kAgentLine,  "X-One: 1",
                                             "X-Two: two words", kAcceptLine, "Referer: " + address,
                                             kLanguageLine};
  EXPECT_EQ(r.headerLines, expected);
}

struct OwnLineCase {
  const char* name;
  const char* headerText;
  std::vector<std::string> tail;  // the header lines after Host and User-Agent; @ = the address
};

class CallerHeaderText : public HttpRequestTest,
                         public ::testing::WithParamInterface<OwnLineCase> {};

TEST_P(CallerHeaderText, SuppressesOnlyTheDefaultsItAlreadyNames) {
  LoopbackServer server(Answer(Response(200, "OK", "ok")));
  const std::string address = server.url("/x");
  RunHttpRequest({.address = address, .headerText = GetParam().headerText});
  std::vector<std::string> expected = {HostLine(server), kAgentLine};
  for (std::string line : GetParam().tail) {
    if (line == "@") line = "Referer: " + address;
    expected.push_back(line);
  }
  EXPECT_EQ(server.requests().at(0).headerLines, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CallerHeaderText,
    ::testing::Values(OwnLineCase{"AcceptInLowerCase",
                                  "accept: text/plain\r\n",
                                  {"accept: text/plain", "@", kLanguageLine}},
                      OwnLineCase{"AcceptInUpperCase",
                                  "ACCEPT: text/plain\r\n",
                                  {"ACCEPT: text/plain", "@", kLanguageLine}},
                      OwnLineCase{
                          "OwnRefererAndLanguage",
                          "Referer: http://elsewhere/\r\nAccept-Language: en\r\n",
                          {"Referer: http://elsewhere/", "Accept-Language: en", kAcceptLine}},
                      OwnLineCase{"LastLineWithoutLineBreakRunsIntoTheDefault",
                                  "X-Tail: 1",
                                  {std::string("X-Tail: 1") + kAcceptLine, "@", kLanguageLine}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpRequestTest, PostWithFormDataAddsTypeAndLengthLast) {
  LoopbackServer server(Answer(Response(200, "OK", "posted")));
  const std::string address = server.url("/form");
  EXPECT_EQ(RunHttpRequest({.address = address, .method = "POST", .formData = "a=1&b=2"}),
            "posted");
  const CapturedRequest r = server.requests().at(0);
  EXPECT_EQ(r.requestLine, "POST /form HTTP/1.1");
  const std::vector<std::string> expected = {HostLine(server),      kAgentLine,    kAcceptLine,
                                             "Referer: " + address, kLanguageLine, kFormTypeLine,
                                             "Content-Length: 7"};
  EXPECT_EQ(r.headerLines, expected);
  EXPECT_EQ(r.body, "a=1&b=2");
  EXPECT_FALSE(r.hasHeader("Expect"));
}

TEST_F(HttpRequestTest, PostInLowerCaseIsSentAsWritten) {
  LoopbackServer server(Answer(Response(200, "OK", "ok")));
  EXPECT_EQ(RunHttpRequest({.address = server.url("/form"), .method = "post", .formData = "q=%E4"}),
            "ok");
  const CapturedRequest r = server.requests().at(0);
  EXPECT_EQ(r.requestLine, "post /form HTTP/1.1");
  EXPECT_EQ(r.header("Content-Length"), "5");
  EXPECT_EQ(r.body, "q=%E4");
}

TEST_F(HttpRequestTest, GetInMixedCaseIsSentAsWritten) {
  LoopbackServer server(Answer(Response(200, "OK", "ok")));
  EXPECT_EQ(RunHttpRequest({.address = server.url("/"), .method = "Get"}), "ok");
  EXPECT_EQ(server.requests().at(0).requestLine, "Get / HTTP/1.1");
}

TEST_F(HttpRequestTest, PostWithoutFormDataHasNeitherTypeNorLength) {
  LoopbackServer server(Answer(Response(200, "OK", "ok")));
  const std::string address = server.url("/form");
  EXPECT_EQ(RunHttpRequest({.address = address, .method = "POST"}), "ok");
  const CapturedRequest r = server.requests().at(0);
  const std::vector<std::string> expected = {HostLine(server), kAgentLine, kAcceptLine,
                                             "Referer: " + address, kLanguageLine};
  EXPECT_EQ(r.headerLines, expected);
}

TEST_F(HttpRequestTest, PostKeepsTheCallersContentType) {
  LoopbackServer server(Answer(Response(200, "OK", "ok")));
  const std::string address = server.url("/form");
  RunHttpRequest({.address = address,
                  .method = "POST",
                  .headerText = "content-type: text/plain\r\n",
                  .formData = "abc"});
  const CapturedRequest r = server.requests().at(0);
  const std::vector<std::string> expected = {
      HostLine(server),      kAgentLine,    "content-type: text/plain", kAcceptLine,
      "Referer: " + address, kLanguageLine, "Content-Length: 3"};
  EXPECT_EQ(r.headerLines, expected);
}

TEST_F(HttpRequestTest, OtherMethodsSendNothing) {
  LoopbackServer server(Answer(Response(200, "OK", "should not be read")));
  std::string headers = "unchanged";
  EXPECT_EQ(RunHttpRequest(
                {.address = server.url("/"), .method = "PUT", .formData = "x", .timeoutSeconds = 2},
                &headers),
            "");
  EXPECT_EQ(headers, "");
  EXPECT_EQ(RunHttpRequest({.address = server.url("/"), .method = "DELETE"}), "");
  EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(HttpRequestTest, ProxyGetsTheWholeAddress) {
  LoopbackServer proxy(Answer(Response(200, "OK", "via proxy")));
  const std::string proxyText = "127.0.0.1:" + std::to_string(proxy.port());
  EXPECT_EQ(RunHttpRequest({.address = "http://feeds.varnomel.invalid/m?x=1", .proxy = proxyText}),
            "via proxy");
  const CapturedRequest r = proxy.requests().at(0);
  EXPECT_EQ(r.requestLine, "GET http://feeds.varnomel.invalid/m?x=1 HTTP/1.1");
  EXPECT_EQ(r.header("Host"), "feeds.varnomel.invalid");
  EXPECT_EQ(r.header("Referer"), "http://feeds.varnomel.invalid/m?x=1");
}

// Directly, such a name can only fail; through a proxy (above) it is the proxy's to answer.
TEST_F(HttpRequestTest, ANameThatNeverResolvesIsNotRequestedDirectly) {
  const auto handed = std::make_shared<std::atomic<bool>>(false);
  EXPECT_FALSE(StartHttpRequest({.address = "http://feeds.varnomel.invalid/messages"},
                                [handed](std::optional<HttpReply>) { *handed = true; }));
  std::string headers = "unchanged";
  EXPECT_EQ(RunHttpRequest({.address = "https://Rates.Example.INVALID./r.xml"}, &headers), "");
  EXPECT_EQ(headers, "");  // no reply at all, where a refused connection gives spaces
  EXPECT_FALSE(*handed);
}

TEST_F(HttpRequestTest, BlankProxyAndEnvironmentProxiesMeanDirect) {
  LoopbackServer server(Answer(Response(200, "OK", "direct")));
  const std::string dead = "http://127.0.0.1:" + std::to_string(test::ClosedPort());
  ::setenv("http_proxy", dead.c_str(), 1);
  ::setenv("HTTP_PROXY", dead.c_str(), 1);
  const std::string body = RunHttpRequest({.address = server.url("/"), .proxy = " \t "});
  ::unsetenv("http_proxy");
  ::unsetenv("HTTP_PROXY");
  EXPECT_EQ(body, "direct");
}

TEST_F(HttpRequestTest, CredentialsAnswerTheServersChallenge) {
  // "user:pa ss" in base64.
  LoopbackServer server([](const CapturedRequest& r, LoopbackConnection& c) {
    if (r.header("Authorization") == "Basic dXNlcjpwYSBzcw==")
      c.send(Response(200, "OK", "secret"));
    else
      c.send(Response(401, "Unauthorized", "who?", "WWW-Authenticate: Basic realm=\"feeds\"\r\n"));
  });
  EXPECT_EQ(
      RunHttpRequest({.address = server.url("/private"), .userName = "user", .password = "pa ss"}),
      "secret");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[0].hasHeader("Authorization"));  // nothing sent before being asked
}

TEST_F(HttpRequestTest, BlankCredentialsAreNotUsed) {
  LoopbackServer server(
      Answer(Response(401, "Unauthorized", "denied", "WWW-Authenticate: Basic realm=\"x\"\r\n")));
  EXPECT_EQ(RunHttpRequest({.address = server.url("/"), .userName = "  ", .password = " "}),
            "denied");
  EXPECT_EQ(server.requests().size(), 1u);
}

// --- What comes back -----------------------------------------------------------------------

TEST_F(HttpRequestTest, RawHeadersAreTheResponseHeadInCrLfLines) {
  LoopbackServer server([](const CapturedRequest&, LoopbackConnection& c) {
    // Bare LF line ends come back as CR LF.
    c.send("HTTP/1.1 200 OK\nX-Feed: 1\r\nContent-Length: 2\nConnection: close\r\n\r\nok");
  });
  std::string headers;
  EXPECT_EQ(RunHttpRequest({.address = server.url("/"), .timeoutSeconds = 2}, &headers), "ok");
  EXPECT_EQ(headers,
            "HTTP/1.1 200 OK\r\nX-Feed: 1\r\nContent-Length: 2\r\nConnection: close\r\n\r\n");
}

TEST_F(HttpRequestTest, RedirectsAreFollowedToTheFinalResponse) {
  LoopbackServer server([](const CapturedRequest& r, LoopbackConnection& c) {
    if (r.requestLine.find(" /start ") != std::string::npos)
      c.send(Response(302, "Found", "moved", "Location: /middle\r\n"));
    else if (r.requestLine.find(" /middle ") != std::string::npos)
      c.send(Response(301, "Moved Permanently", "moved", "Location: /final?y=2\r\n"));
    else
      c.send(Response(200, "OK", "final body", "X-Final: yes\r\n"));
  });
  std::string headers;
  EXPECT_EQ(RunHttpRequest({.address = server.url("/start"), .timeoutSeconds = 2}, &headers),
            "final body");
  EXPECT_EQ(headers.rfind("HTTP/1.1 200 OK\r\nX-Final: yes\r\n", 0), 0u) << headers;
  EXPECT_EQ(headers.find("Location"), std::string::npos);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].requestLine, "GET /final?y=2 HTTP/1.1");
}

// An https address is spoken to in TLS only: a server that answers plain HTTP gets a TLS
// handshake it cannot read, and the call gives nothing rather than falling back to plain text.
TEST_F(HttpRequestTest, AnHttpsAddressIsNeverFetchedInPlainText) {
  LoopbackServer server(Answer(Response(200, "OK", "plain text")));
  const std::string address = "https://127.0.0.1:" + std::to_string(server.port()) + "/rates";
  EXPECT_EQ(RunHttpRequest({.address = address, .timeoutSeconds = 2}), "");
  EXPECT_GE(server.connectionCount(), 1);
  EXPECT_TRUE(server.requests().empty());  // no HTTP request line ever arrived
  EXPECT_EQ(RunHttpRequest({.address = server.url("/rates"), .timeoutSeconds = 5}), "plain text");
}

// /hop/N redirects to /hop/N+1 until N reaches the chain's length, which answers.
LoopbackServer::Handler RedirectChain(int length) {
  return [length](const CapturedRequest& r, LoopbackConnection& c) {
    const std::string path = r.requestLine.substr(4, r.requestLine.rfind(' ') - 4);
    const int hop = std::atoi(path.c_str() + 5);
    if (hop < length)
      c.send(Response(302, "Found", "moved", "Location: /hop/" + std::to_string(hop + 1) + "\r\n"));
    else
      c.send(Response(200, "OK", "arrived at " + std::to_string(hop)));
  };
}

TEST_F(HttpRequestTest, AtMostFiveRedirectsAreFollowed) {
  LoopbackServer five(RedirectChain(5));
  EXPECT_EQ(RunHttpRequest({.address = five.url("/hop/0"), .timeoutSeconds = 5}), "arrived at 5");
  EXPECT_EQ(five.requests().size(), 6u);

  LoopbackServer six(RedirectChain(6));
  std::string headers;
  EXPECT_EQ(RunHttpRequest({.address = six.url("/hop/0"), .timeoutSeconds = 5}, &headers), "");
  // The sixth redirect is not followed: its answer is the last one read.
  EXPECT_EQ(six.requests().size(), 6u);
  EXPECT_EQ(six.requests().back().requestLine, "GET /hop/5 HTTP/1.1");
  EXPECT_EQ(headers.rfind("HTTP/1.1 302 Found\r\n", 0), 0u) << headers;
}

TEST_F(HttpRequestTest, EndlessRedirectsEnd) {
  LoopbackServer server(Answer(Response(302, "Found", "loop", "Location: /again\r\n")));
  const std::string body = RunHttpRequest({.address = server.url("/"), .timeoutSeconds = 5});
  EXPECT_EQ(body, "");
  EXPECT_EQ(server.requests().size(), 6u);
}

// A feed on this machine may send its client on to another service of this machine (the
// addresses differ, the name too): both are local, so the feed is trusted as far as its own.
TEST_F(HttpRequestTest, ALocalFeedMayRedirectToAnotherLocalAddress) {
  LoopbackServer target(Answer(Response(200, "OK", "on ::1 or 127.0.0.1 by name")));
  LoopbackServer origin(Answer(Response(
      302, "Found", "", "Location: http://localhost:" + std::to_string(target.port()) + "/\r\n")));
  EXPECT_EQ(RunHttpRequest({.address = origin.url("/"), .timeoutSeconds = 5}),
            "on ::1 or 127.0.0.1 by name");
}

// An address of the outside world for a feed: a documentation address that the net_outside_feed
// test gives the loopback device of a network namespace of its own. Elsewhere nothing can listen
// on it, and the cases that need it are skipped.
constexpr char kOutsideAddress[] = "198.51.100.1";

std::unique_ptr<LoopbackServer> OutsideServer(LoopbackServer::Handler handler) {
  try {
    return std::make_unique<LoopbackServer>(std::move(handler), kOutsideAddress);
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

TEST_F(HttpRequestTest, AFeedOutsideIsNeverRedirectedToALocalService) {
  LoopbackServer local(Answer(Response(200, "OK", "a local service")));
  auto elsewhere = OutsideServer(Answer(Response(200, "OK", "another outside server")));
  if (!elsewhere) GTEST_SKIP() << "needs " << kOutsideAddress << " (the net_outside_feed test)";
  const std::string port = std::to_string(local.port());
  const std::string outside = elsewhere->url("/");
  auto feed = OutsideServer([&](const CapturedRequest& r, LoopbackConnection& c) {
    const auto to = [&](const std::string& where) {
      c.send(Response(302, "Found", "", "Location: " + where + "\r\n"));
    };
    if (r.requestLine.find("/by-address") != std::string::npos)
      to("http://127.0.0.1:" + port + "/");
    if (r.requestLine.find("/by-name") != std::string::npos) to("http://localhost:" + port + "/");
    if (r.requestLine.find("/outside") != std::string::npos) to(outside);
  });
  std::string headers;
  // Refused on the address connected to, whether the redirect names it or a name leads there.
  EXPECT_EQ(RunHttpRequest({.address = feed->url("/by-address"), .timeoutSeconds = 5}, &headers),
            "");
  EXPECT_EQ(headers.rfind("HTTP/1.1 302 Found\r\n", 0), 0u) << headers;
  EXPECT_EQ(RunHttpRequest({.address = feed->url("/by-name"), .timeoutSeconds = 5}), "");
  EXPECT_EQ(local.connectionCount(), 0);
  // Elsewhere outside is followed as ever.
  EXPECT_EQ(RunHttpRequest({.address = feed->url("/outside"), .timeoutSeconds = 5}),
            "another outside server");
}

// A head of `total` bytes: the status line, filler lines of about `lineSize` bytes, the end.
std::string HeadOf(std::size_t total, std::size_t lineSize) {
  const std::string status = "HTTP/1.1 200 OK\r\n";
  const std::string close = "Connection: close\r\nContent-Length: 4\r\n\r\n";
  std::string head = status;
  for (int n = 0; head.size() + close.size() < total; ++n) {
    const std::string name = "X-Pad-" + std::to_string(n) + ": ";
    const std::size_t room = total - head.size() - close.size();
    // No line shorter than its name: the last one takes what is left.
    const std::size_t line = room < lineSize + name.size() + 2 + 16 ? room : lineSize;
    head += name + std::string(line - name.size() - 2, 'p') + "\r\n";
  }
  return head + close;
}

struct HeadCase {
  const char* name;
  std::size_t total;     // bytes of the whole head
  std::size_t lineSize;  // of each header line
  bool kept;
};

void PrintTo(const HeadCase& c, std::ostream* out) { *out << c.name; }

class LongHead : public HttpRequestTest, public ::testing::WithParamInterface<HeadCase> {};

// Heads of any length up to the bound are read whole, however their lines are cut; a longer one
// stops the transfer and the reply says so, rather than passing for a reply without a status.
TEST_P(LongHead, IsKeptWholeUpToTheBoundAndSaidTooLargeBeyond) {
  const HeadCase& c = GetParam();
  const std::string head = HeadOf(c.total, c.lineSize);
  ASSERT_EQ(head.size(), c.total);
  LoopbackServer server(Answer(head + "body"));
  const std::optional<HttpReply> reply =
      FetchHttpReply({.address = server.url("/"), .timeoutSeconds = 5});
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->headTooLarge, !c.kept);
  if (c.kept) {
    EXPECT_EQ(reply->rawHeaders, head);
    EXPECT_EQ(reply->body, "body");
  } else {
    EXPECT_EQ(reply->rawHeaders, std::string(1024, ' '));
    EXPECT_EQ(reply->body, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LongHead,
    ::testing::Values(HeadCase{"OnePolicyLineOf1200Bytes", 1300, 1200, true},
                      HeadCase{"FourKilobytesOfLines", 4096, 200, true},
                      HeadCase{"OneLineOf60Kilobytes", 61000, 60000, true},
                      HeadCase{"ExactlyTheBound", kHeadLimit, 1000, true},
                      HeadCase{"OneByteOverTheBound", kHeadLimit + 1, 1000, false},
                      HeadCase{"SeventyKilobytesOfLines", 70 * 1024, 500, false},
                      HeadCase{"OneLineOf70Kilobytes", 70 * 1024, 70000, false}),
    [](const ::testing::TestParamInfo<HeadCase>& info) { return std::string(info.param.name); });

TEST_F(HttpRequestTest, EndlessHeadersAreCutOff) {
  LoopbackServer server([](const CapturedRequest&, LoopbackConnection& c) {
    c.send("HTTP/1.1 200 OK\r\n");
    const std::string lines = [] {
      std::string block;
      for (int i = 0; i < 1000; ++i) block += "X-Filler: " + std::string(90, 'f') + "\r\n";
      return block;
    }();
    for (int i = 0; i < 200; ++i) c.send(lines);  // 20 MB of header lines
    c.send("Content-Length: 2\r\n\r\nok");
  });
  const std::optional<HttpReply> reply =
      FetchHttpReply({.address = server.url("/"), .timeoutSeconds = 5});
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->headTooLarge);
  EXPECT_EQ(reply->body, "");
  EXPECT_EQ(reply->rawHeaders, std::string(1024, ' '));
}

// Every head of a call counts alone: redirects each with a long head still reach the answer.
TEST_F(HttpRequestTest, EachRedirectsHeadIsBoundedByItself) {
  LoopbackServer server([](const CapturedRequest& r, LoopbackConnection& c) {
    const std::string filler = "X-Policy: " + std::string(40000, 'c') + "\r\n";
    if (r.requestLine.find("/hop/3") != std::string::npos) {
      c.send("HTTP/1.1 200 OK\r\n" + filler + "Content-Length: 2\r\nConnection: close\r\n\r\nok");
      return;
    }
    const char next = r.requestLine[r.requestLine.find("/hop/") + 5] + 1;
    c.send("HTTP/1.1 302 Found\r\n" + filler + "Location: /hop/" + next +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  });
  const std::optional<HttpReply> reply =
      FetchHttpReply({.address = server.url("/hop/0"), .timeoutSeconds = 5});
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->headTooLarge);
  EXPECT_EQ(reply->body, "ok");
  EXPECT_EQ(reply->rawHeaders.rfind("HTTP/1.1 200 OK\r\nX-Policy: ", 0), 0u);
}

struct StatusCase {
  int status;
  const char* reason;
  const char* body;
};

class ErrorStatus : public HttpRequestTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ErrorStatus, BodyIsReturnedLikeAnyBody) {
  const StatusCase& c = GetParam();
  LoopbackServer server(Answer(Response(c.status, c.reason, c.body)));
  std::string headers;
  EXPECT_EQ(RunHttpRequest({.address = server.url("/missing"), .timeoutSeconds = 2}, &headers),
            c.body);
  EXPECT_EQ(headers.rfind("HTTP/1.1 " + std::to_string(c.status), 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Statuses, ErrorStatus,
                         ::testing::Values(StatusCase{404, "Not Found", "<h1>no such feed</h1>"},
                                           StatusCase{500, "Internal Server Error", "oops"},
                                           StatusCase{503, "Service Unavailable", ""}));

TEST_F(HttpRequestTest, HugeBodyIsCutAtTheLimit) {
  constexpr std::size_t kTenMegabytes = 10u << 20;
  LoopbackServer server([](const CapturedRequest&, LoopbackConnection& c) {
    c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kTenMegabytes) + "\r\n\r\n");
    const std::string block(64 * 1024, 'z');
    for (std::size_t sent = 0; sent < kTenMegabytes; sent += block.size()) c.send(block);
  });
  const std::string body = RunHttpRequest({.address = server.url("/big"), .timeoutSeconds = 5});
  EXPECT_EQ(body.size(), kDefaultBodyLimit);
  EXPECT_EQ(body.find_first_not_of('z'), std::string::npos);

  HttpRequest small;
  small.address = server.url("/big");
  small.timeoutSeconds = 5;
  small.bodyLimit = 1006;
  EXPECT_EQ(RunHttpRequest(small), std::string(1006, 'z'));
}

TEST_F(HttpRequestTest, ServerClosingMidBodyGivesWhatWasRead) {
  LoopbackServer server([](const CapturedRequest&, LoopbackConnection& c) {
    c.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(300, 'p'));
  });
  std::string headers;
  EXPECT_EQ(RunHttpRequest({.address = server.url("/"), .timeoutSeconds = 2}, &headers),
            std::string(300, 'p'));
  EXPECT_EQ(headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
}

TEST_F(HttpRequestTest, ServerClosingWithoutAnswerGivesNothing) {
  LoopbackServer server([](const CapturedRequest&, LoopbackConnection&) {});
  std::string headers;
  EXPECT_EQ(RunHttpRequest({.address = server.url("/"), .timeoutSeconds = 2}, &headers), "");
  EXPECT_EQ(headers, std::string(1024, ' '));
}

TEST_F(HttpRequestTest, RefusedConnectionGivesNothing) {
  std::string headers;
  const std::string address = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunHttpRequest({.address = address, .timeoutSeconds = 2}, &headers), "");
  EXPECT_EQ(headers, std::string(1024, ' '));
  EXPECT_LT(SecondsSince(start), 1.5);  // refused at once, not at the deadline
}

// --- The deadline --------------------------------------------------------------------------

TEST_F(HttpRequestTest, SilentServerEndsAtTheDeadlineAndTheWorkerLetsGo) {
  std::atomic<bool> clientLeft{false};
  LoopbackServer server([&](const CapturedRequest&, LoopbackConnection& c) {
    clientLeft = c.waitForClientClose(10s);
  });
  std::string headers = "unchanged";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunHttpRequest({.address = server.url("/"), .timeoutSeconds = 1}, &headers), "");
  const double waited = SecondsSince(start);
  EXPECT_EQ(headers, "");
  EXPECT_GE(waited, 0.9);
  EXPECT_LT(waited, 3.0);
  // The abandoned worker aborts its transfer instead of hanging on until the server gives up.
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (!clientLeft && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(clientLeft);
}

TEST_F(HttpRequestTest, LateReplyNeverReachesTheFinishedCall) {
  LoopbackServer server([](const CapturedRequest& r, LoopbackConnection& c) {
    if (r.requestLine.find("/slow") != std::string::npos) c.pause(1500ms);
    c.send(Response(200, "OK", "answer"));
  });
  std::string headers = "unchanged";
  EXPECT_EQ(RunHttpRequest({.address = server.url("/slow"), .timeoutSeconds = 1}, &headers), "");
  EXPECT_EQ(headers, "");
  // A later call on the same thread gets its own answer, not the abandoned one.
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(RunHttpRequest({.address = server.url("/fast"), .timeoutSeconds = 2}), "answer");
}

TEST_F(HttpRequestTest, ProcessingEventsNeverMovesTheDeadline) {
  LoopbackServer server(
      [](const CapturedRequest&, LoopbackConnection& c) { c.waitForClientClose(10s); });
  HttpRequest request;
  request.address = server.url("/");
  request.timeoutSeconds = 1;
  int calls = 0;
  request.whileWaiting = [&] {
    ++calls;
    std::this_thread::sleep_for(5ms);
  };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunHttpRequest(request), "");
  EXPECT_LT(SecondsSince(start), 3.0);
  EXPECT_GT(calls, 5);
}

// --- libcurl's lifetime ----------------------------------------------------------------------

std::string MappedFiles() {
  std::ifstream maps("/proc/self/maps");
  return std::string(std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>());
}

// Loaded by the first request, kept while any request runs, unloaded once the last has ended,
// and loaded again by the next.
TEST_F(HttpRequestTest, LibcurlIsLoadedOnlyWhileRequestsRun) {
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  LoopbackServer server([released](const CapturedRequest& r, LoopbackConnection& c) {
    if (r.requestLine.find("/slow") != std::string::npos) released.wait_for(10s);
    c.send(Response(200, "OK", "done"));
  });
  ASSERT_TRUE(test::WaitUntilCurlUnloaded());  // whatever an earlier case left running
  auto slow = std::make_shared<std::promise<std::optional<HttpReply>>>();
  std::future<std::optional<HttpReply>> slowReply = slow->get_future();
  ASSERT_TRUE(StartHttpRequest({.address = server.url("/slow")},
                               [slow](std::optional<HttpReply> reply) {
                                 slow->set_value(std::move(reply));
                               }));
  EXPECT_EQ(RunHttpRequest({.address = server.url("/fast")}), "done");
  // The slow request still runs, so the library stays.
  EXPECT_TRUE(CurlIfLoaded());
  release->set_value();
  ASSERT_EQ(slowReply.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(slowReply.get()->body, "done");
  ASSERT_TRUE(test::WaitUntilCurlUnloaded());
  const std::string mapped = MappedFiles();
  if (!mapped.empty()) {
    EXPECT_EQ(mapped.find("libcurl"), std::string::npos);
  }
  EXPECT_EQ(RunHttpRequest({.address = server.url("/again")}), "done");
}

// --- The started request, as the tickers use it ---------------------------------------------

struct HandedReply {
  std::optional<HttpReply> reply;
  std::thread::id thread;
};

// Starts the request and waits (at most 5 s) for what its worker hands back. Shared with the
// worker, so a worker that comes late never writes into a finished test.
std::optional<HandedReply> StartAndWait(const HttpRequest& request) {
  auto handed = std::make_shared<std::promise<HandedReply>>();
  std::future<HandedReply> future = handed->get_future();
  const bool started = StartHttpRequest(request, [handed](std::optional<HttpReply> reply) {
    handed->set_value({std::move(reply), std::this_thread::get_id()});
  });
  if (!started || future.wait_for(5s) != std::future_status::ready) return std::nullopt;
  return future.get();
}

TEST_F(HttpRequestTest, StartedRequestHandsItsReplyOverOnTheWorkerThread) {
  LoopbackServer server(Answer(Response(200, "OK", "started")));
  const std::optional<HandedReply> handed = StartAndWait({.address = server.url("/a")});
  ASSERT_TRUE(handed);
  ASSERT_TRUE(handed->reply);
  EXPECT_EQ(handed->reply->body, "started");
  EXPECT_EQ(handed->reply->rawHeaders.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_NE(handed->thread, std::this_thread::get_id());
}

TEST_F(HttpRequestTest, StartedRequestWithAnotherMethodHandsOverNothing) {
  LoopbackServer server(Answer(Response(200, "OK", "should not be read")));
  const std::optional<HandedReply> handed =
      StartAndWait({.address = server.url("/"), .method = "PUT"});
  ASSERT_TRUE(handed);
  EXPECT_FALSE(handed->reply);
  EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(HttpRequestTest, StartedRequestEndsByItsOwnDeadline) {
  LoopbackServer server(
      [](const CapturedRequest&, LoopbackConnection& c) { c.waitForClientClose(10s); });
  const auto start = std::chrono::steady_clock::now();
  const std::optional<HandedReply> handed =
      StartAndWait({.address = server.url("/"), .timeoutSeconds = 1});
  const double waited = SecondsSince(start);
  ASSERT_TRUE(handed);  // nobody waits for it, yet it ends
  ASSERT_TRUE(handed->reply);
  EXPECT_EQ(handed->reply->body, "");
  EXPECT_GE(waited, 0.9);
  EXPECT_LT(waited, 3.0);
}

TEST_F(HttpRequestTest, ConcurrentCallsEachGetTheirOwnAnswer) {
  LoopbackServer server([](const CapturedRequest& r, LoopbackConnection& c) {
    c.pause(100ms);
    c.send(Response(200, "OK", r.requestLine));
  });
  std::vector<std::thread> callers;
  std::vector<std::string> bodies(6);
  for (std::size_t i = 0; i < bodies.size(); ++i)
    callers.emplace_back([&, i] {
      bodies[i] =
          RunHttpRequest({.address = server.url("/n" + std::to_string(i)), .timeoutSeconds = 5});
    });
  for (auto& t : callers) t.join();
  for (std::size_t i = 0; i < bodies.size(); ++i)
    EXPECT_EQ(bodies[i], "GET /n" + std::to_string(i) + " HTTP/1.1");
}

}  // namespace
}  // namespace varnomel::net
