// The four windows opened from the main window: modal or not, fresh at each opening, destroyed
// when closed, and the options taking effect in the main window.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "runtime/messagebox.h"
#include "tests/support/guifixture.h"
#include "ui/aboutwindow.h"
#include "ui/calculatorwindow.h"
#include "ui/chrome.h"
#include "ui/mainwindow.h"
#include "ui/openers.h"
#include "ui/optionsdialog.h"
#include "ui/unitgrid.h"
#include "ui/unitmanager.h"
#include "ui/widgets.h"

using varnomel::ConfigFile;
using varnomel::kGeneralSection;
using varnomel::ui::MainWindow;

namespace {

struct ModalSeen {
  QPointer<QWidget> window;
  QString name;
  bool modal = false;
  bool hadParent = true;
};

// Runs `open` and, once its modal window is up, records it, runs `drive` on it and closes it
// (always, so that a failing check cannot leave the test waiting in the modal loop).
ModalSeen RunModal(const std::function<void()>& open,
                   const std::function<void(QWidget*)>& drive = {}) {
  ModalSeen seen;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    seen.window = modal;
    seen.name = modal->objectName();
    seen.modal = modal->isModal();
    seen.hadParent = modal->parentWidget() != nullptr;
    if (drive) drive(modal);
    if (seen.window) seen.window->close();
  });
  open();
  return seen;
}

}  // namespace

class OpenersTest : public QObject {
  Q_OBJECT

 private:
  std::optional<varnomel::ui::testing::GuiFixture> fixture_;
  std::unique_ptr<MainWindow> main_;

  MainWindow& openMain() {
    main_ = std::make_unique<MainWindow>(fixture_->options());
    return *main_;
  }

 private slots:
  // These tests open modal windows themselves and close them.
  void init() { fixture_.emplace(varnomel::ui::testing::GuiFixture::ModalWindows::LeaveToTest); }
  void cleanup() {
    main_.reset();
    fixture_->verifyNothingLeft();
    fixture_.reset();
  }

  void modalWindowsAreFreshOwnerlessAndDestroyed_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("name");
    QTest::newRow("options") << 0 << "系统设置";
    QTest::newRow("unit manager") << 1 << "单位管理器";
    QTest::newRow("about") << 2 << "关于";
  }
  void modalWindowsAreFreshOwnerlessAndDestroyed() {
    QFETCH(int, which);
    QFETCH(QString, name);
    MainWindow& main = openMain();
    const std::function<void()> opens[] = {[&] { varnomel::ui::OpenOptionsDialog(main); },
                                           [&] { varnomel::ui::OpenUnitManager(main); },
                                           [&] { varnomel::ui::OpenAbout(main); }};
    const ModalSeen first = RunModal(opens[which]);
    QCOMPARE(first.name, name);
    QVERIFY(first.modal);
    QVERIFY(!first.hadParent);
    QVERIFY(!first.window);  // destroyed by the time the opening returns
    const ModalSeen second = RunModal(opens[which]);
    QCOMPARE(second.name, name);
    QVERIFY(!second.window);
    QCOMPARE(fixture_->takeMessages().size(), 0);
  }

  void optionsTakeEffectInTheMainWindow() {
    QVERIFY(fixture_->config().WriteKeys({{kGeneralSection, varnomel::kKeyDecimals, "6"},
                                          {kGeneralSection, varnomel::kKeySkin, "1"},
                                          {"unit1", "2", "a,1"},
                                          {"unit1", "3", "b,3"}}));
    MainWindow& main = openMain();
    QCOMPARE(main.settings().decimals, 6);
    main.showCategory(1);
    QLineEdit* a = main.fieldForUnit(2);
    QLineEdit* b = main.fieldForUnit(3);
    QVERIFY(a && b);
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    a->setFocus();
    QTRY_VERIFY(a->hasFocus());
    QTest::keyClicks(a, QStringLiteral("1"));
    QCOMPARE(b->text(), QStringLiteral("3"));
    QTest::keyClick(a, Qt::Key_Backspace);
    QTest::keyClicks(a, QStringLiteral("0.1234567"));
    QCOMPARE(b->text(), QStringLiteral("0.37037"));

    const ModalSeen seen = RunModal(
        [&] { varnomel::ui::OpenOptionsDialog(main); },
        [](QWidget* dialog) {
          dialog->findChild<QSpinBox*>(QStringLiteral("小数保留位数编辑框"))->setValue(3);
          dialog->findChild<QRadioButton*>(QStringLiteral("单选框2"))->click();
          dialog->findChild<QPushButton*>(QStringLiteral("确认"))->click();
        });
    QVERIFY(!seen.window);
    QCOMPARE(main.settings().decimals, 3);
    QCOMPARE(fixture_->config().Read(kGeneralSection, varnomel::kKeyDecimals), std::string("3"));
    QCOMPARE(fixture_->config().Read(kGeneralSection, varnomel::kKeySkin), std::string("2"));
    QCOMPARE(main.skinStyle(), 2);                // the main window took the new skin at once
    QCOMPARE(b->text(), QStringLiteral("0.37"));  // the shown page is re-formatted
  }

  void savedUnitsRebuildTheirBuiltPageAtOnce() {
    QVERIFY(fixture_->config().WriteKeys({{kGeneralSection, varnomel::kKeyDecimals, "2"},
                                          {kGeneralSection, varnomel::kKeyPerColumn, "10"},
                                          {kGeneralSection, varnomel::kKeySpan, "300"},
                                          {kGeneralSection, varnomel::kKeyGap, "24"},
                                          {"unit1", "2", "米,1"},
                                          {"unit1", "3", "厘米,100"},
                                          {"unit1", "4", "毫米,1000"},
                                          {"unit2", "52", "平方米,1"}}));
    MainWindow& main = openMain();
    main.showCategory(2);
    main.showCategory(1);
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QLineEdit* metre = main.fieldForUnit(2);
    metre->setFocus();
    QTRY_VERIFY(metre->hasFocus());
    QTest::keyClicks(metre, QStringLiteral("2"));
    QCOMPARE(main.fieldForUnit(3)->text(), QStringLiteral("200"));

    // In the unit manager: 米 moves down one row, 厘米 becomes 分米 with factor 10, 毫米 goes.
    RunModal([&] { varnomel::ui::OpenUnitManager(main); },
             [](QWidget* window) {
               auto* manager = static_cast<varnomel::ui::UnitManager*>(window);
               manager->chooseCategory(1);
               varnomel::ui::UnitGrid* grid = manager->grid();
               grid->setCellText(2, 1, QStringLiteral("分米"));
               grid->setCellText(2, 2, QStringLiteral("10"));
               grid->setCurrentGridCell(3, 1);
               manager->deleteUnit();
               grid->setCurrentGridCell(1, 1);
               manager->moveDown();
               QVERIFY(manager->applyChanges());
             });
    QCOMPARE(fixture_->takeMessages(),
             (QList<varnomel::ui::testing::Message>{
                 {QStringLiteral("数据保存成功！"), QStringLiteral("成功!")}}));
    // The page shows the saved units at once; 米 is the unit typed into, now under key 3, and
    // its value was converted again.
    QCOMPARE(main.captionForUnit(2)->text(), QStringLiteral("分米"));
    QCOMPARE(main.captionForUnit(3)->text(), QStringLiteral("米"));
    QVERIFY(!main.fieldForUnit(4));
    QCOMPARE(main.fieldForUnit(3)->text(), QStringLiteral("2"));
    QCOMPARE(main.fieldForUnit(2)->text(), QStringLiteral("20"));
    QCOMPARE(main.fieldForUnit(3)->pos(), QPoint(16, 44));
    QCOMPARE(main.focusWidget(), static_cast<QWidget*>(main.fieldForUnit(3)));
    // A page that was not shown is left alone by a save of another category.
    QVERIFY(main.isPageBuilt(2));
    QCOMPARE(main.captionForUnit(52)->text(), QStringLiteral("平方米"));
  }

  void savedUnitsOfAPageNotBuiltWaitForItsShowing() {
    QVERIFY(fixture_->config().WriteKeys({{"unit3", "102", "立方米,1"}}));
    MainWindow& main = openMain();
    RunModal([&] { varnomel::ui::OpenUnitManager(main); },
             [](QWidget* window) {
               auto* manager = static_cast<varnomel::ui::UnitManager*>(window);
               manager->chooseCategory(3);
               manager->grid()->setCellText(1, 1, QStringLiteral("升"));
               manager->grid()->setCellText(1, 2, QStringLiteral("1000"));
               QVERIFY(manager->applyChanges());
             });
    QCOMPARE(fixture_->takeMessages().size(), 1);
    QVERIFY(!main.isPageBuilt(3));
    main.showCategory(3);
    QCOMPARE(main.captionForUnit(102)->text(), QStringLiteral("升"));
  }

  void appliedOptionsMoveBuiltPagesAndRenameButtonsAtOnce() {
    QVERIFY(fixture_->config().WriteKeys({{kGeneralSection, varnomel::kKeyPerColumn, "10"},
                                          {kGeneralSection, varnomel::kKeySpan, "300"},
                                          {kGeneralSection, varnomel::kKeyGap, "24"},
                                          {varnomel::kCaptionSection, "unit1", "长度"},
                                          {"unit1", "2", "米,1"},
                                          {"unit1", "3", "厘米,100"},
                                          {"unit1", "4", "毫米,1000"}}));
    MainWindow& main = openMain();
    main.showCategory(1);
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    main.fieldForUnit(3)->setFocus();
    QTRY_VERIFY(main.fieldForUnit(3)->hasFocus());
    QTest::keyClicks(main.fieldForUnit(3), QStringLiteral("7"));
    const QString metres = main.fieldForUnit(2)->text();
    QVERIFY(!metres.isEmpty());
    RunModal([&] { varnomel::ui::OpenOptionsDialog(main); },
             [](QWidget* dialog) {
               dialog->findChild<QSpinBox*>(QStringLiteral("每列个数编辑框"))->setValue(15);
               dialog->findChild<QSpinBox*>(QStringLiteral("跨度编辑框"))->setValue(180);
               dialog->findChild<QSpinBox*>(QStringLiteral("上下间隔编辑框"))->setValue(24);
               dialog->findChild<QLineEdit*>(QStringLiteral("unit1"))->setText("长短");
               dialog->findChild<QPushButton*>(QStringLiteral("应用"))->click();
             });
    QCOMPARE(main.settings().perColumn, 15);
    QCOMPARE(main.settings().span, 180);
    QCOMPARE(main.fieldForUnit(2)->pos(), QPoint(16, 20));
    QCOMPARE(main.fieldForUnit(3)->pos(), QPoint(16, 44));
    QCOMPARE(main.fieldForUnit(4)->pos(), QPoint(16, 68));
    QCOMPARE(main.captionForUnit(4)->pos(), QPoint(140, 68));
    QCOMPARE(main.fieldForUnit(3)->text(), QStringLiteral("7"));
    QCOMPARE(main.fieldForUnit(2)->text(), metres);
    QCOMPARE(main.buttonForTag(5000)->text(), QStringLiteral("长短"));
    QCOMPARE(main.fieldForUnit(2)->accessibleName(), QStringLiteral("米（长短）"));
  }

  void theOnlineSwitchStopsTheTickersAtOnce() {
    MainWindow& main = openMain();
    auto* message = main.findChild<QLabel*>(QStringLiteral("消息标签"));
    QVERIFY(main.findChild<QTimer*>(QStringLiteral("消息显示时钟")));
    RunModal([&] { varnomel::ui::OpenOptionsDialog(main); },
             [](QWidget* dialog) {
               dialog->findChild<QCheckBox*>(QStringLiteral("选择框3"))->setChecked(false);
               dialog->findChild<QPushButton*>(QStringLiteral("确认"))->click();
             });
    QVERIFY(!main.settings().onlineMessages);
    QVERIFY(!main.findChild<QTimer*>(QStringLiteral("消息显示时钟")));
    QVERIFY(!main.findChild<QTimer*>(QStringLiteral("广告显示时钟")));
    QCOMPARE(message->text(), QString());
    RunModal([&] { varnomel::ui::OpenOptionsDialog(main); },
             [](QWidget* dialog) {
               dialog->findChild<QCheckBox*>(QStringLiteral("选择框3"))->setChecked(true);
               dialog->findChild<QPushButton*>(QStringLiteral("确认"))->click();
             });
    QVERIFY(main.findChild<QTimer*>(QStringLiteral("消息显示时钟")));
    QVERIFY(main.findChild<QTimer*>(QStringLiteral("广告显示时钟")));
  }

  void theCalculatorIsOwnedAndOpenedOnce() {
    MainWindow& main = openMain();
    varnomel::ui::OpenCalculator(main);
    const QList<varnomel::ui::CalculatorWindow*> open =
        main.findChildren<varnomel::ui::CalculatorWindow*>();
    QCOMPARE(open.size(), 1);
    QPointer<varnomel::ui::CalculatorWindow> calculator = open.front();
    QVERIFY(calculator->isVisible());
    QVERIFY(!calculator->isModal());
    QVERIFY(calculator->isWindow());
    QVERIFY(!QApplication::activeModalWidget());
    calculator->showMinimized();
    varnomel::ui::OpenCalculator(main);
    QCOMPARE(main.findChildren<varnomel::ui::CalculatorWindow*>().size(), 1);
    QVERIFY(!calculator->isMinimized());
    QVERIFY(calculator->isVisible());
    calculator->close();
    QTRY_VERIFY(!calculator);
    varnomel::ui::OpenCalculator(main);
    QCOMPARE(main.findChildren<varnomel::ui::CalculatorWindow*>().size(), 1);
  }
  void theRealInformationBoxSpeaksChinese() {
    varnomel::SetMessageBoxHandler({});  // the real box, not the fixture's recorder
    QString text, title;
    QStringList buttons;
    const ModalSeen seen = RunModal(
        [] {
          varnomel::ShowInformation(nullptr, QStringLiteral("数据保存成功！"),
                                    QStringLiteral("成功!"));
        },
        [&](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          if (!box) return;
          text = box->text();
          title = box->windowTitle();
          for (QAbstractButton* button : box->buttons()) buttons << button->text();
        });
    QVERIFY(!seen.window);
    QCOMPARE(text, QStringLiteral("数据保存成功！"));
    QCOMPARE(title, QStringLiteral("成功!"));
    QCOMPARE(buttons, QStringList{QStringLiteral("确定")});
  }
  // The secondary windows have no system title bar: a press on their background or title that no
  // control takes moves them with the cursor, as the main window's title strip does.
  void secondaryWindowsMoveWithTheCursor_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QPoint>("press");
    QTest::newRow("options") << 0 << QPoint(150, 10);
    QTest::newRow("unit manager") << 1 << QPoint(300, 10);
    QTest::newRow("calculator") << 2 << QPoint(300, 10);
    QTest::newRow("about") << 3 << QPoint(200, 12);
  }
  void secondaryWindowsMoveWithTheCursor() {
    QFETCH(int, which);
    QFETCH(QPoint, press);
    varnomel::GeneralSettings settings;
    std::unique_ptr<QWidget> window;
    switch (which) {
      case 0:
        window = std::make_unique<varnomel::ui::OptionsDialog>(
            fixture_->config(), settings, varnomel::ui::testing::MainWindowPage());
        break;
      case 1:
        window = std::make_unique<varnomel::ui::UnitManager>(fixture_->config());
        break;
      case 2:
        window = std::make_unique<varnomel::ui::CalculatorWindow>(fixture_->config());
        break;
      default:
        window = std::make_unique<varnomel::ui::AboutWindow>(fixture_->config());
        break;
    }
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY2(window->childAt(press) == nullptr ||
                 window->childAt(press)->objectName().startsWith(QStringLiteral("透明标签")),
             "the press must land on the background or the title");
    const QPoint start = window->pos();
    const QPoint delta(120, 80);
    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButton button,
                    Qt::MouseButtons held) {
      QWidget* target = window->childAt(press) ? window->childAt(press) : window.get();
      const QPoint global = window->mapToGlobal(local);
      QMouseEvent event(type, target->mapFromGlobal(global), global, button, held, Qt::NoModifier);
      QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, press + delta, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window->pos(), start + delta);
    send(QEvent::MouseButtonRelease, press + delta, Qt::LeftButton, Qt::NoButton);
    const QPoint released = window->pos();
    send(QEvent::MouseMove, press + 2 * delta, Qt::NoButton, Qt::NoButton);
    QCOMPARE(window->pos(), released);  // the release ended the move
  }
};

QTEST_MAIN(OpenersTest)
#include "openers_test.moc"
