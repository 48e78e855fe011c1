// The main window on Qt's real Windows platform, as a Windows desktop (here Wine on an X server)
// runs it: its first paint on the screen, the mouse and the keyboard through the system's own
// input (SendInput), the categories, the find box, the options dialog saving config.dat as the
// program writes it, the tray, and the currency rates fetched through libcurl from a server on
// 127.0.0.1. Slow under Wine, so each case is one short walk.
#include <windows.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/money/rates.h"
#include "core/text/gbk.h"
#include "net/cookiejar.h"
#include "runtime/tray.h"
#include "tests/net/loopbackserver.h"
#include "tests/support/guifixture.h"
#include "tests/support/ratesdocument.h"
#include "ui/categorypages.h"
#include "ui/findbox.h"
#include "ui/mainwindow.h"
#include "ui/openers.h"

using varnomel::ui::MainWindow;
using varnomel::ui::testing::GuiFixture;

namespace {

// Generous: under Wine each event takes its way through the X server and back.
constexpr int kPatience = 20000;

void Send(INPUT input) { SendInput(1, &input, sizeof input); }

void Key(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  Send(input);
}

void Press(WORD key, WORD modifier = 0) {
  if (modifier) Key(modifier, true);
  Key(key, true);
  Key(key, false);
  if (modifier) Key(modifier, false);
}

// Types ASCII letters and digits as the keyboard would.
void TypeKeys(const char* text) {
  for (const char* c = text; *c; ++c) {
    const SHORT scan = VkKeyScanA(*c);
    Press(LOBYTE(scan), (HIBYTE(scan) & 1) ? VK_SHIFT : 0);
  }
}

// A left click in the middle of the widget, with the system's cursor.
void Click(QWidget* widget) {
  const QPoint centre = widget->mapToGlobal(widget->rect().center());
  const qreal ratio = widget->devicePixelRatioF();
  SetCursorPos(static_cast<int>(centre.x() * ratio), static_cast<int>(centre.y() * ratio));
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  Send(input);
  input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  Send(input);
}

QTabWidget* Pages(MainWindow& window) {
  return window.findChild<QTabWidget*>(QStringLiteral("选择夹1"));
}

// config.dat as the fixture writes it, converted to GBK as the shipped one is.
void WriteGbkConfig(GuiFixture& fixture, const QByteArray& utf8) {
  std::string gbk;
  QVERIFY(varnomel::Utf8ToGbk(utf8.toStdString(), &gbk));
  QFile file(fixture.configPath());
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(gbk.data(), static_cast<qint64>(gbk.size()));
}

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<GuiFixture> fixture_;

  std::unique_ptr<MainWindow> startShipped() {
    fixture_->copyConfig(QStringLiteral(VARNOMEL_SHIPPED_CONFIG));
    auto window = fixture_->start(varnomel::Tray::SystemTrayAvailable());
    if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
    return window;
  }

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
      QSKIP("no X display for Wine to show the windows on (scripts/windows.sh starts Xvfb)");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
    varnomel::ui::testing::UseProductLook();
    varnomel::net::SetCookieFilePath({});
  }
  void init() { fixture_ = std::make_unique<GuiFixture>(); }
  void cleanup() {
    fixture_->verifyNothingLeft();
    fixture_.reset();
  }

  void theFirstPaintReachesTheScreen() {
    auto window = startShipped();
    QVERIFY(window);
    // What the screen shows where the window is: the skin's picture and the controls, many
    // colours, and the window's own drawing of itself at its middle.
    QImage shown;
    QTRY_VERIFY_WITH_TIMEOUT(
        (shown = window->screen()->grabWindow(window->winId()).toImage(), !shown.isNull()),
        kPatience);
    QSet<QRgb> colours;
    for (int y = 0; y < shown.height(); y += 4)
      for (int x = 0; x < shown.width(); x += 4) colours.insert(shown.pixel(x, y));
    QVERIFY2(colours.size() > 200, qPrintable(QString::number(colours.size())));
    const QImage drawn = window->grab().toImage().convertToFormat(shown.format());
    QCOMPARE(shown.size(), drawn.size());
    const QPoint middle(shown.width() / 2, shown.height() / 2);
    QCOMPARE(QColor(shown.pixel(middle)), QColor(drawn.pixel(middle)));
  }

  void typedDigitsConvertAndTheCategoriesSwitch() {
    auto window = startShipped();
    QVERIFY(window);
    Click(window->findChild<QWidget*>(QStringLiteral("unit1")));
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPage(), 0, kPatience);
    QLineEdit* metre = window->fieldForUnit(2);
    Click(metre);
    QTRY_VERIFY_WITH_TIMEOUT(metre->hasFocus(), kPatience);
    metre->selectAll();
    TypeKeys("25");
    QTRY_COMPARE_WITH_TIMEOUT(metre->text(), QStringLiteral("25"), kPatience);
    QTRY_COMPARE_WITH_TIMEOUT(window->fieldForUnit(5)->text(), QStringLiteral("2,500"), kPatience);  // 厘米

    // 温度, the fourth button: the page changes and the scales follow the typed Celsius.
    Click(window->findChild<QWidget*>(QStringLiteral("unit4")));
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPage(), 3, kPatience);
    QCOMPARE(Pages(*window)->currentIndex(), 3);
    const int celsius = varnomel::CategoryStart(4) + 1;
    Click(window->fieldForUnit(celsius));
    QTRY_VERIFY_WITH_TIMEOUT(window->fieldForUnit(celsius)->hasFocus(), kPatience);
    window->fieldForUnit(celsius)->selectAll();
    TypeKeys("100");
    QTRY_COMPARE_WITH_TIMEOUT(window->fieldForUnit(celsius + 1)->text(), QStringLiteral("373.15"),
                              kPatience);
  }

  void theFindBoxOpensTheUnitsPage() {
    auto window = startShipped();
    QVERIFY(window);
    Press('F', VK_CONTROL);
    QTRY_VERIFY_WITH_TIMEOUT(window->findBox()->hasFocus(), kPatience);
    TypeKeys("yingchi");
    // The list is made with the first query.
    QTRY_VERIFY_WITH_TIMEOUT(window->findBox()->matchList(), kPatience);
    QListWidget* list = window->findBox()->matchList();
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible() && list->count() > 0, kPatience);
    QVERIFY2(list->item(0)->text().startsWith(QStringLiteral("英尺")),
             qPrintable(list->item(0)->text()));
    Press(VK_RETURN);
    QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), kPatience);
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPage(), 0, kPatience);
    QLineEdit* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(focused);
    QCOMPARE(focused->parentWidget(), Pages(*window)->widget(0));
  }

  void theOptionsDialogSavesGbkWithCrLf() {
    fixture_ = std::make_unique<GuiFixture>(GuiFixture::ModalWindows::LeaveToTest);
    WriteGbkConfig(*fixture_,
                   "[通用设置]\r\n小数保留位数=2\r\n界面风格=1\r\n" +
                       QByteArray(varnomel::ui::testing::kLengthAndTemperature).replace("\n", "\r\n"));
    auto window = fixture_->start(false);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    bool driven = false;
    QTimer::singleShot(0, window.get(), [&] {
      QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget(), kPatience);
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(QTest::qWaitForWindowExposed(dialog));
      // A number box: the line edit inside it takes the typing.
      auto* box = dialog->findChild<QWidget*>(QStringLiteral("小数保留位数编辑框"));
      QVERIFY(box);
      auto* decimals = box->findChild<QLineEdit*>();
      QVERIFY(decimals);
      Click(decimals);
      QTRY_VERIFY_WITH_TIMEOUT(decimals->hasFocus(), kPatience);
      decimals->selectAll();
      TypeKeys("4");
      QTRY_COMPARE_WITH_TIMEOUT(decimals->text(), QStringLiteral("4"), kPatience);
      Click(dialog->findChild<QPushButton*>(QStringLiteral("确认")));
      QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kPatience);
      driven = true;
    });
    varnomel::ui::OpenOptionsDialog(*window);
    QVERIFY(driven);
    const QByteArray saved = fixture_->fileBytes();
    std::string expected;
    QVERIFY(varnomel::Utf8ToGbk("小数保留位数=4\r\n", &expected));
    QVERIFY2(saved.contains(QByteArray::fromStdString(expected)), saved.constData());
    QVERIFY(!saved.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(saved.count("\n"), saved.count("\r\n"));
  }

  void theTrayTakesTheWindowAndGivesItBack() {
    if (!varnomel::Tray::SystemTrayAvailable()) QSKIP("this desktop has no system tray");
    auto window = startShipped();
    QVERIFY(window);
    Click(window->findChild<QWidget*>(QStringLiteral("控件_图形按钮_最小化")));
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), kPatience);
    QVERIFY(window->tray()->isShown());
    emit window->tray()->activated(QSystemTrayIcon::Trigger);
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), kPatience);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(!window->tray()->isShown());
  }

  void theRatesArriveThroughLibcurl() {
    using varnomel::test::CapturedRequest;
    using varnomel::test::LoopbackConnection;
    const std::string body = varnomel::test::RatesDocument(varnomel::test::DaysAgo(1));
    varnomel::test::LoopbackServer server([&](const CapturedRequest&, LoopbackConnection& c) {
      c.send(varnomel::test::Response(200, "OK", body));
    });
    fixture_->writeConfig("[通用设置]\n记住最后类别=1\n最后的类别=25\n小数保留位数=2\n"
                          "汇率地址=" +
                          QByteArray::fromStdString(server.url("/eurofxref-daily.xml")) +
                          "\n[按钮的命名]\nunit26=货币\n");
    varnomel::ui::MainWindowOptions options = fixture_->options();
    options.fetchRates = true;
    MainWindow window(options);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(window.pages()->ratesLine()->text(),
                              QStringLiteral("欧洲央行参考汇率 · ") +
                                  QString::fromStdString(varnomel::test::DaysAgo(1)),
                              kPatience);
    // The day's rates, then their 90 days from the same folder.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), std::size_t{2}, kPatience);
    QCOMPARE(server.requests()[0].requestLine, std::string("GET /eurofxref-daily.xml HTTP/1.1"));
    QCOMPARE(server.requests()[1].requestLine,
             std::string("GET /eurofxref-hist-90d.xml HTTP/1.1"));
  }
};

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
