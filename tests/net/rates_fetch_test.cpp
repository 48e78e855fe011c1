// The window's background fetch of the currency rates, observed through its signal, against an
// HTTP server on 127.0.0.1: what reaches the window, the daily limit and the switch.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "core/config/configfile.h"
#include "core/money/rates.h"
#include "net/cookiejar.h"
#include "net/ratesfetch.h"
#include "tests/net/loopbackserver.h"
#include "tests/support/files.h"
#include "tests/support/ratesdocument.h"

using varnomel::ConfigFile;
using varnomel::RatesFault;
using varnomel::RatesUpdate;
using varnomel::net::RatesFetch;
using varnomel::test::CapturedRequest;
using varnomel::test::LoopbackConnection;
using varnomel::test::LoopbackServer;
using varnomel::test::RatesDocument;
using varnomel::test::ReadBytes;
using varnomel::test::Response;
using varnomel::test::WriteBytes;
using namespace std::chrono_literals;

namespace {

LoopbackServer::Handler Serve(std::string response) {
  return [response](const CapturedRequest&, LoopbackConnection& c) { c.send(response); };
}

RatesUpdate UpdateOf(const QSignalSpy& spy, int i = 0) {
  return spy.at(i).at(0).value<RatesUpdate>();
}

}  // namespace

class RatesFetchTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    varnomel::net::SetCookieFilePath({});
    config_ = dir_.filePath("config.dat").toStdString();
    cache_ = varnomel::RatesCachePath(config_);
    std::filesystem::remove(config_);
    std::filesystem::remove(cache_);
  }

  void aGoodAnswerReachesTheWindowAndTheCache() {
    const std::string body = RatesDocument(varnomel::test::DaysAgo(1));
    LoopbackServer server(Serve(Response(200, "OK", body)));
    Configure(server.url("/eurofxref-daily.xml"));
    RatesFetch fetch(config_);
    QSignalSpy finished(&fetch, &RatesFetch::finished);
    QVERIFY(fetch.startIfDue());
    QVERIFY(fetch.running());
    QVERIFY(finished.wait(10000));
    QVERIFY(!fetch.running());
    const RatesUpdate update = UpdateOf(finished);
    QCOMPARE(update.outcome, RatesUpdate::Outcome::kReplaced);
    QCOMPARE(update.rates.date, varnomel::test::DaysAgo(1));
    QCOMPARE(ReadBytes(cache_), body);
    // The day's attempt is recorded beside the other settings.
    QCOMPARE(ConfigFile(config_).Read("通用设置", "汇率获取日期"), varnomel::TodayDate());
  }

  void aRefusedAnswerKeepsTheRatesAndSaysWhy() {
    const std::string cached = RatesDocument(varnomel::test::DaysAgo(3));
    WriteBytes(cache_, cached);
    LoopbackServer server(Serve(Response(200, "OK", "<html>maintenance</html>")));
    Configure(server.url("/eurofxref-daily.xml"));
    RatesFetch fetch(config_);
    QSignalSpy finished(&fetch, &RatesFetch::finished);
    QVERIFY(fetch.startIfDue());
    QVERIFY(finished.wait(10000));
    const RatesUpdate update = UpdateOf(finished);
    QCOMPARE(update.outcome, RatesUpdate::Outcome::kRefused);
    QCOMPARE(update.check.fault, RatesFault::kNotEuroRates);
    QCOMPARE(update.rates.date, varnomel::test::DaysAgo(3));
    const varnomel::RatesStatus status =
        varnomel::DescribeRates(update.rates, varnomel::TodayDate(), update.check);
    QCOMPARE(status.lastCheck.fault, RatesFault::kNotEuroRates);
    QCOMPARE(ReadBytes(cache_), cached);
  }

  void noSecondRequestOnTheSameDay() {
    LoopbackServer server(Serve(Response(500, "Internal Server Error", "")));
    Configure(server.url("/eurofxref-daily.xml"));
    {
      RatesFetch fetch(config_);
      QSignalSpy finished(&fetch, &RatesFetch::finished);
      QVERIFY(fetch.startIfDue());
      QVERIFY(!fetch.startIfDue());  // one at a time
      QVERIFY(finished.wait(10000));
      QCOMPARE(UpdateOf(finished).check.fault, RatesFault::kHttpStatus);
      QVERIFY(!fetch.startIfDue());  // a failed attempt counts too
    }
    RatesFetch nextStart(config_);
    QVERIFY(!nextStart.startIfDue());
    QTest::qWait(200);
    QCOMPARE(server.requests().size(), std::size_t{1});

    // The next day fetches again.
    ConfigFile(config_).Write("通用设置", "汇率获取日期", varnomel::test::DaysAgo(1));
    QSignalSpy finished(&nextStart, &RatesFetch::finished);
    QVERIFY(nextStart.startIfDue());
    QVERIFY(finished.wait(10000));
    QCOMPARE(server.requests().size(), std::size_t{2});
  }

  void theSwitchOffSendsNoRequest() {
    LoopbackServer server(Serve(Response(200, "OK", RatesDocument(varnomel::test::DaysAgo(1)))));
    Configure(server.url("/eurofxref-daily.xml"), "获取汇率=0\r\n");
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

  void destroyedWhileTheServerHangs() {
    LoopbackServer server([](const CapturedRequest&, LoopbackConnection& c) { c.pause(3s); });
    Configure(server.url("/eurofxref-daily.xml"));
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

  QTemporaryDir dir_;
  std::string config_, cache_;
};

QTEST_GUILESS_MAIN(RatesFetchTest)
#include "rates_fetch_test.moc"
