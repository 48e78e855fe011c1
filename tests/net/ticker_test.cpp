// The tickers on real labels, fed by an HTTP server on 127.0.0.1.
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <string>

#include "net/cookiejar.h"
#include "net/feed.h"
#include "net/ticker.h"
#include "productconfig.h"
#include "tests/net/linkcatcher.h"
#include "tests/net/loopbackserver.h"

using varnomel::net::Ticker;
using varnomel::net::TickerFeed;
using varnomel::net::TickerKind;
using varnomel::test::CapturedRequest;
using varnomel::test::LoopbackConnection;
using varnomel::test::LoopbackServer;
using varnomel::test::Response;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(TickerKind)

namespace {

const std::string kMessages(varnomel::net::kMessageMarker);
const std::string kAdverts(varnomel::net::kAdvertMarker);
const QString kCaption = QStringLiteral("初始标题");
constexpr char kLinkUrl[] = "https://links.varnomel.invalid/news";
constexpr int kTickMs = 50;

LoopbackServer::Handler Serve(std::string body) {
  return
      [body](const CapturedRequest&, LoopbackConnection& c) { c.send(Response(200, "OK", body)); };
}

TickerFeed FeedFrom(const std::string& url) {
  return {url, kLinkUrl, kTickMs, kCaption.toStdString()};
}

}  // namespace

class TickerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(cookies_.isValid());
    varnomel::net::SetCookieFilePath(cookies_.filePath("cookies.txt").toStdString());
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &links_, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &links_, "open");
  }
  void cleanupTestCase() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
  }
  void init() { links_.opened.clear(); }

  void labelStartsWithItsCaptionAsPlainText() {
    QLabel label(QStringLiteral("<b>design text</b>"));
    Ticker messages(TickerKind::Messages, &label, FeedFrom("http://127.0.0.1:1/"));
    QCOMPARE(label.text(), kCaption);
    QCOMPARE(label.textFormat(), Qt::PlainText);
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(messages.timer()->objectName(), QStringLiteral("消息显示时钟"));
    QVERIFY(!messages.timer()->isActive());

    QLabel advertLabel;
    Ticker adverts(TickerKind::Adverts, &advertLabel, TickerFeed::Default(TickerKind::Adverts));
    QCOMPARE(adverts.timer()->objectName(), QStringLiteral("广告显示时钟"));
    QCOMPARE(advertLabel.text(), QString::fromUtf8(VARNOMEL_ADVERT_CAPTION));
  }

  void rotationShowsTheFirstItemTwiceAfterEachWrap() {
    LoopbackServer server(Serve(kMessages + "::A|B|C"));
    QLabel label;
    Ticker ticker(TickerKind::Messages, &label, FeedFrom(server.url("/messages")));
    QStringList shown;
    connect(ticker.timer(), &QTimer::timeout, &label, [&] { shown << label.text(); });
    ticker.start();
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= 9, 5000);
    QCOMPARE(shown.mid(0, 9), (QStringList{"A", "B", "C", "A", "A", "B", "C", "A", "A"}));
    QCOMPARE(ticker.timer()->interval(), kTickMs);
    QCOMPARE(server.requests().size(), std::size_t{1});  // one fetch per run, no refresh
    QCOMPARE(server.requests()[0].requestLine, std::string("GET /messages HTTP/1.1"));
  }

  void acceptedFeeds_data() {
    QTest::addColumn<TickerKind>("kind");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected");
    const auto bytes = [](const std::string& s) {
      return QByteArray(s.data(), qsizetype(s.size()));
    };
    QTest::newRow("without a separator the one text stays")
        << TickerKind::Messages << bytes(kMessages + "::Hello")
        << QStringList{"Hello", "Hello", "Hello"};
    QTest::newRow("a separator only in the skipped bytes splits into the whole payload")
        << TickerKind::Messages << bytes(kMessages + "||Hello")
        << QStringList{"Hello", "Hello", "Hello"};
    QTest::newRow("an empty payload without separator shows an empty caption")
        << TickerKind::Messages << bytes(kMessages + "::") << QStringList{"", ""};
    QTest::newRow("gbk items are shown decoded")
        << TickerKind::Adverts << bytes(kAdverts + "\r\n\xD6\xD0\xCE\xC4|\xB9\xE3\xB8\xE6")
        << QStringList{"中文", "广告", "中文", "中文"};
    QTest::newRow("a pipe trail byte does not split its character")
        << TickerKind::Messages
        << bytes(kMessages +
                 "::a\x81\x7C"
                 "b")
        << QStringList{QStringLiteral("a亅b")};
    QTest::newRow("a payload over 1000 bytes is cut inside a character")
        << TickerKind::Messages
        << bytes(kMessages + "::" + std::string(999, 'x') + "\xD6\xD0tail|z")
        << QStringList{QString(999, QChar('x')) + QChar(0xFFFD)};
  }

  void acceptedFeeds() {
    QFETCH(TickerKind, kind);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);
    LoopbackServer server(Serve(body.toStdString()));
    QLabel label;
    Ticker ticker(kind, &label, FeedFrom(server.url("/feed")));
    QStringList shown;
    connect(ticker.timer(), &QTimer::timeout, &label, [&] { shown << label.text(); });
    ticker.start();
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= expected.size(), 5000);
    QCOMPARE(shown.mid(0, expected.size()), expected);
  }

  void rejectedFeeds_data() {
    QTest::addColumn<TickerKind>("kind");
    QTest::addColumn<QByteArray>("response");
    const auto ok = [](const std::string& body) {
      const std::string r = Response(200, "OK", body);
      return QByteArray(r.data(), qsizetype(r.size()));
    };
    QTest::newRow("an html page") << TickerKind::Messages
                                  << ok("<html><body>hi|there</body></html>");
    QTest::newRow("the advert feed's body on the message ticker")
        << TickerKind::Messages << ok(kAdverts + "::A|B");
    QTest::newRow("the message feed's body on the advert ticker")
        << TickerKind::Adverts << ok(kMessages + "::A|B");
    QTest::newRow("an empty body") << TickerKind::Messages << ok("");
    const std::string notFound = Response(404, "Not Found", "<h1>404</h1>");
    QTest::newRow("a 404 page") << TickerKind::Adverts
                                << QByteArray(notFound.data(), qsizetype(notFound.size()));
    QTest::newRow("a connection closed without an answer") << TickerKind::Messages << QByteArray();
  }

  void rejectedFeeds() {
    QFETCH(TickerKind, kind);
    QFETCH(QByteArray, response);
    LoopbackServer server([response](const CapturedRequest&, LoopbackConnection& c) {
      c.send(std::string_view(response.constData(), std::size_t(response.size())));
    });
    QLabel label;
    Ticker ticker(kind, &label, FeedFrom(server.url("/feed")));
    ticker.start();
    QVERIFY(server.waitForRequests(1, 2s));
    QTest::qWait(300);
    QVERIFY(!ticker.timer()->isActive());
    QCOMPARE(label.text(), kCaption);
  }

  void refusedConnectionLeavesTheTickerIdle() {
    QLabel label;
    Ticker ticker(
        TickerKind::Messages, &label,
        FeedFrom("http://127.0.0.1:" + std::to_string(varnomel::test::ClosedPort()) + "/"));
    ticker.start();
    QTest::qWait(400);
    QVERIFY(!ticker.timer()->isActive());
    QCOMPARE(label.text(), kCaption);
  }

  void emptyListNeverChangesTheLabel() {
    LoopbackServer server(Serve(kMessages + "||"));
    QLabel label;
    Ticker ticker(TickerKind::Messages, &label, FeedFrom(server.url("/feed")));
    QSignalSpy ticks(ticker.timer(), &QTimer::timeout);
    ticker.start();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 5000);
    QCOMPARE(label.text(), kCaption);
  }

  void leftPressOpensTheLinkEvenBeforeAnyFetch() {
    QLabel label;
    Ticker ticker(TickerKind::Adverts, &label, FeedFrom("http://127.0.0.1:1/"));
    QTest::mousePress(&label, Qt::RightButton);
    QTest::mousePress(&label, Qt::MiddleButton);
    QVERIFY(links_.opened.isEmpty());
    QTest::mousePress(&label, Qt::LeftButton);
    QCOMPARE(links_.opened, QList<QUrl>{QUrl(kLinkUrl)});
    ticker.openLink();
    QCOMPARE(links_.opened.size(), 2);
  }

  void fixedLinkOpensTheMessageAddress() {
    QLabel label(QStringLiteral("<i>x</i>"));
    varnomel::net::InstallFixedLink(&label);
    QCOMPARE(label.text(), varnomel::net::FixedLinkCaption());
    QCOMPARE(label.text(), QString::fromUtf8(VARNOMEL_LINK_CAPTION));
    QCOMPARE(label.textFormat(), Qt::PlainText);
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    QTest::mousePress(&label, Qt::LeftButton);
    QCOMPARE(links_.opened, QList<QUrl>{QUrl(QString::fromUtf8(VARNOMEL_MESSAGE_LINK_URL))});
  }

  void lateReplyNeverReachesADestroyedTicker() {
    LoopbackServer server([](const CapturedRequest&, LoopbackConnection& c) {
      c.pause(400ms);
      c.send(Response(200, "OK", kMessages + "::late|reply"));
    });
    QLabel label;
    auto ticker = std::make_unique<Ticker>(TickerKind::Messages, &label, FeedFrom(server.url("/")));
    ticker->start();
    QVERIFY(server.waitForRequests(1, 2s));
    ticker.reset();  // returns at once: nothing waits for the fetch
    QTest::qWait(800);
    QCOMPARE(label.text(), kCaption);
  }

  void closingTheWindowDuringAFetchDoesNotWait() {
    LoopbackServer server([](const CapturedRequest&, LoopbackConnection& c) {
      c.waitForClientClose(5s);  // never answers
    });
    auto window = std::make_unique<QWidget>();
    auto* label = new QLabel(window.get());
    auto* ticker = new Ticker(TickerKind::Messages, label, FeedFrom(server.url("/")), window.get());
    QPointer<Ticker> watch(ticker);
    ticker->start();
    window->show();
    QVERIFY(server.waitForRequests(1, 2s));
    window.reset();
    QVERIFY(watch.isNull());
    QTest::qWait(100);
  }

  // The two tickers of the main window's layout side by side, each with its own feed.
  void bothTickersRotateOnOneWindow() {
    LoopbackServer server([](const CapturedRequest& r, LoopbackConnection& c) {
      if (r.requestLine.find("/messages") != std::string::npos)
        c.send(Response(200, "OK", kMessages + "::A|B|C"));
      else
        c.send(Response(200, "OK", kAdverts + "::X|Y"));
    });
    QWidget window;
    window.resize(946, 493);
    auto* messageLabel = new QLabel(&window);
    messageLabel->setObjectName(QStringLiteral("消息标签"));
    messageLabel->setGeometry(224, 24, 536, 24);
    auto* advertLabel = new QLabel(&window);
    advertLabel->setObjectName(QStringLiteral("广告透明标签"));
    advertLabel->setGeometry(361, 448, 575, 21);
    auto* messages =
        new Ticker(TickerKind::Messages, messageLabel, FeedFrom(server.url("/messages")), &window);
    messages->start();
    window.show();
    auto* adverts =
        new Ticker(TickerKind::Adverts, advertLabel, FeedFrom(server.url("/adverts")), &window);
    adverts->start();

    QStringList shownMessages, shownAdverts;
    connect(messages->timer(), &QTimer::timeout, messageLabel,
            [&] { shownMessages << messageLabel->text(); });
    connect(adverts->timer(), &QTimer::timeout, advertLabel,
            [&] { shownAdverts << advertLabel->text(); });
    QTRY_VERIFY_WITH_TIMEOUT(shownMessages.size() >= 6 && shownAdverts.size() >= 5, 5000);
    QCOMPARE(shownMessages.mid(0, 6), (QStringList{"A", "B", "C", "A", "A", "B"}));
    QCOMPARE(shownAdverts.mid(0, 5), (QStringList{"X", "Y", "X", "X", "Y"}));
    QCOMPARE(window.findChild<QTimer*>(QStringLiteral("消息显示时钟")), messages->timer());
    QCOMPARE(window.findChild<QTimer*>(QStringLiteral("广告显示时钟")), adverts->timer());
  }

 private:
  QTemporaryDir cookies_;
  LinkCatcher links_;
};

QTEST_MAIN(TickerTest)
#include "ticker_test.moc"
