// The tickers on the real main window, with both feeds served from 127.0.0.1.
#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <string>

#include "net/cookiejar.h"
#include "net/feed.h"
#include "productconfig.h"
#include "tests/net/linkcatcher.h"
#include "tests/gui/guifixture.h"
#include "tests/net/loopbackserver.h"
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

    auto* messageLabel = window.findChild<QLabel*>(QStringLiteral("消息标签"));
    auto* advertLabel = window.findChild<QLabel*>(QStringLiteral("广告透明标签"));
    auto* messageTimer = window.findChild<QTimer*>(QStringLiteral("消息显示时钟"));
    auto* advertTimer = window.findChild<QTimer*>(QStringLiteral("广告显示时钟"));
    QVERIFY(messageLabel && advertLabel && messageTimer && advertTimer);
    QCOMPARE(messageLabel->textFormat(), Qt::PlainText);

    QStringList messages, adverts;
    connect(messageTimer, &QTimer::timeout, messageLabel,
            [&] { messages << messageLabel->text(); });
    connect(advertTimer, &QTimer::timeout, advertLabel, [&] { adverts << advertLabel->text(); });
    QTRY_VERIFY_WITH_TIMEOUT(messages.size() >= 6 && adverts.size() >= 5, 8000);
    QCOMPARE(messages.mid(0, 6), (QStringList{"A", "B", "C", "A", "A", "B"}));
    QCOMPARE(adverts.mid(0, 5), (QStringList{"广告X", "Y", "广告X", "广告X", "Y"}));

    QTest::mousePress(messageLabel, Qt::LeftButton);
    QTest::mousePress(advertLabel, Qt::LeftButton);
    auto* fixedLink = window.findChild<QLabel*>(QStringLiteral("透明标签33"));
    QVERIFY(fixedLink);
    QTest::mousePress(fixedLink, Qt::LeftButton);
    QCOMPARE(links_.opened, (QList<QUrl>{QUrl(kMessageLink), QUrl(kAdvertLink),
                                         QUrl(QString::fromUtf8(VARNOMEL_MESSAGE_LINK_URL))}));
    QVERIFY(fixture.boxes().isEmpty());
  }

 private:
  QTemporaryDir cookies_;
  LinkCatcher links_;
};

QTEST_MAIN(MainWindowTickerTest)
#include "mainwindow_ticker_test.moc"
