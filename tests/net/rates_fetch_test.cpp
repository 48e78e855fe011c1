// The window's background fetch of the currency rates, observed through its signals, against an
// HTTP server on 127.0.0.1: what reaches the window, the day's one answer, the retries after a
// failed attempt (on a clock the test moves), the switch, the history fetched with the rates, and
// a program without config.dat, which writes nothing.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "core/config/configfile.h"
#include "core/money/rates.h"
#include "core/money/rateshistory.h"
#include "net/cookiejar.h"
#include "net/curlapi.h"
#include "net/ratesfetch.h"
#include "tests/net/loopbackserver.h"
#include "tests/support/files.h"
#include "tests/support/ratesdocument.h"

using varnomel::ConfigFile;
using varnomel::RatesFault;
using varnomel::RatesUpdate;
using varnomel::net::RatesFetch;
using varnomel::test::CapturedRequest;
using varnomel::test::DaysAgo;
using varnomel::test::LoopbackConnection;
using varnomel::test::LoopbackServer;
using varnomel::test::RatesDocument;
using varnomel::test::ReadBytes;
using varnomel::test::Response;
using varnomel::test::WriteBytes;
using namespace std::chrono_literals;

namespace {

constexpr const char* kDailyPath = "/fx/eurofxref-daily.xml";
constexpr const char* kHistoryPath = "/fx/eurofxref-hist-90d.xml";

LoopbackServer::Handler Serve(std::string response) {
  return [response](const CapturedRequest&, LoopbackConnection& c) { c.send(response); };
}

bool ForHistory(const CapturedRequest& r) {
  return r.requestLine.find(kHistoryPath) != std::string::npos;
}

// The day's rates (failing the first `failures` requests with a 500) and the history beside them.
LoopbackServer::Handler DailyAndHistory(int failures = 0) {
  auto failed = std::make_shared<std::atomic<int>>(0);
  return [failed, failures](const CapturedRequest& r, LoopbackConnection& c) {
    if (ForHistory(r)) {
      c.send(Response(200, "OK",
                      varnomel::test::HistoryDocument(
                          {{DaysAgo(3), varnomel::test::DailyRates()},
                           {DaysAgo(2), varnomel::test::DailyRates()},
                           {DaysAgo(1), varnomel::test::DailyRates()}})));
    } else if (failed->fetch_add(1) < failures) {
      c.send(Response(500, "Internal Server Error", "busy"));
    } else {
      c.send(Response(200, "OK", RatesDocument(DaysAgo(1))));
    }
  };
}

std::size_t DailyRequests(const LoopbackServer& server) {
  std::size_t n = 0;
  for (const CapturedRequest& r : server.requests()) n += ForHistory(r) ? 0 : 1;
  return n;
}

RatesUpdate UpdateOf(const QSignalSpy& spy, int i = 0) {
  return spy.at(i).at(0).value<RatesUpdate>();
}

}  // namespace

class RatesFetchTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    varnomel::net::SetCookieFilePath({});
    config_ = dir_->filePath("config.dat").toStdString();
    cache_ = varnomel::RatesCachePath(config_);
    history_ = varnomel::HistoryCachePath(config_);
    // Ten in the morning today: the half hours the tests move on never reach the next day.
    const std::time_t t = std::time(nullptr);
    std::tm local = *std::localtime(&t);
    local.tm_hour = 10;
    local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    now_ = std::chrono::system_clock::from_time_t(std::mktime(&local));
  }

  void aGoodAnswerReachesTheWindowAndTheCache() {
    const std::string body = RatesDocument(DaysAgo(1));
    LoopbackServer server(Serve(Response(200, "OK", body)));
    Configure(server.url(kDailyPath));
    RatesFetch fetch(config_);
    QSignalSpy started(&fetch, &RatesFetch::started);
    QSignalSpy finished(&fetch, &RatesFetch::finished);
    QVERIFY(fetch.startIfDue());
    QVERIFY(fetch.running());
    QCOMPARE(started.size(), 1);
    QVERIFY(finished.wait(10000));
    QVERIFY(!fetch.running());
    const RatesUpdate update = UpdateOf(finished);
    QCOMPARE(update.outcome, RatesUpdate::Outcome::kReplaced);
    QCOMPARE(update.rates.date, DaysAgo(1));
    QCOMPARE(ReadBytes(cache_), body);
    QVERIFY(fetch.state().problem.ok());
    QVERIFY(!fetch.state().retryAt);
    // The day's answer is recorded beside the other settings.
    QCOMPARE(ConfigFile(config_).Read("通用设置", "汇率获取日期"), varnomel::TodayDate());
    // The day's fetches are over: the HTTP library is let go, so that it costs no memory for the
    // rest of the run.
    QTRY_VERIFY_WITH_TIMEOUT(!varnomel::net::CurlIfLoaded(), 10000);
  }

  void aRefusedAnswerKeepsTheRatesSaysWhyAndCountsAsTheDays() {
    const std::string cached = RatesDocument(DaysAgo(3));
    WriteBytes(cache_, cached);
    LoopbackServer server(Serve(Response(200, "OK", "<html>maintenance</html>")));
    Configure(server.url(kDailyPath));
    RatesFetch fetch(config_, Clocked());
    QSignalSpy finished(&fetch, &RatesFetch::finished);
    QVERIFY(fetch.startIfDue());
    QVERIFY(finished.wait(10000));
    const RatesUpdate update = UpdateOf(finished);
    QCOMPARE(update.outcome, RatesUpdate::Outcome::kRefused);
    QCOMPARE(update.check.fault, RatesFault::kNotEuroRates);
    QCOMPARE(update.rates.date, DaysAgo(3));
    const varnomel::RatesStatus status =
        varnomel::DescribeRates(update.rates, varnomel::TodayDate(), update.check);
    QCOMPARE(status.lastCheck.fault, RatesFault::kNotEuroRates);
    QCOMPARE(ReadBytes(cache_), cached);
    QCOMPARE(fetch.state().problem.fault, RatesFault::kNotEuroRates);
    QCOMPARE(*fetch.state().problemAt, now_);
    // An answer, though refused: no retry, and none the same day.
    QVERIFY(!fetch.state().retryAt);
    QVERIFY(!fetch.startIfDue());
    QVERIFY(!RatesFetch(config_).startIfDue());
  }

  // No connection, a time-out or an HTTP error is no answer: tried again after 1, 5, 30 and 120
  // minutes, then left to the next day's fetch.
  void aFailedFetchIsTriedAgainAfterEachDelayThenLeftToTheNextDay() {
    LoopbackServer server(DailyAndHistory(1000));
    Configure(server.url(kDailyPath));
    RatesFetch fetch(config_, Clocked());
    QSignalSpy finished(&fetch, &RatesFetch::finished);
    QVERIFY(fetch.startIfDue());
    QVERIFY(finished.wait(10000));
    QCOMPARE(UpdateOf(finished).check.fault, RatesFault::kHttpStatus);
    QCOMPARE(ConfigFile(config_).Read("通用设置", "汇率获取日期"), std::string());
    for (const auto delay : {1min, 5min, 30min, 120min}) {
      QVERIFY(fetch.state().retryAt);
      const auto due = *fetch.state().retryAt;
      QCOMPARE(due, now_ + delay);  // from the failure's time
      QVERIFY(!fetch.startIfDue());  // the retry is waiting
      now_ = due - 1s;
      QVERIFY(!fetch.retryIfDue());
      now_ = due;
      QVERIFY(fetch.retryIfDue());
      QVERIFY(finished.wait(10000));
    }
    QCOMPARE(finished.size(), 5);
    QCOMPARE(DailyRequests(server), std::size_t{5});
    QVERIFY(!fetch.state().retryAt);
    QCOMPARE(fetch.state().problem.fault, RatesFault::kHttpStatus);
    now_ += 24h;
    QVERIFY(!fetch.retryIfDue());
    // Nothing was answered: the next day's fetch (the next start) tries again.
    QVERIFY(RatesFetch(config_).startIfDue());
  }

  void theRetriesStopWithAGoodAnswer() {
    LoopbackServer server(DailyAndHistory(2));
    Configure(server.url(kDailyPath));
    RatesFetch fetch(config_, Clocked());
    QSignalSpy finished(&fetch, &RatesFetch::finished);
    QVERIFY(fetch.startIfDue());
    QVERIFY(finished.wait(10000));
    for (const auto delay : {1min, 5min}) {
      now_ += delay;
      QVERIFY(fetch.retryIfDue());
      QVERIFY(finished.wait(10000));
    }
    QCOMPARE(UpdateOf(finished, 2).outcome, RatesUpdate::Outcome::kReplaced);
    QVERIFY(fetch.state().problem.ok());
    QVERIFY(!fetch.state().retryAt);
    QCOMPARE(ConfigFile(config_).Read("通用设置", "汇率获取日期"), varnomel::LocalDate(now_));
    now_ += 30min;
    QVERIFY(!fetch.retryIfDue());
    QVERIFY(!fetch.startIfDue());
    QCOMPARE(DailyRequests(server), std::size_t{3});
  }

  void theSwitchTurnedOffEndsTheRetries() {
    LoopbackServer server(DailyAndHistory(1000));
    Configure(server.url(kDailyPath));
    RatesFetch fetch(config_, Clocked());
    QSignalSpy finished(&fetch, &RatesFetch::finished);
    QVERIFY(fetch.startIfDue());
    QVERIFY(finished.wait(10000));
    Configure(server.url(kDailyPath), "获取汇率=0\r\n");
    now_ += 1min;
    QVERIFY(!fetch.retryIfDue());
    QVERIFY(!fetch.state().retryAt);
    QCOMPARE(DailyRequests(server), std::size_t{1});
  }

  // 刷新汇率: now, whatever the day's answer, and a failure starts the delays afresh.
  void anExplicitFetchIgnoresTheDayAndRestartsTheDelays() {
    LoopbackServer server(DailyAndHistory(1000));
    Configure(server.url(kDailyPath), "汇率获取日期=" + varnomel::TodayDate() + "\r\n");
    RatesFetch fetch(config_, Clocked());
    QSignalSpy finished(&fetch, &RatesFetch::finished);
    QVERIFY(!fetch.startIfDue());
    QVERIFY(fetch.start());
    QVERIFY(!fetch.start());  // one at a time
    QVERIFY(finished.wait(10000));
    now_ += 1min;
    QVERIFY(fetch.retryIfDue());
    QVERIFY(finished.wait(10000));
    QCOMPARE(*fetch.state().retryAt, now_ + 5min);
    QVERIFY(fetch.start());
    QVERIFY(finished.wait(10000));
    QCOMPARE(*fetch.state().retryAt, now_ + 1min);
  }

  void theSwitchOffSendsNoRequest() {
    LoopbackServer server(DailyAndHistory());
    Configure(server.url(kDailyPath), "获取汇率=0\r\n");
    RatesFetch fetch(config_);
    QSignalSpy finished(&fetch, &RatesFetch::finished);
    QVERIFY(!fetch.startIfDue());
    QVERIFY(!fetch.running());
    QVERIFY(!finished.wait(300));
    QCOMPARE(server.connectionCount(), 0);
    QVERIFY(!std::filesystem::exists(cache_));
    QCOMPARE(ConfigFile(config_).Read("通用设置", "汇率获取日期"), std::string());

    // An explicit fetch asks nothing of the switch.
    QVERIFY(fetch.start());
    QVERIFY(finished.wait(10000));
    QCOMPARE(UpdateOf(finished).outcome, RatesUpdate::Outcome::kReplaced);
  }

  // The 90 days come with the day's rates, into rates-90d.xml beside rates.xml, and are fetched
  // again only once they end before the rates.
  void theHistoryIsFetchedWithTheRatesWhileItEndsBeforeThem() {
    LoopbackServer server(DailyAndHistory());
    Configure(server.url(kDailyPath));
    RatesFetch fetch(config_);
    QSignalSpy finished(&fetch, &RatesFetch::finished);
    QSignalSpy history(&fetch, &RatesFetch::historyChanged);
    QVERIFY(fetch.startIfDue());
    QVERIFY(finished.wait(10000));
    QCOMPARE(history.size(), 1);
    const auto days = history.at(0).at(0).value<varnomel::RatesHistory>();
    QCOMPARE(days.days.size(), std::size_t{3});
    QCOMPARE(days.lastDate(), DaysAgo(1));
    QCOMPARE(varnomel::LoadCachedHistory(history_, varnomel::TodayDate()), days);
    QCOMPARE(server.requests().size(), std::size_t{2});
    QCOMPARE(server.requests()[1].requestLine, "GET " + std::string(kHistoryPath) + " HTTP/1.1");

    QVERIFY(fetch.start());
    QVERIFY(finished.wait(10000));
    QCOMPARE(history.size(), 1);
    QCOMPARE(server.requests().size(), std::size_t{3});  // the day's rates alone
  }

  // Without config.dat nothing is written, neither the day of the answer nor the answers; the
  // first save makes config.dat, and then they are written beside it.
  void withoutConfigDatNothingIsWrittenUntilASaveMakesIt() {
    LoopbackServer server(DailyAndHistory());
    varnomel::net::RatesFetchOptions options = Clocked();
    options.ratesAddress = server.url(kDailyPath);
    options.historyAddress = server.url(kHistoryPath);
    RatesFetch fetch(config_, options);
    QSignalSpy finished(&fetch, &RatesFetch::finished);
    QSignalSpy history(&fetch, &RatesFetch::historyChanged);
    QVERIFY(fetch.startIfDue());
    QVERIFY(finished.wait(10000));
    const RatesUpdate update = UpdateOf(finished);
    QCOMPARE(update.outcome, RatesUpdate::Outcome::kInMemory);
    QCOMPARE(update.rates.date, DaysAgo(1));
    QCOMPARE(history.size(), 1);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    // The day's answer is remembered for the run.
    QVERIFY(!fetch.startIfDue());

    // The options are saved: config.dat is made, and the rates follow it.
    QVERIFY(ConfigFile(config_).Write("通用设置", "小数保留位数", "2"));
    fetch.storeUnsaved();
    QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(cache_), RatesDocument(DaysAgo(1)), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(history_), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(ConfigFile(config_).Read("通用设置", "汇率获取日期"),
                              varnomel::LocalDate(now_), 10000);
    QCOMPARE(varnomel::LoadCachedHistory(history_, varnomel::TodayDate()).days.size(),
             std::size_t{3});
  }

  void destroyedWhileTheServerHangs() {
    LoopbackServer server([](const CapturedRequest&, LoopbackConnection& c) { c.pause(3s); });
    Configure(server.url(kDailyPath));
    auto fetch = std::make_unique<RatesFetch>(config_);
    QSignalSpy finished(fetch.get(), &RatesFetch::finished);
    QVERIFY(fetch->startIfDue());
    QVERIFY(server.waitForRequests(1, 5000ms));
    fetch.reset();  // returns at once; the fetch thread finds no one to tell
    QTest::qWait(100);
    QCOMPARE(finished.size(), 0);
  }

 private:
  void Configure(const std::string& address, const std::string& more = {}) {
    // A UTF-8 config.dat says so by its byte-order mark.
    WriteBytes(config_, "\xEF\xBB\xBF[通用设置]\r\n汇率地址=" + address + "\r\n" + more);
  }
  // The test's own clock, which it moves.
  varnomel::net::RatesFetchOptions Clocked() {
    varnomel::net::RatesFetchOptions options;
    options.clock = [this] { return now_; };
    return options;
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::string config_, cache_, history_;
  std::chrono::system_clock::time_point now_;
};

QTEST_GUILESS_MAIN(RatesFetchTest)
#include "rates_fetch_test.moc"
