// The tickers on the real main window, with both feeds served from 127.0.0.1.
#include <link.h>

#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <cstring>
#include <string>

#include "net/cookiejar.h"
#include "net/feed.h"
#include "productconfig.h"
#include "tests/net/linkcatcher.h"
#include "tests/net/loopbackserver.h"
#include "tests/support/guifixture.h"
#include "ui/mainwindow.h"

using varnomel::test::CapturedRequest;
using varnomel::test::LoopbackConnection;
using varnomel::test::LoopbackServer;
using varnomel::test::Response;

namespace {
const std::string kMessages(varnomel::net::kMessageMarker);
const std::string kAdverts(varnomel::net::kAdvertMarker);
constexpr char kMessageLink[] = "https://links.varnomel.invalid/news";
constexpr char kAdvertLink[] = "https://links.varnomel.invalid/offers";

QLabel* Label(const QWidget& window, const char* name) {
  return window.findChild<QLabel*>(QString::fromUtf8(name));
}

// Whether libcurl is mapped into this process.
bool CurlLoaded() {
  return dl_iterate_phdr(
             [](dl_phdr_info* info, size_t, void*) {
               return info->dlpi_name && std::strstr(info->dlpi_name, "libcurl") ? 1 : 0;
             },
             nullptr) != 0;
}
}  // namespace

class MainWindowTickerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(cookies_.isValid());
    varnomel::net::SetCookieFilePath(cookies_.filePath("cookies.txt").toStdString());
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &links_, "open");
    varnomel::ui::testing::UseProductLook();
  }
  void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
  void init() { links_.opened.clear(); }

  // First of the cases, while nothing has made a request in this process yet: the HTTP library
  // is loaded by the first fetch, which waits for the window's first paint, and unloaded once
  // both fetches are over.
  void theHttpLibraryIsLoadedOnlyAfterTheWindowIsPaintedAndOnlyForTheFetches() {
    if (CurlLoaded()) QSKIP("libcurl was loaded before this case ran");
    std::atomic<bool> loadedWhileServed{true};
    LoopbackServer server([&loadedWhileServed](const CapturedRequest&, LoopbackConnection& c) {
      if (!CurlLoaded()) loadedWhileServed = false;
      c.send(Response(200, "OK", kMessages + "::A"));
    });
    varnomel::ui::testing::GuiFixture fixture;
    auto options = fixture.options();
    options.messages = {server.url("/messages"), kMessageLink, 60, "消息"};
    options.adverts = {server.url("/adverts"), kAdvertLink, 60, "广告"};
    options.startTickers = true;
    varnomel::ui::MainWindow window(options);
    bool paintedWithoutCurl = false;
    struct PaintWatch : QObject {
      bool* seen;
      explicit PaintWatch(bool* s) : seen(s) {}
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !CurlLoaded()) *seen = true;
        return false;
      }
    } paints(&paintedWithoutCurl);
    window.installEventFilter(&paints);
    QVERIFY(!CurlLoaded());
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() == 2, 5000);
    QVERIFY(paintedWithoutCurl);
    QVERIFY(loadedWhileServed);
    QTRY_VERIFY_WITH_TIMEOUT(!CurlLoaded(), 5000);
  }

  void bothFeedsRotateAndTheLabelsOpenTheirLinks() {
    LoopbackServer server([](const CapturedRequest& r, LoopbackConnection& c) {
      if (r.requestLine.find("/messages") != std::string::npos)
        c.send(Response(200, "OK", kMessages + "::A|B|C"));
      else
        c.send(Response(200, "OK",
                        kAdverts + "::\xB9\xE3\xB8\xE6"
                                   "X|Y"));
    });
    varnomel::ui::testing::GuiFixture fixture;
    fixture.writeSettings("记住最后类别=0\n");
    auto options = fixture.options();
    options.messages = {server.url("/messages"), kMessageLink, 60, "消息"};
    options.adverts = {server.url("/adverts"), kAdvertLink, 60, "广告"};
    options.startTickers = true;
    varnomel::ui::MainWindow window(options);

    QLabel* messageLabel = Label(window, "消息标签");
    QLabel* advertLabel = Label(window, "广告透明标签");
    auto* messageTimer = window.findChild<QTimer*>(QStringLiteral("消息显示时钟"));
    auto* advertTimer = window.findChild<QTimer*>(QStringLiteral("广告显示时钟"));
    QVERIFY(messageLabel && advertLabel && messageTimer && advertTimer);
    // The captions stand from the start, before either fetch has had time to finish.
    QCOMPARE(messageLabel->text(), QStringLiteral("消息"));
    QCOMPARE(advertLabel->text(), QStringLiteral("广告"));

    QStringList messages, adverts;
    connect(messageTimer, &QTimer::timeout, messageLabel,
            [&] { messages << messageLabel->text(); });
    connect(advertTimer, &QTimer::timeout, advertLabel, [&] { adverts << advertLabel->text(); });
    QTRY_VERIFY_WITH_TIMEOUT(messages.size() >= 6 && adverts.size() >= 5, 8000);
    QCOMPARE(messages.mid(0, 6), (QStringList{"A", "B", "C", "A", "A", "B"}));
    QCOMPARE(adverts.mid(0, 5), (QStringList{"广告X", "Y", "广告X", "广告X", "Y"}));

    QTest::mousePress(messageLabel, Qt::LeftButton);
    QTest::mousePress(advertLabel, Qt::LeftButton);
    QLabel* fixedLink = Label(window, "透明标签33");
    QVERIFY(fixedLink);
    QTest::mousePress(fixedLink, Qt::LeftButton);
    QCOMPARE(links_.opened, (QList<QUrl>{QUrl(kMessageLink), QUrl(kAdvertLink),
                                         QUrl(QString::fromUtf8(VARNOMEL_MESSAGE_LINK_URL))}));
    QVERIFY(fixture.boxes().isEmpty());
  }

  // Without any fetch: the captions as plain text, and each label opens its address on a left
  // press only; the fixed link opens the product's message address, not the feed's.
  void theLabelsOpenTheirLinksBeforeAnyFetch() {
    varnomel::ui::testing::GuiFixture fixture;
    auto options = fixture.options();
    options.messages = {"http://127.0.0.1:1/", kMessageLink, 60, "<b>消息</b>"};
    options.adverts = {"http://127.0.0.1:1/", kAdvertLink, 60, "<i>广告</i>"};
    varnomel::ui::MainWindow window(options);

    QCOMPARE(Label(window, "消息标签")->text(), QStringLiteral("<b>消息</b>"));
    QCOMPARE(Label(window, "广告透明标签")->text(), QStringLiteral("<i>广告</i>"));
    QCOMPARE(Label(window, "透明标签33")->text(), QString::fromUtf8(VARNOMEL_LINK_CAPTION));
    for (const char* name : {"消息标签", "广告透明标签", "透明标签33"}) {
      QLabel* label = Label(window, name);
      QCOMPARE(label->textFormat(), Qt::PlainText);
      QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
      QTest::mousePress(label, Qt::RightButton);
      QTest::mousePress(label, Qt::MiddleButton);
    }
    QVERIFY(links_.opened.isEmpty());

    QTest::mousePress(Label(window, "透明标签33"), Qt::LeftButton);
    QTest::mousePress(Label(window, "广告透明标签"), Qt::LeftButton);
    QTest::mousePress(Label(window, "消息标签"), Qt::LeftButton);
    QCOMPARE(links_.opened, (QList<QUrl>{QUrl(QString::fromUtf8(VARNOMEL_MESSAGE_LINK_URL)),
                                         QUrl(kAdvertLink), QUrl(kMessageLink)}));
    QVERIFY(!window.findChild<QTimer*>(QStringLiteral("消息显示时钟"))->isActive());
    QVERIFY(fixture.boxes().isEmpty());
  }

 private:
  QTemporaryDir cookies_;
  LinkCatcher links_;
};

QTEST_MAIN(MainWindowTickerTest)
#include "mainwindow_ticker_test.moc"
