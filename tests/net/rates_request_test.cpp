// Fetching the currency rates from a real HTTP server on 127.0.0.1: what each answer does to the
// cache beside config.dat, through the blocking fetch and through varnomel-cli rates --update.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/config/configfile.h"
#include "core/money/rates.h"
#include "messages/ratescheck.h"
#include "net/ratesrequest.h"
#include "tests/net/loopbackserver.h"
#include "tests/net/nettestsupport.h"
#include "tests/support/program.h"
#include "tests/support/ratesdocument.h"

namespace varnomel::net {
namespace {

using test::CapturedRequest;
using test::DailyRates;
using test::LoopbackConnection;
using test::LoopbackServer;
using test::RatesDocument;
using test::ReadBytes;
using test::Response;
using test::WithRate;
using test::WriteBytes;

TEST(StatusOfHeaders, TheCodeOfTheStatusLineOnly) {
  EXPECT_EQ(StatusOfHeaders("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n"), 200);
  EXPECT_EQ(StatusOfHeaders("HTTP/1.0 404 Not Found\r\n\r\n"), 404);
  EXPECT_EQ(StatusOfHeaders("HTTP/2 503\r\n\r\n"), 503);
  EXPECT_EQ(StatusOfHeaders("HTTP/1.1 204"), 204);
  EXPECT_EQ(StatusOfHeaders(std::string(1024, ' ')), 0);  // no headers, or too long
  EXPECT_EQ(StatusOfHeaders(""), 0);
  EXPECT_EQ(StatusOfHeaders("HTTP/1.1 20 OK\r\n"), 0);
  EXPECT_EQ(StatusOfHeaders("HTTP/1.1 2000\r\n"), 0);
  EXPECT_EQ(StatusOfHeaders("Content-Length: 200\r\n"), 0);
}

TEST(RatesAnswerOf, ARefusedConnectionIsNoAnswer) {
  EXPECT_FALSE(RatesAnswerOf(std::nullopt).replied);
  EXPECT_TRUE(RatesAnswerOf(std::nullopt).timedOut);  // the deadline passed
  EXPECT_FALSE(RatesAnswerOf(HttpReply{std::string(1024, ' '), ""}).replied);
  EXPECT_FALSE(RatesAnswerOf(HttpReply{std::string(1024, ' '), ""}).timedOut);
  const RatesAnswer noStatus = RatesAnswerOf(HttpReply{std::string(1024, ' '), "<x/>"});
  EXPECT_TRUE(noStatus.replied);
  EXPECT_EQ(noStatus.status, 0);
  const RatesAnswer cut = RatesAnswerOf(HttpReply{std::string(1024, ' '), "", true});
  EXPECT_TRUE(cut.replied);
  EXPECT_TRUE(cut.headTooLarge);
  const RatesAnswer ok = RatesAnswerOf(HttpReply{"HTTP/1.1 200 OK\r\n\r\n", "body"});
  EXPECT_TRUE(ok.replied);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "body");
}

// A folder with config.dat and the cached rates of two days ago.
class RatesFetchFiles : public test::CookieDirectory {
 protected:
  void SetUp() override {
    test::CookieDirectory::SetUp();
    config_ = (dir_ / "config.dat").string();
    cache_ = RatesCachePath(config_);
    today_ = TodayDate();
    cached_ = RatesDocument(test::DaysAgo(2));
    WriteBytes(cache_, cached_);
  }

  static LoopbackServer::Handler Serve(std::string response) {
    return [response](const CapturedRequest&, LoopbackConnection& c) { c.send(response); };
  }

  std::string config_, cache_, today_, cached_;
};

TEST_F(RatesFetchFiles, AGoodAnswerBecomesTheCache) {
  const std::string body = RatesDocument(test::DaysAgo(1));
  LoopbackServer server(Serve(Response(200, "OK", body, "Content-Type: text/xml\r\n")));
  const RatesUpdate update = UpdateRates(server.url("/stats/eurofxref-daily.xml"), cache_, today_);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kReplaced) << update.check.detail;
  EXPECT_EQ(update.rates.date, test::DaysAgo(1));
  EXPECT_EQ(ReadBytes(cache_), body);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].requestLine, "GET /stats/eurofxref-daily.xml HTTP/1.1");
}

// Header lines of about 1 KB each, as a CDN in front of the source may add (one Content-Security-
// Policy line alone can be longer than that), `total` bytes of them in all.
std::string FillerLines(std::size_t total) {
  std::string lines;
  for (int n = 0; lines.size() < total; ++n)
    lines += "X-Cdn-" + std::to_string(n) + ": " + std::string(1000, 'c') + "\r\n";
  return lines;
}

TEST_F(RatesFetchFiles, AnAnswerWithFourKilobytesOfHeadersIsTaken) {
  const std::string body = RatesDocument(test::DaysAgo(1));
  const std::string policy = "Content-Security-Policy: default-src 'self'; " +
                             std::string(1200, 'p') + "\r\n";
  LoopbackServer server(Serve(Response(200, "OK", body, policy + FillerLines(3000))));
  const RatesUpdate update = UpdateRates(server.url("/eurofxref-daily.xml"), cache_, today_);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kReplaced) << messages::RatesCheckText(update.check);
  EXPECT_EQ(ReadBytes(cache_), body);
}

// The reason given is the real one: the headers' length, not a missing status line.
TEST_F(RatesFetchFiles, AnAnswerWithSeventyKilobytesOfHeadersIsRefusedForTheirLength) {
  LoopbackServer server(
      Serve(Response(200, "OK", RatesDocument(test::DaysAgo(1)), FillerLines(70 * 1024))));
  const RatesUpdate update = UpdateRates(server.url("/eurofxref-daily.xml"), cache_, today_);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kRefused);
  EXPECT_EQ(update.check.fault, RatesFault::kHeadTooLarge);
  EXPECT_EQ(messages::RatesCheckText(update.check), "服务器答复的头部超过 64 KB");
  EXPECT_EQ(ReadBytes(cache_), cached_);
}

TEST_F(RatesFetchFiles, ARedirectIsFollowedToTheAnswer) {
  const std::string body = RatesDocument(test::DaysAgo(1));
  LoopbackServer* self = nullptr;
  LoopbackServer server([&](const CapturedRequest& r, LoopbackConnection& c) {
    if (r.requestLine.find("/old") != std::string::npos)
      c.send(Response(301, "Moved", "", "Location: " + self->url("/new") + "\r\n"));
    else
      c.send(Response(200, "OK", body));
  });
  self = &server;
  EXPECT_EQ(UpdateRates(server.url("/old"), cache_, today_).outcome,
            RatesUpdate::Outcome::kReplaced);
  EXPECT_EQ(ReadBytes(cache_), body);
}

struct ServerAnswer {
  const char* name;
  std::string response;  // empty: the server closes without a word
  RatesFault fault;
};

class RefusedServerAnswer : public RatesFetchFiles,
                            public ::testing::WithParamInterface<ServerAnswer> {};

TEST_P(RefusedServerAnswer, KeepsTheCachedRates) {
  LoopbackServer server(Serve(GetParam().response));
  const RatesUpdate update = UpdateRates(server.url("/eurofxref-daily.xml"), cache_, today_);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kRefused);
  EXPECT_EQ(update.check.fault, GetParam().fault) << update.check.detail;
  EXPECT_EQ(update.rates.date, test::DaysAgo(2));
  EXPECT_EQ(ReadBytes(cache_), cached_);
}

std::string Ok(const std::string& body) { return Response(200, "OK", body); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedServerAnswer,
    ::testing::Values(
        ServerAnswer{"ClosedWithoutAWord", "", RatesFault::kNoAnswer},
        ServerAnswer{"NotFound", Response(404, "Not Found", RatesDocument(test::DaysAgo(1))),
                     RatesFault::kHttpStatus},
        ServerAnswer{"ServerError", Response(500, "Internal Server Error", "<html/>"),
                     RatesFault::kHttpStatus},
        ServerAnswer{"LargerThan256KB", Ok(std::string(300 * 1024, 'x')), RatesFault::kTooLarge},
        ServerAnswer{"Malformed", Ok("<gesmes:Envelope><Cube>"), RatesFault::kNotWellFormed},
        ServerAnswer{"NoYuan",
                     Ok(RatesDocument(test::DaysAgo(1), WithRate(DailyRates(), "CNY", nullptr))),
                     RatesFault::kNoCny},
        ServerAnswer{"ZeroRate",
                     Ok(RatesDocument(test::DaysAgo(1), WithRate(DailyRates(), "USD", "0"))),
                     RatesFault::kBadRate},
        ServerAnswer{"OlderDate", Ok(RatesDocument(test::DaysAgo(5))),
                     RatesFault::kOlderThanCache}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatesFetchFiles, NoServerIsNoAnswer) {
  const RatesUpdate update = UpdateRates(
      "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/x.xml", cache_, today_);
  EXPECT_EQ(update.check.fault, RatesFault::kNoAnswer);
  EXPECT_EQ(ReadBytes(cache_), cached_);
}

// varnomel-cli rates --update against the server named by 汇率地址.
class RatesUpdateCommand : public RatesFetchFiles {
 protected:
  void SetUp() override {
    RatesFetchFiles::SetUp();
    // The program's own cookie file goes into the test's folder, not the user's.
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  }
  void Configure(const std::string& address, const std::string& more = {}) {
    // A UTF-8 config.dat says so by its byte-order mark.
    WriteBytes(config_, "\xEF\xBB\xBF[通用设置]\r\n汇率地址=" + address + "\r\n" + more);
  }
  test::Outcome Update() {
    return test::RunProgram(test::CliPath(), {"--lang", "en", "rates", "--update", "--config", config_}, dir_);
  }
};

TEST_F(RatesUpdateCommand, StoresNewRatesOrFindsThemCurrentWhateverTheWindowsSwitchAndDay) {
  const std::string body = RatesDocument(test::DaysAgo(1));
  LoopbackServer server(Serve(Response(200, "OK", body)));
  // The window would not fetch today (switch off, attempt made): an explicit update still does.
  Configure(server.url("/daily.xml"), "获取汇率=0\r\n汇率获取日期=" + today_ + "\r\n");
  test::Outcome r = Update();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "varnomel-cli: rates of " + test::DaysAgo(1) + " stored in " + cache_ + "\n");
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "date\t" + test::DaysAgo(1));
  EXPECT_EQ(ReadBytes(cache_), body);

  r = Update();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "varnomel-cli: the rates of " + test::DaysAgo(1) + " are already current\n");
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(RatesUpdateCommand, ARefusedAnswerSaysWhyAndKeepsTheCache) {
  LoopbackServer server(Serve(Response(503, "Service Unavailable", "busy")));
  Configure(server.url("/daily.xml"));
  const test::Outcome r = Update();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "varnomel-cli: rates from " + server.url("/daily.xml") +
                       " refused: the server answered HTTP 503\n"
                       "varnomel-cli: keeping the cached rates of " +
                       test::DaysAgo(2) + "\n");
  EXPECT_EQ(ReadBytes(cache_), cached_);
}

}  // namespace
}  // namespace varnomel::net
