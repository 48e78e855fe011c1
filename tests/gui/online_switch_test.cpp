// The switch 显示在线消息 against a real HTTP server on 127.0.0.1: off, the main window sends no
// request at all and its two ticker labels stay empty; turned on in the running window, both
// feeds are fetched at once.
#include <QLabel>
#include <QTest>
#include <chrono>

#include "core/config/settings.h"
#include "net/feed.h"
#include "tests/net/loopbackserver.h"
#include "tests/support/guifixture.h"
#include "ui/mainwindow.h"

using varnomel::test::CapturedRequest;
using varnomel::test::LoopbackConnection;
using varnomel::test::LoopbackServer;

class OnlineSwitchTest : public QObject {
  Q_OBJECT

 private slots:
  void offSendsNothingAndOnFetchesAtOnce() {
    LoopbackServer server([](const CapturedRequest&, LoopbackConnection& c) {
      c.send(
          varnomel::test::Response(200, "OK", std::string(varnomel::net::kMessageMarker) + "::A"));
    });
    varnomel::ui::testing::GuiFixture fixture;
    fixture.writeSettings("显示在线消息=0\n");
    auto options = fixture.options();
    options.messages = {server.url("/messages"), "https://links.varnomel.invalid/", 60, "消息"};
    options.adverts = {server.url("/adverts"), "https://links.varnomel.invalid/", 60, "广告"};
    options.startTickers = true;
    varnomel::ui::MainWindow window(options);
    QVERIFY(!window.settings().onlineMessages);
    QTest::qWait(800);
    QCOMPARE(server.connectionCount(), 0);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("消息标签"))->text(), QString());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("广告透明标签"))->text(), QString());

    varnomel::GeneralSettings on = window.settings();
    on.onlineMessages = true;
    window.takeSettings(on);
    // The fetches start from the event loop once the window has painted: let it run meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(server.waitForRequests(2, std::chrono::milliseconds(0)), 10000);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("广告透明标签"))->text(),
             QStringLiteral("广告"));
    QVERIFY(fixture.boxes().isEmpty());
  }
};

QTEST_MAIN(OnlineSwitchTest)
#include "online_switch_test.moc"
