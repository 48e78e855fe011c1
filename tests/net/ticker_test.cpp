// The tickers, observed through the texts they give to show, fed by an HTTP server on 127.0.0.1.
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "net/cookiejar.h"
#include "net/feed.h"
#include "net/ticker.h"
#include "productconfig.h"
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

// The texts a ticker has given to show so far, in order.
QStringList Texts(const QSignalSpy& shown) {
  QStringList texts;
  for (const QList<QVariant>& arguments : shown) texts << arguments.at(0).toString();
  return texts;
}

}  // namespace

class TickerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(cookies_.isValid());
    varnomel::net::SetCookieFilePath(cookies_.filePath("cookies.txt").toStdString());
  }

  void theCaptionComesFirstAndTheTimerWaits() {
    Ticker messages(TickerKind::Messages, FeedFrom("http://127.0.0.1:1/"));
    QSignalSpy shown(&messages, &Ticker::textChanged);
    QVERIFY(shown.isEmpty());  // nothing to show before the window asks
    messages.showCaption();
    QCOMPARE(Texts(shown), QStringList{kCaption});
    QCOMPARE(messages.timer()->objectName(), QStringLiteral("消息显示时钟"));
    QVERIFY(!messages.timer()->isActive());
    QCOMPARE(messages.linkUrl(), std::string(kLinkUrl));

    Ticker adverts(TickerKind::Adverts, TickerFeed::Default(TickerKind::Adverts));
    QSignalSpy advertShown(&adverts, &Ticker::textChanged);
    adverts.showCaption();
    QCOMPARE(adverts.timer()->objectName(), QStringLiteral("广告显示时钟"));
    QCOMPARE(Texts(advertShown), QStringList{QString::fromUtf8(VARNOMEL_ADVERT_CAPTION)});
    QCOMPARE(adverts.linkUrl(), std::string(VARNOMEL_ADVERT_LINK_URL));
  }

  void rotationShowsTheFirstItemTwiceAfterEachWrap() {
    LoopbackServer server(Serve(kMessages + "::A|B|C"));
    Ticker ticker(TickerKind::Messages, FeedFrom(server.url("/messages")));
    QSignalSpy shown(&ticker, &Ticker::textChanged);
    ticker.start();
    QCOMPARE(Texts(shown), QStringList{kCaption});  // at once, before any fetch has finished
    ticker.start();                                 // a second start neither shows nor fetches
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= 10, 5000);
    QCOMPARE(Texts(shown).mid(0, 10),
             (QStringList{kCaption, "A", "B", "C", "A", "A", "B", "C", "A", "A"}));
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
    Ticker ticker(kind, FeedFrom(server.url("/feed")));
    QSignalSpy shown(&ticker, &Ticker::textChanged);
    ticker.start();
    expected.prepend(kCaption);
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= expected.size(), 5000);
    QCOMPARE(Texts(shown).mid(0, expected.size()), expected);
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
    Ticker ticker(kind, FeedFrom(server.url("/feed")));
    QSignalSpy shown(&ticker, &Ticker::textChanged);
    ticker.start();
    // The fetch starts from the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests().empty(), 2000);
    QTest::qWait(300);
    QVERIFY(!ticker.timer()->isActive());
    QCOMPARE(Texts(shown), QStringList{kCaption});
  }

  void refusedConnectionLeavesTheTickerIdle() {
    Ticker ticker(
        TickerKind::Messages,
        FeedFrom("http://127.0.0.1:" + std::to_string(varnomel::test::ClosedPort()) + "/"));
    QSignalSpy shown(&ticker, &Ticker::textChanged);
    ticker.start();
    QTest::qWait(400);
    QVERIFY(!ticker.timer()->isActive());
    QCOMPARE(Texts(shown), QStringList{kCaption});
  }

  void emptyListNeverChangesTheText() {
    LoopbackServer server(Serve(kMessages + "||"));
    Ticker ticker(TickerKind::Messages, FeedFrom(server.url("/feed")));
    QSignalSpy shown(&ticker, &Ticker::textChanged);
    QSignalSpy ticks(ticker.timer(), &QTimer::timeout);
    ticker.start();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 5000);
    QCOMPARE(Texts(shown), QStringList{kCaption});
  }

  void lateReplyNeverReachesADestroyedTicker() {
    LoopbackServer server([](const CapturedRequest&, LoopbackConnection& c) {
      c.pause(400ms);
      c.send(Response(200, "OK", kMessages + "::late|reply"));
    });
    auto ticker = std::make_unique<Ticker>(TickerKind::Messages, FeedFrom(server.url("/")));
    QObject window;
    QStringList shown;
    connect(ticker.get(), &Ticker::textChanged, &window, [&](const QString& t) { shown << t; });
    ticker->start();
    // The fetch starts from the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests().empty(), 2000);
    ticker.reset();  // returns at once: nothing waits for the fetch
    QTest::qWait(800);
    QCOMPARE(shown, QStringList{kCaption});
  }

  void closingTheWindowDuringAFetchDoesNotWait() {
    LoopbackServer server([](const CapturedRequest&, LoopbackConnection& c) {
      c.waitForClientClose(5s);  // never answers
    });
    auto window = std::make_unique<QObject>();
    auto* ticker = new Ticker(TickerKind::Messages, FeedFrom(server.url("/")), window.get());
    QPointer<Ticker> watch(ticker);
    ticker->start();
    // The fetch starts from the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests().empty(), 2000);
    window.reset();
    QVERIFY(watch.isNull());
    QTest::qWait(100);
  }

  // The two tickers of one window side by side, each with its own feed.
  void bothTickersRotateOnOneWindow() {
    LoopbackServer server([](const CapturedRequest& r, LoopbackConnection& c) {
      if (r.requestLine.find("/messages") != std::string::npos)
        c.send(Response(200, "OK", kMessages + "::A|B|C"));
      else
        c.send(Response(200, "OK", kAdverts + "::X|Y"));
    });
    QObject window;
    auto* messages = new Ticker(TickerKind::Messages, FeedFrom(server.url("/messages")), &window);
    auto* adverts = new Ticker(TickerKind::Adverts, FeedFrom(server.url("/adverts")), &window);
    QSignalSpy shownMessages(messages, &Ticker::textChanged);
    QSignalSpy shownAdverts(adverts, &Ticker::textChanged);
    messages->start();
    adverts->start();
    QTRY_VERIFY_WITH_TIMEOUT(shownMessages.size() >= 7 && shownAdverts.size() >= 6, 5000);
    QCOMPARE(Texts(shownMessages).mid(1, 6), (QStringList{"A", "B", "C", "A", "A", "B"}));
    QCOMPARE(Texts(shownAdverts).mid(1, 5), (QStringList{"X", "Y", "X", "X", "Y"}));
    QCOMPARE(window.findChild<QTimer*>(QStringLiteral("消息显示时钟")), messages->timer());
    QCOMPARE(window.findChild<QTimer*>(QStringLiteral("广告显示时钟")), adverts->timer());
  }

 private:
  QTemporaryDir cookies_;
};

QTEST_GUILESS_MAIN(TickerTest)
#include "ticker_test.moc"
