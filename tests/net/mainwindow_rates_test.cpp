// The currency page of the real main window with its rates served from 127.0.0.1: what the page
// shows with good, refused, damaged, stale and no rates, the day's one fetch after the window is
// up, the switch, and a config.dat from before the currencies.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <memory>
#include <string>
#include <thread>

#include "core/catalogue/catalogue.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/money/rates.h"
#include "net/cookiejar.h"
#include "tests/net/loopbackserver.h"
#include "tests/support/files.h"
#include "tests/support/guifixture.h"
#include "tests/support/ratesdocument.h"
#include "ui/categorypages.h"
#include "ui/findbox.h"
#include "ui/mainwindow.h"
#include "ui/widgets.h"

using varnomel::CategoryStart;
using varnomel::kCurrencyCategory;
using varnomel::test::CapturedRequest;
using varnomel::test::DaysAgo;
using varnomel::test::LoopbackConnection;
using varnomel::test::LoopbackServer;
using varnomel::test::RatesDocument;
using varnomel::test::ReadBytes;
using varnomel::test::Response;
using varnomel::test::WriteBytes;
using varnomel::ui::MainWindow;
using varnomel::ui::testing::GuiFixture;
using namespace std::chrono_literals;

namespace {

constexpr int kYuan = CategoryStart(kCurrencyCategory) + 1;
constexpr int kDollar = kYuan + 1;
constexpr int kEuro = kYuan + 2;

LoopbackServer::Handler Serve(std::string response) {
  return [response](const CapturedRequest&, LoopbackConnection& c) { c.send(response); };
}

QString Line(const std::string& date) {
  return QStringLiteral("欧洲央行参考汇率 · ") + QString::fromStdString(date);
}

void Type(QLineEdit* field, const QString& text) {
  field->setFocus();
  QTRY_VERIFY(field->hasFocus());
  field->selectAll();
  QTest::keyClicks(field, text);
}

}  // namespace

class MainWindowRatesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<GuiFixture> fixture_;

  std::string cachePath() const {
    return varnomel::RatesCachePath(fixture_->configPath().toStdString());
  }
  // The currency page remembered, so that it is built at start, and the rates served by
  // `server`; `general` goes into 通用设置 too.
  void configure(const LoopbackServer* server, const QByteArray& general = {},
                 const QByteArray& more = "[按钮的命名]\nunit26=货币\n") {
    QByteArray text = "[通用设置]\n记住最后类别=1\n最后的类别=25\n小数保留位数=2\n每列个数=17\n";
    if (server)
      text += "汇率地址=" + QByteArray::fromStdString(server->url("/eurofxref-daily.xml")) + "\n";
    fixture_->writeConfig(text + general + more);
  }
  std::unique_ptr<MainWindow> start() {
    varnomel::ui::MainWindowOptions options = fixture_->options();
    options.fetchRates = true;
    return std::make_unique<MainWindow>(options);
  }
  // Long enough for a fetch that the first paint would start to have sent its request.
  static void letAFetchStart(MainWindow& window) {
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(400);
  }
  static QLabel* line(const MainWindow& window) { return window.pages()->ratesLine(); }

 private slots:
  void initTestCase() {
    varnomel::ui::testing::UseProductLook();
    varnomel::net::SetCookieFilePath({});
  }
  void init() { fixture_ = std::make_unique<GuiFixture>(); }
  void cleanup() {
    fixture_->verifyNothingLeft();
    fixture_.reset();
  }

  void aGoodAnswerFillsThePageAndTheCache() {
    const std::string body = RatesDocument(DaysAgo(1));
    LoopbackServer server(Serve(Response(200, "OK", body)));
    configure(&server);
    auto window = start();
    // The fetch waits for the first paint, which needs the event loop: a fetch begun any sooner
    // would have sent its request while this thread sleeps.
    std::this_thread::sleep_for(300ms);
    QCOMPARE(server.requests().size(), std::size_t{0});
    QCOMPARE(line(*window)->text(), QStringLiteral("尚无汇率：连接网络后自动获取"));
    QVERIFY(!window->fieldForUnit(kEuro)->isEnabled());
    QCOMPARE(window->fieldForUnit(kYuan)->text(), QString());

    QTRY_COMPARE_WITH_TIMEOUT(line(*window)->text(), Line(DaysAgo(1)), 10000);
    QCOMPARE(line(*window)->toolTip(), QString());
    QVERIFY(!window->pages()->ratesWarning()->isVisible());
    QVERIFY(window->fieldForUnit(kEuro)->isEnabled());
    Type(window->fieldForUnit(kEuro), QStringLiteral("100"));
    QCOMPARE(window->fieldForUnit(kYuan)->text(), QStringLiteral("785.51"));
    Type(window->fieldForUnit(kDollar), QStringLiteral("100"));
    QCOMPARE(window->fieldForUnit(kYuan)->text(), QStringLiteral("722.91"));

    QCOMPARE(ReadBytes(cachePath()), body);
    QCOMPARE(fixture_->config().Read("通用设置", "汇率获取日期"), varnomel::TodayDate());
    const std::vector<CapturedRequest> requests = server.requests();
    QCOMPARE(requests.size(), std::size_t{1});
    QCOMPARE(requests[0].requestLine, std::string("GET /eurofxref-daily.xml HTTP/1.1"));
  }

  void newRatesKeepTheValueTypedOnThePage() {
    WriteBytes(cachePath(),
               RatesDocument(DaysAgo(3),
                             varnomel::test::WithRate(varnomel::test::DailyRates(), "CNY", "7")));
    LoopbackServer server([](const CapturedRequest&, LoopbackConnection& c) {
      c.pause(300ms);  // time to type before the answer
      c.send(Response(200, "OK", RatesDocument(DaysAgo(1))));
    });
    configure(&server);
    auto window = start();
    Type(window->fieldForUnit(kEuro), QStringLiteral("100"));
    QCOMPARE(window->fieldForUnit(kYuan)->text(), QStringLiteral("700"));
    QTRY_COMPARE_WITH_TIMEOUT(line(*window)->text(), Line(DaysAgo(1)), 10000);
    // The page was built anew with the new rates; the euro field keeps its 100 and the focus.
    QCOMPARE(window->fieldForUnit(kEuro)->text(), QStringLiteral("100"));
    QCOMPARE(window->fieldForUnit(kYuan)->text(), QStringLiteral("785.51"));
    QVERIFY(window->fieldForUnit(kEuro)->hasFocus());
  }

  void aRefusedAnswerKeepsTheCachedRates_data() {
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QString>("why");
    const auto ok = [](const std::string& body) {
      return QByteArray::fromStdString(Response(200, "OK", body));
    };
    using varnomel::test::DailyRates;
    using varnomel::test::WithRate;
    QTest::newRow("an HTTP error") << QByteArray::fromStdString(Response(
                                          500, "Internal Server Error", RatesDocument(DaysAgo(0))))
                                   << "服务器答复错误 HTTP 500";
    QTest::newRow("larger than 256 KB")
        << ok(RatesDocument(DaysAgo(0)) + std::string(300 * 1024, ' ')) << "答复超过 256 KB";
    QTest::newRow("malformed XML") << ok("<gesmes:Envelope><Cube>") << "答复不是完整的 XML 文档";
    QTest::newRow("no yuan") << ok(RatesDocument(DaysAgo(0),
                                                 WithRate(DailyRates(), "CNY", nullptr)))
                             << "答复没有人民币汇率";
    QTest::newRow("a zero rate") << ok(RatesDocument(DaysAgo(0),
                                                     WithRate(DailyRates(), "USD", "0")))
                                 << "USD 的汇率不是大于 0 的数";
    QTest::newRow("an older date")
        << ok(RatesDocument(DaysAgo(5)))
        << QStringLiteral("答复的日期 %1 早于已有汇率").arg(QString::fromStdString(DaysAgo(5)));
  }
  void aRefusedAnswerKeepsTheCachedRates() {
    QFETCH(QByteArray, response);
    QFETCH(QString, why);
    const std::string cached = RatesDocument(DaysAgo(2));
    WriteBytes(cachePath(), cached);
    LoopbackServer server(Serve(response.toStdString()));
    configure(&server);
    auto window = start();
    QCOMPARE(line(*window)->text(), Line(DaysAgo(2)));
    // The refusal's reason is the line's tool tip.
    QTRY_VERIFY_WITH_TIMEOUT(!line(*window)->toolTip().isEmpty(), 10000);
    QVERIFY2(line(*window)->toolTip().startsWith(why), qPrintable(line(*window)->toolTip()));
    QCOMPARE(line(*window)->text(), Line(DaysAgo(2)));
    QCOMPARE(ReadBytes(cachePath()), cached);
    Type(window->fieldForUnit(kEuro), QStringLiteral("100"));
    QCOMPARE(window->fieldForUnit(kYuan)->text(), QStringLiteral("785.51"));
  }

  void oneRequestADay() {
    LoopbackServer server(Serve(Response(200, "OK", RatesDocument(DaysAgo(1)))));
    configure(&server);
    {
      auto first = start();
      QTRY_COMPARE_WITH_TIMEOUT(line(*first)->text(), Line(DaysAgo(1)), 10000);
    }
    auto second = start();
    letAFetchStart(*second);
    QCOMPARE(server.requests().size(), std::size_t{1});
    // The rates of the morning's fetch, from the cache.
    QCOMPARE(line(*second)->text(), Line(DaysAgo(1)));
  }

  void theSwitchOffSendsNothingUntilItIsTurnedOn() {
    LoopbackServer server(Serve(Response(200, "OK", RatesDocument(DaysAgo(1)))));
    configure(&server, "获取汇率=0\n");
    auto window = start();
    letAFetchStart(*window);
    QCOMPARE(server.requests().size(), std::size_t{0});
    QCOMPARE(line(*window)->text(), QStringLiteral("尚无汇率：连接网络后自动获取"));

    // The options turn it on, as their 应用 does: saved first, then taken by the window.
    QVERIFY(fixture_->config().Write(varnomel::kGeneralSection, varnomel::kKeyFetchRates, "1"));
    window->takeSettings(varnomel::ReadGeneralSettings(fixture_->config().Load()));
    QTRY_COMPARE_WITH_TIMEOUT(line(*window)->text(), Line(DaysAgo(1)), 10000);
    QCOMPARE(server.requests().size(), std::size_t{1});
  }

  void aDamagedCacheIsNoRatesUntilAGoodAnswerReplacesIt() {
    WriteBytes(cachePath(), "<gesmes:Envelope><Cube time='20");
    const std::string body = RatesDocument(DaysAgo(1));
    LoopbackServer server(Serve(Response(200, "OK", body)));
    configure(&server);
    auto window = start();
    QCOMPARE(line(*window)->text(), QStringLiteral("尚无汇率：连接网络后自动获取"));
    QVERIFY2(line(*window)->toolTip().contains(QStringLiteral("XML")),
             qPrintable(line(*window)->toolTip()));
    for (int unit = kYuan; unit < kYuan + 30; ++unit)
      QVERIFY(!window->fieldForUnit(unit)->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(line(*window)->text(), Line(DaysAgo(1)), 10000);
    QCOMPARE(ReadBytes(cachePath()), body);
    QVERIFY(window->fieldForUnit(kDollar)->isEnabled());
  }

  void oldRatesAreShownWithAWarning_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("warning");
    QTest::newRow("a week old") << 7 << QString();
    QTest::newRow("eight days old") << 8 << QStringLiteral("汇率已过期 8 天");
    QTest::newRow("a month old") << 30 << QStringLiteral("汇率已过期 30 天");
  }
  void oldRatesAreShownWithAWarning() {
    QFETCH(int, days);
    QFETCH(QString, warning);
    WriteBytes(cachePath(), RatesDocument(DaysAgo(days)));
    // Today's attempt already made: nothing is fetched.
    configure(nullptr, "汇率获取日期=" + QByteArray::fromStdString(varnomel::TodayDate()) + "\n");
    auto window = start();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QLabel* stale = window->pages()->ratesWarning();
    QCOMPARE(line(*window)->text(), Line(DaysAgo(days)));
    QCOMPARE(stale->isVisible(), !warning.isEmpty());
    QVERIFY(window->fieldForUnit(kDollar)->isEnabled());
    if (warning.isEmpty()) return;
    QCOMPARE(stale->text(), warning);
    // Beside the line, in a colour of its own, above the first row of fields.
    QVERIFY(stale->geometry().left() > line(*window)->geometry().right());
    QVERIFY(stale->palette().color(QPalette::WindowText) !=
            line(*window)->palette().color(QPalette::WindowText));
    QVERIFY(stale->geometry().bottom() < window->fieldForUnit(kYuan)->geometry().top());
    QVERIFY(line(*window)->geometry().bottom() < window->fieldForUnit(kYuan)->geometry().top());
  }

  void aFetchUnderWayNeverHoldsTheWindow() {
    WriteBytes(cachePath(), RatesDocument(DaysAgo(1)));
    // An answer that does not come while the test runs (the pause ends with the server).
    LoopbackServer server([](const CapturedRequest&, LoopbackConnection& c) { c.pause(60s); });
    configure(&server);
    auto window = start();
    // The fetch starts from the window's event loop, which the wait keeps running.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), std::size_t{1}, 10000);
    Type(window->fieldForUnit(kEuro), QStringLiteral("100"));
    QCOMPARE(window->fieldForUnit(kYuan)->text(), QStringLiteral("785.51"));
    window->close();
    window.reset();  // with the fetch still waiting for its answer
    QTest::qWait(100);
  }

  // A config.dat from before the currencies that holds the user's own units in unit26.
  void anOlderFilesOwnUnitsStayInSlot26AndNothingIsFetched() {
    LoopbackServer server(Serve(Response(200, "OK", RatesDocument(DaysAgo(1)))));
    configure(&server, {},
              "[按钮的命名]\nunit26=自定义\n[unit26]\n1252=密耳(mil),1000\n1253=英寸,1\n");
    auto window = start();
    QCOMPARE(window->shownPage(), 25);
    QCOMPARE(window->captionForUnit(1252)->text(), QStringLiteral("密耳(mil)"));
    QCOMPARE(window->captionForUnit(1253)->text(), QStringLiteral("英寸"));
    QVERIFY(!window->fieldForUnit(1254));
    QVERIFY(!line(*window));
    Type(window->fieldForUnit(1253), QStringLiteral("2"));
    QCOMPARE(window->fieldForUnit(1252)->text(), QStringLiteral("2000"));
    letAFetchStart(*window);
    QCOMPARE(server.requests().size(), std::size_t{0});
    QVERIFY(!QFile::exists(QString::fromStdString(cachePath())));

    window->findBox()->activate();
    QTest::keyClicks(window->findBox(), QStringLiteral("usd"));
    QCOMPARE(window->findBox()->matchList()->item(0)->text(), QStringLiteral("没有找到单位"));
  }

  // The same older file without units of its own there: the currencies, under its caption.
  void anOlderFilesEmptySlot26ShowsTheCurrencies() {
    LoopbackServer server(Serve(Response(200, "OK", RatesDocument(DaysAgo(1)))));
    configure(&server, {}, "[按钮的命名]\nunit26=自定义\n");
    auto window = start();
    QCOMPARE(window->buttonForTag(5019)->text(), QStringLiteral("自定义"));
    QCOMPARE(window->captionForUnit(kYuan)->text(), QStringLiteral("人民币"));
    QTRY_COMPARE_WITH_TIMEOUT(line(*window)->text(), Line(DaysAgo(1)), 10000);
  }
};

QTEST_MAIN(MainWindowRatesTest)
#include "mainwindow_rates_test.moc"
