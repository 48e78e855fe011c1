// The currency page of the real main window with its rates served from 127.0.0.1: what the page
// shows with good, refused, damaged, stale and no rates, the day's one fetch after the window is
// up, a failed fetch in words on the rates line, 刷新汇率, the switch, a config.dat from before
// the currencies and none at all; amounts in cents, the yuan's uppercase, and the trend chart.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "core/catalogue/catalogue.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/money/rates.h"
#include "core/money/rateshistory.h"
#include "net/cookiejar.h"
#include "net/ratesfetch.h"
#include "tests/net/loopbackserver.h"
#include "tests/support/files.h"
#include "tests/support/guifixture.h"
#include "tests/support/ratesdocument.h"
#include "ui/categorypages.h"
#include "ui/findbox.h"
#include "ui/inputfield.h"
#include "ui/mainwindow.h"
#include "ui/trendchart.h"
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
constexpr int kYen = kYuan + 4;
constexpr int kWon = kYuan + 6;

LoopbackServer::Handler Serve(std::string response) {
  return [response](const CapturedRequest&, LoopbackConnection& c) { c.send(response); };
}

bool ForHistory(const CapturedRequest& r) {
  return r.requestLine.find("/eurofxref-hist-90d.xml") != std::string::npos;
}

std::size_t DailyRequests(const LoopbackServer& server) {
  std::size_t n = 0;
  for (const CapturedRequest& r : server.requests()) n += ForHistory(r) ? 0 : 1;
  return n;
}

// Three working days of rates, the dollar dearest in the middle, and the krona on none of them.
std::string ThreeDays() {
  using varnomel::test::WithRate;
  const varnomel::test::RateList daily = WithRate(varnomel::test::DailyRates(), "ISK", nullptr);
  return varnomel::test::HistoryDocument({{DaysAgo(5), WithRate(daily, "USD", "1.10")},
                                          {DaysAgo(4), WithRate(daily, "USD", "1.05")},
                                          {DaysAgo(1), WithRate(daily, "USD", "1.0866")}});
}

// Today at hh:mm, local time.
std::chrono::system_clock::time_point TodayAt(int hour, int minute) {
  const std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);  // the test's one thread asks
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = 0;
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

QStringList FolderEntries(const QString& path) {
  return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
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

// As a Chinese input method gives it: one commit of the whole text.
void Commit(QLineEdit* field, const QString& text) {
  field->setFocus();
  QTRY_VERIFY(field->hasFocus());
  field->selectAll();
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(field, &commit);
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
  std::unique_ptr<MainWindow> start(varnomel::net::RatesFetchOptions fetch = {}) {
    varnomel::ui::MainWindowOptions options = fixture_->options();
    options.fetchRates = true;
    options.ratesFetch = std::move(fetch);
    return std::make_unique<MainWindow>(options);
  }
  std::string historyPath() const {
    return varnomel::HistoryCachePath(fixture_->configPath().toStdString());
  }
  static QAction* refresh(const MainWindow& window) {
    return window.findChild<QAction*>(QStringLiteral("刷新汇率"));
  }
  // Long enough for a fetch that the first paint would start to have sent its request.
  static void letAFetchStart(MainWindow& window) {
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(400);
  }
  static QLabel* line(const MainWindow& window) { return window.pages()->ratesLine(); }

  // Without config.dat, with the rates and their 90 days served by `server` (the window has no
  // file to be told their addresses by): the currency page shown once both have arrived.
  std::unique_ptr<MainWindow> startAloneWithRates(const LoopbackServer& server) {
    varnomel::net::RatesFetchOptions fetch;
    fetch.ratesAddress = server.url("/eurofxref-daily.xml");
    fetch.historyAddress = server.url("/eurofxref-hist-90d.xml");
    auto window = start(fetch);
    window->showCategory(kCurrencyCategory);
    [&] {
      QTRY_COMPARE_WITH_TIMEOUT(line(*window)->text(), Line(DaysAgo(1)), 10000);
      QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), std::size_t{2}, 10000);
    }();
    return window;
  }
  static LoopbackServer::Handler RatesAndNinetyDays() {
    return [](const CapturedRequest& r, LoopbackConnection& c) {
      c.send(Response(200, "OK", ForHistory(r) ? ThreeDays() : RatesDocument(DaysAgo(1))));
    };
  }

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
    QCOMPARE(DailyRequests(server), std::size_t{1});
    QCOMPARE(requests[0].requestLine, std::string("GET /eurofxref-daily.xml HTTP/1.1"));
    // The 90 days beside them.
    QCOMPARE(requests.size(), std::size_t{2});
    QCOMPARE(requests[1].requestLine, std::string("GET /eurofxref-hist-90d.xml HTTP/1.1"));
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
    QCOMPARE(window->fieldForUnit(kYuan)->text(), QStringLiteral("700.00"));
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
    // The rates of the cache stay, and the line says that the update failed.
    QVERIFY2(line(*window)->text().startsWith(Line(DaysAgo(2)) + QStringLiteral(" · 更新失败：")),
             qPrintable(line(*window)->text()));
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
    QCOMPARE(DailyRequests(server), std::size_t{1});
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
    QCOMPARE(DailyRequests(server), std::size_t{1});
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
    QCOMPARE(line(*window)->text(), Line(DaysAgo(1)) + QStringLiteral(" · 正在获取…"));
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

  // Money in its minor unit, in either display mode, whatever 小数保留位数 says for the others.
  void amountsShowInTheirCurrencysMinorUnit_data() {
    QTest::addColumn<QByteArray>("mode");
    QTest::newRow("significant digits") << QByteArray("有效数字");
    QTest::newRow("fixed decimals") << QByteArray("固定小数位");
  }
  void amountsShowInTheirCurrencysMinorUnit() {
    QFETCH(QByteArray, mode);
    WriteBytes(cachePath(), RatesDocument(DaysAgo(1)));
    configure(nullptr, "汇率获取日期=" + QByteArray::fromStdString(varnomel::TodayDate()) +
                           "\n小数保留位数=6\n是否千位分隔=1\n数值显示方式=" + mode + "\n");
    auto window = start();
    Type(window->fieldForUnit(kDollar), QStringLiteral("100"));
    QCOMPARE(window->fieldForUnit(kYuan)->text(), QStringLiteral("722.91"));
    QCOMPARE(window->fieldForUnit(kYen)->text(), QStringLiteral("15,603"));
    QCOMPARE(window->fieldForUnit(kWon)->text(), QStringLiteral("135,630"));
    Type(window->fieldForUnit(kYen), QStringLiteral("1"));
    QCOMPARE(window->fieldForUnit(kDollar)->text(), QStringLiteral("0.00641"));
    QCOMPARE(window->fieldForUnit(kYuan)->text(), QStringLiteral("0.0463"));
  }

  // The yuan's field tells its amount in financial uppercase and copies it.
  void theYuanFieldShowsAndCopiesItsUppercase() {
    WriteBytes(cachePath(), RatesDocument(DaysAgo(1)));
    configure(nullptr, "汇率获取日期=" + QByteArray::fromStdString(varnomel::TodayDate()) + "\n");
    auto window = start();
    QLineEdit* yuan = window->fieldForUnit(kYuan);
    Type(yuan, QStringLiteral("1234.56"));
    QVERIFY2(yuan->toolTip().startsWith(QStringLiteral("大写：壹仟贰佰叁拾肆元伍角陆分\n")),
             qPrintable(yuan->toolTip()));
    Commit(yuan, QStringLiteral("壹佰元整"));
    QCOMPARE(window->fieldForUnit(kEuro)->text(), QStringLiteral("12.73"));
    QVERIFY(yuan->toolTip().contains(QStringLiteral("大写：壹佰元整")));
    // A result written into it, from dollars.
    Type(window->fieldForUnit(kDollar), QStringLiteral("100"));
    QVERIFY2(yuan->toolTip().startsWith(QStringLiteral("大写：柒佰贰拾贰元玖角壹分")),
             qPrintable(yuan->toolTip()));

    QApplication::clipboard()->setText(QStringLiteral("before"));
    std::unique_ptr<QMenu> menu(
        window->pages()->fieldMenu(static_cast<varnomel::ui::InputField*>(yuan)));
    QAction* copy = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == QStringLiteral("复制大写金额")) copy = a;
    QVERIFY(copy);
    copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("柒佰贰拾贰元玖角壹分"));
    // No other field has it.
    std::unique_ptr<QMenu> other(window->pages()->fieldMenu(
        static_cast<varnomel::ui::InputField*>(window->fieldForUnit(kDollar))));
    for (QAction* a : other->actions()) QVERIFY(a->text() != QStringLiteral("复制大写金额"));
  }

  // 刷新汇率 with the switch off fetches nothing and says where to turn it on.
  void refreshWithTheSwitchOffSaysWhereToTurnItOn() {
    LoopbackServer server(Serve(Response(200, "OK", RatesDocument(DaysAgo(1)))));
    configure(&server, "获取汇率=0\n");
    auto window = start();
    letAFetchStart(*window);
    QAction* action = refresh(*window);
    QVERIFY(action);
    QVERIFY(window->generalMenu()->actions().contains(action));
    action->trigger();
    const QList<varnomel::ui::testing::Message> boxes = fixture_->takeMessages();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].text.contains(QStringLiteral("“获取汇率”已关闭")), qPrintable(boxes[0].text));
    QVERIFY(boxes[0].text.contains(QStringLiteral("设置 → 系统设置 → 常规")));
    QTest::qWait(200);
    QCOMPARE(server.connectionCount(), 0);
  }

  // With the switch on it fetches now, though today's answer is had, from the page's button as
  // from the menu, disabled while it runs; the keyboard reaches the button.
  void refreshFetchesNowAndIsDisabledWhileItRuns() {
    WriteBytes(cachePath(), RatesDocument(DaysAgo(3)));
    LoopbackServer server([](const CapturedRequest& r, LoopbackConnection& c) {
      c.pause(400ms);
      c.send(Response(200, "OK", ForHistory(r) ? ThreeDays() : RatesDocument(DaysAgo(1))));
    });
    configure(&server, "汇率获取日期=" + QByteArray::fromStdString(varnomel::TodayDate()) + "\n");
    auto window = start();
    letAFetchStart(*window);
    QCOMPARE(server.connectionCount(), 0);  // the day's answer is had
    QPushButton* button = window->pages()->refreshButton();
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QVERIFY(button->isEnabled());
    QVERIFY(button->focusPolicy() & Qt::TabFocus);
    QVERIFY(button->geometry().bottom() < window->fieldForUnit(kYuan)->geometry().top());
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QVERIFY(!button->isEnabled());
    QVERIFY(!refresh(*window)->isEnabled());
    QCOMPARE(line(*window)->text(), Line(DaysAgo(3)) + QStringLiteral(" · 正在获取…"));
    // The window goes on meanwhile.
    Type(window->fieldForUnit(kEuro), QStringLiteral("1"));
    QCOMPARE(window->fieldForUnit(kYuan)->text(), QStringLiteral("7.86"));
    QTRY_COMPARE_WITH_TIMEOUT(line(*window)->text(), Line(DaysAgo(1)), 10000);
    QVERIFY(refresh(*window)->isEnabled());
    QTRY_VERIFY(window->pages()->refreshButton()->isEnabled());
    QCOMPARE(DailyRequests(server), std::size_t{1});
  }

  // The rates line says why the fetch failed, when, and when it tries again.
  void theRatesLineSaysWhyTheFetchFailedAndWhenItTriesAgain() {
    WriteBytes(cachePath(), RatesDocument(DaysAgo(1)));
    auto now = std::make_shared<std::chrono::system_clock::time_point>(TodayAt(19, 4));
    varnomel::net::RatesFetchOptions fetch;
    fetch.clock = [now] { return *now; };
    fixture_->writeConfig(
        "[通用设置]\n记住最后类别=1\n最后的类别=25\n汇率地址=http://127.0.0.1:" +
        QByteArray::number(varnomel::test::ClosedPort()) + "/eurofxref-daily.xml\n");
    auto window = start(fetch);
    QTRY_COMPARE_WITH_TIMEOUT(
        line(*window)->text(),
        Line(DaysAgo(1)) + QStringLiteral(" · 更新失败：无法连接服务器（19:04），19:05 重试"), 10000);
    QVERIFY(line(*window)->toolTip().startsWith(QStringLiteral("未能连接汇率服务器")));
    // The retry fails as well: the next is five minutes on.
    *now = TodayAt(19, 5);
    auto* rates = window->findChild<varnomel::net::RatesFetch*>();
    QVERIFY(rates);
    QVERIFY(rates->retryIfDue());
    QTRY_COMPARE_WITH_TIMEOUT(
        line(*window)->text(),
        Line(DaysAgo(1)) + QStringLiteral(" · 更新失败：无法连接服务器（19:05），19:10 重试"), 10000);
    // Nothing answered: the day is not counted.
    QCOMPARE(fixture_->config().Read("通用设置", "汇率获取日期"), std::string());
  }

  // The program alone in a folder, without config.dat: it fetches, converts and writes nothing.
  void withoutConfigDatTheFolderStaysEmpty() {
    LoopbackServer server(RatesAndNinetyDays());
    {
      auto window = startAloneWithRates(server);
      Type(window->fieldForUnit(kDollar), QStringLiteral("100"));
      QCOMPARE(window->fieldForUnit(kYuan)->text(), QStringLiteral("722.91"));
      QTRY_VERIFY(window->pages()->trendChart() && window->pages()->trendChart()->isVisible());
      QCOMPARE(FolderEntries(fixture_->dirPath()), QStringList());
      window->close();
    }
    QTest::qWait(100);
    QCOMPARE(FolderEntries(fixture_->dirPath()), QStringList());
  }

  // The first save makes config.dat, and the rates of the run are written beside it.
  void theFirstSaveWritesTheRatesBesideTheNewConfigDat() {
    LoopbackServer server(RatesAndNinetyDays());
    auto window = startAloneWithRates(server);
    QCOMPARE(FolderEntries(fixture_->dirPath()), QStringList());
    // The options are applied: saved first, then taken by the window.
    QVERIFY(fixture_->config().Write(varnomel::kGeneralSection, varnomel::kKeyDecimals, "2"));
    window->takeSettings(varnomel::ReadGeneralSettings(fixture_->config().Load()));
    QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(cachePath()), RatesDocument(DaysAgo(1)), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(historyPath()), ThreeDays(), 10000);
  }

  // The chart of the focused currency against the yuan, from the cached 90 days, drawn once the
  // window is; nothing without them.
  void theChartShowsTheFocusedCurrencysNinetyDays() {
    WriteBytes(cachePath(), RatesDocument(DaysAgo(1)));
    WriteBytes(historyPath(), ThreeDays());
    configure(nullptr, "汇率获取日期=" + QByteArray::fromStdString(varnomel::TodayDate()) + "\n");
    auto window = start();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(window->pages()->trendChart());
    varnomel::ui::TrendChart* chart = window->pages()->trendChart();
    QTRY_VERIFY(chart->isVisible());
    QCOMPARE(chart->title(), QStringLiteral("美元 → 人民币 · 近 90 天"));
    const QString day5 = QString::fromStdString(DaysAgo(5).substr(5));
    const QString day4 = QString::fromStdString(DaysAgo(4).substr(5));
    const QString day1 = QString::fromStdString(DaysAgo(1).substr(5));
    // 7.8551 yuan a euro over 1.10, 1.05 and 1.0866 dollars a euro.
    QCOMPARE(chart->labels(),
             QStringList({day5 + QStringLiteral("  7.141"), day1 + QStringLiteral("  7.229"),
                          QStringLiteral("最低 7.141（%1）").arg(day5),
                          QStringLiteral("最高 7.481（%1）").arg(day4)}));
    // Right of the fields, under the button, on the page.
    QVERIFY(chart->geometry().left() > window->captionForUnit(kYuan + 20)->geometry().right());
    QVERIFY(chart->geometry().top() > window->pages()->refreshButton()->geometry().bottom());
    QVERIFY(chart->geometry().right() < window->pages()->width());
    QVERIFY(!chart->grab().isNull());

    window->fieldForUnit(kYen)->setFocus();
    QTRY_COMPARE(chart->title(), QStringLiteral("日元 → 人民币 · 近 90 天"));
    // The yuan's own field keeps the last currency shown.
    window->fieldForUnit(kYuan)->setFocus();
    QTest::qWait(50);
    QCOMPARE(chart->title(), QStringLiteral("日元 → 人民币 · 近 90 天"));
    // A currency the 90 days do not hold: nothing, rather than a flat line.
    window->fieldForUnit(kYuan + 14)->setFocus();  // 冰岛克朗
    QTRY_VERIFY(!chart->isVisible());
    QVERIFY(chart->labels().isEmpty());
  }

  void withoutHistoryThereIsNoChart() {
    WriteBytes(cachePath(), RatesDocument(DaysAgo(1)));
    configure(nullptr, "汇率获取日期=" + QByteArray::fromStdString(varnomel::TodayDate()) + "\n");
    auto window = start();
    letAFetchStart(*window);
    QVERIFY(!window->pages()->trendChart() || !window->pages()->trendChart()->isVisible());
  }
};

QTEST_MAIN(MainWindowRatesTest)
#include "mainwindow_rates_test.moc"
