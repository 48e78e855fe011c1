// The main window and the calculator and About driven by the keyboard alone: the focus at start,
// the category buttons, the category keys, the menu keys, Esc, and typing into a result field.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <optional>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "tests/support/guifixture.h"
#include "ui/aboutwindow.h"
#include "ui/calculatorwindow.h"
#include "ui/mainwindow.h"
#include "ui/widgets.h"

using varnomel::ui::MainWindow;
using varnomel::ui::PictureButton;
using varnomel::ui::testing::GuiFixture;

namespace {

QWidget* Focused() { return QApplication::focusWidget(); }

void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = Focused();
  QVERIFY(target);
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

PictureButton* Button(const MainWindow& window, int category) {
  return window.findChild<PictureButton*>(QStringLiteral("unit%1").arg(category));
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private:
  std::optional<GuiFixture> fixture_;

 private slots:
  void initTestCase() { varnomel::ui::testing::UseProductLook(); }
  void init() { fixture_.emplace(); }
  void cleanup() {
    fixture_->verifyNothingLeft();
    fixture_.reset();
  }

  void atStartTheFocusIsWhereTheUserTypes() {
    fixture_->writeSettings("记住最后类别=1\n最后的类别=0\n每列个数=10\n");
    auto remembered = fixture_->start();
    QCOMPARE(Focused(), static_cast<QWidget*>(remembered->fieldForUnit(2)));
    QTest::keyClicks(Focused(), QStringLiteral("3"));
    QCOMPARE(remembered->fieldForUnit(3)->text(), QStringLiteral("300"));
    remembered.reset();

    fixture_->writeSettings("记住最后类别=0\n");
    auto none = fixture_->start();
    QCOMPARE(Focused(), static_cast<QWidget*>(Button(*none, 1)));
  }

  void categoryButtonsWorkByKeyboard() {
    fixture_->writeSettings("记住最后类别=1\n最后的类别=0\n每列个数=10\n");
    auto window = fixture_->start();
    QVERIFY(Button(*window, 1)->isSelected());
    // From the field Tab reaches the block once, at the shown category, and goes on to the page.
    QList<QWidget*> visited;
    for (int i = 0; i < 12; ++i) {
      Press(Qt::Key_Tab);
      visited << Focused();
    }
    QVERIFY(visited.contains(Button(*window, 1)));
    for (int category = 2; category <= 32; ++category)
      QVERIFY(!visited.contains(Button(*window, category)));
    for (QWidget* w : visited) {
      QVERIFY2(!qobject_cast<QTabBar*>(w) && !qobject_cast<QTabWidget*>(w),
               "the hidden page tabs took the focus");
      QVERIFY2(qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w) || w == Button(*window, 1),
               qPrintable(w->objectName()));
    }
    Button(*window, 1)->setFocus();
    Press(Qt::Key_Down);
    QCOMPARE(Focused(), static_cast<QWidget*>(Button(*window, 2)));
    Press(Qt::Key_Right);
    QCOMPARE(Focused(), static_cast<QWidget*>(Button(*window, 18)));
    Press(Qt::Key_Right);  // the block's right edge
    QCOMPARE(Focused(), static_cast<QWidget*>(Button(*window, 18)));
    Press(Qt::Key_Space);
    QCOMPARE(window->shownPage(), 17);
    QVERIFY(Button(*window, 18)->isSelected());
    QVERIFY(!Button(*window, 1)->isSelected());
    Press(Qt::Key_Left);
    Press(Qt::Key_Up);
    QCOMPARE(Focused(), static_cast<QWidget*>(Button(*window, 1)));
    Press(Qt::Key_Return);
    QCOMPARE(window->shownPage(), 0);
    QCOMPARE(Focused(), static_cast<QWidget*>(Button(*window, 1)));  // Enter keeps to the buttons
    // A click with the mouse shows the page and puts the focus into its first field.
    QTest::mouseClick(Button(*window, 4), Qt::LeftButton);
    QCOMPARE(window->shownPage(), 3);
    QCOMPARE(Focused(), static_cast<QWidget*>(window->fieldForUnit(152)));
  }

  void selectionIsDrawnInEverySkinAndWithout_data() {
    QTest::addColumn<QByteArray>("skin");
    QTest::newRow("蓝幽魅影") << QByteArray("1");
    QTest::newRow("绿水青山") << QByteArray("2");
    QTest::newRow("Vista") << QByteArray("3");
    QTest::newRow("no skin") << QByteArray("0");
  }
  void selectionIsDrawnInEverySkinAndWithout() {
    QFETCH(QByteArray, skin);
    fixture_->writeSettings("界面风格=" + skin + "\n");
    auto window = fixture_->start();
    window->showCategory(2);
    // The selected button and the same button unselected are drawn differently.
    const QImage selected = Button(*window, 2)->grab().toImage();
    Button(*window, 2)->setSelected(false);
    const QImage plain = Button(*window, 2)->grab().toImage();
    QVERIFY(selected != plain);
    QCOMPARE(Button(*window, 3)->grab().toImage(), plain.copy());
  }

  void categoryKeysShowTheNeighbourBuildingIt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("shown");  // category after the key, from category 1
    QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << 2;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << 2;
    QTest::newRow("Ctrl+PgUp goes round to the last")
        << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << 32;
    QTest::newRow("Ctrl+Shift+Tab")
        << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << 32;
  }
  void categoryKeysShowTheNeighbourBuildingIt() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, shown);
    fixture_->writeConfig(
        "[通用设置]\n记住最后类别=1\n最后的类别=0\n每列个数=10\n"
        "[unit1]\n2=米,1\n[unit2]\n52=平方米,1\n53=公顷,0.0001\n[unit32]\n1552=x,1\n");
    auto window = fixture_->start();
    QCOMPARE(Focused(), static_cast<QWidget*>(window->fieldForUnit(2)));
    Press(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(window->shownPage(), shown - 1);
    QVERIFY(window->isPageBuilt(shown));
    QVERIFY(Button(*window, shown)->isSelected());
    const int first = varnomel::CategoryStart(shown) + 1;
    QVERIFY(window->fieldForUnit(first)->isVisible());
    QCOMPARE(Focused(), static_cast<QWidget*>(window->fieldForUnit(first)));
    // On the buttons the focus stays on the buttons, moving to the new category's.
    Button(*window, shown)->setFocus();
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    const int next = shown % 32 + 1;
    QCOMPARE(window->shownPage(), next - 1);
    QCOMPARE(Focused(), static_cast<QWidget*>(Button(*window, next)));
  }

  void menuKeysOpenTheMenus_data() {
    QTest::addColumn<QByteArray>("skin");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("general");  // else the help menu
    for (const char* skin : {"1", "0"}) {
      const char* look = skin[0] == '1' ? "skin" : "no skin";
      QTest::addRow("%s, F10", look) << QByteArray(skin) << int(Qt::Key_F10) << 0 << true;
      QTest::addRow("%s, Alt+S", look)
          << QByteArray(skin) << int(Qt::Key_S) << int(Qt::AltModifier) << true;
      QTest::addRow("%s, Alt+H", look)
          << QByteArray(skin) << int(Qt::Key_H) << int(Qt::AltModifier) << false;
    }
  }
  void menuKeysOpenTheMenus() {
    QFETCH(QByteArray, skin);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, general);
    fixture_->writeSettings("界面风格=" + skin + "\n");
    auto window = fixture_->start();
    Press(key, Qt::KeyboardModifiers(modifiers));
    QMenu* menu = general ? window->generalMenu() : window->helpMenu();
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(menu->activeAction());  // the keyboard is in the menu: Enter chooses
    QVERIFY(!(general ? window->helpMenu() : window->generalMenu())->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
  }

  void ctrlQQuitsAsExitDoes() {
    fixture_->writeSettings("记住最后类别=1\n最后的类别=0\n");
    auto window = fixture_->start();
    window->showCategory(5);
    Press(Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!window->isVisible());
    QCOMPARE(fixture_->config().Read(varnomel::kGeneralSection, varnomel::kKeyLastPage),
             std::string("4"));
  }

  void theCalculatorAndAboutTakeTheFocusAndCloseOnEscape() {
    auto* calculator = new varnomel::ui::CalculatorWindow(fixture_->config());
    QPointer<QWidget> calculatorAlive = calculator;
    calculator->show();
    QVERIFY(QTest::qWaitForWindowActive(calculator));
    QCOMPARE(Focused(), static_cast<QWidget*>(calculator->expressionBox()));
    QTest::keyClicks(Focused(), QStringLiteral("1+2"));
    QCOMPARE(calculator->resultBox()->text(), QStringLiteral("3"));
    Press(Qt::Key_Escape);
    QTRY_VERIFY(calculatorAlive.isNull());  // closed and destroyed

    auto* about = new varnomel::ui::AboutWindow(fixture_->config());
    QPointer<QWidget> aboutAlive = about;
    about->show();
    QVERIFY(QTest::qWaitForWindowActive(about));
    QCOMPARE(Focused(), about->findChild<QWidget*>(QStringLiteral("确定")));
    Press(Qt::Key_Escape);
    QTRY_VERIFY(aboutAlive.isNull());
  }

  void aGroupedResultIsTypedIntoAsItReads() {
    fixture_->writeSettings(
        "记住最后类别=1\n最后的类别=0\n每列个数=10\n小数保留位数=3\n是否千位分隔=1\n");
    auto window = fixture_->start();
    QLineEdit* metre = window->fieldForUnit(2);
    QLineEdit* millimetre = window->fieldForUnit(5);
    QTest::keyClicks(metre, QStringLiteral("5000"));
    QCOMPARE(millimetre->text(), QStringLiteral("5,000,000"));
    // A click at the end of the grouped result: the separators go, the caret stays at the end.
    QTest::mouseClick(millimetre, Qt::LeftButton, {}, QPoint(millimetre->width() - 3, 8));
    QCOMPARE(Focused(), static_cast<QWidget*>(millimetre));
    QCOMPARE(millimetre->text(), QStringLiteral("5000000"));
    QCOMPARE(millimetre->cursorPosition(), 7);
    // Taking the focus converted nothing.
    QCOMPARE(metre->text(), QStringLiteral("5000"));
    QCOMPARE(window->fieldForUnit(3)->text(), QStringLiteral("500,000"));
    QTest::keyClicks(millimetre, QStringLiteral("1"));
    QCOMPARE(metre->text(), QStringLiteral("50,000.001"));
    // Tab into a grouped result: the whole plain number selected, typing replaces it.
    QTest::keyClick(millimetre, Qt::Key_Tab);
    QLineEdit* feet = window->fieldForUnit(6);
    QCOMPARE(Focused(), static_cast<QWidget*>(feet));
    QCOMPARE(feet->selectedText(), feet->text());
    QVERIFY(!feet->text().contains(QLatin1Char(',')));
    QTest::keyClicks(feet, QStringLiteral("1"));
    QCOMPARE(window->fieldForUnit(3)->text(), QStringLiteral("30.48"));
  }

  void aResultShownAsZeroTellsItsValue() {
    fixture_->writeSettings("记住最后类别=1\n最后的类别=0\n每列个数=10\n小数保留位数=2\n");
    auto window = fixture_->start();
    QTest::keyClicks(window->fieldForUnit(2), QStringLiteral("1"));
    QCOMPARE(window->fieldForUnit(4)->text(), QStringLiteral("0"));
    // The value first, then the unit's definition that every field's tip ends with.
    QCOMPARE(window->fieldForUnit(4)->toolTip(), QStringLiteral("0.001\n1 千米(km) = 1000 米(m)"));
    QCOMPARE(window->fieldForUnit(3)->toolTip(), QStringLiteral("1 厘米(cm) = 0.01 米(m)"));
  }

  void longUnitNamesAreElidedWithTheWholeNameInATip() {
    const QByteArray longName = "一个名字非常非常非常长的单位(very long unit name)";
    fixture_->writeConfig(
        "[通用设置]\n记住最后类别=1\n最后的类别=0\n每列个数=10\n[unit1]\n2=米,1\n3=" + longName +
        ",2\n");
    auto window = fixture_->start();
    QLabel* shortCaption = window->captionForUnit(2);
    QLabel* longCaption = window->captionForUnit(3);
    QCOMPARE(shortCaption->text(), QStringLiteral("米"));
    QCOMPARE(shortCaption->toolTip(), QString());
    QVERIFY(longCaption->text().endsWith(QChar(0x2026)));
    QVERIFY(longCaption->fontMetrics().horizontalAdvance(longCaption->text()) <=
            longCaption->width());
    QCOMPARE(longCaption->toolTip(), QString::fromUtf8(longName + "\n1 " + longName + " = 0.5 米"));
    QCOMPARE(window->fieldForUnit(3)->accessibleName(),
             QString::fromUtf8(longName) + QStringLiteral("（类别 1）"));
  }

  void tickerItemsAndTheOwnerNameStayOnOneLine() {
    auto window = fixture_->start();
    auto* message = window->findChild<varnomel::ui::TransparentLabel*>(QStringLiteral("消息标签"));
    QVERIFY(message);
    message->setElidedText(QStringLiteral("第一行\r\n第二行\n第三行"));
    QCOMPARE(message->text(), QStringLiteral("第一行 第二行 第三行"));
    QCOMPARE(message->toolTip(), QString());
    const QString wide = QStringLiteral("很长的消息").repeated(30);
    message->setElidedText(wide);
    QVERIFY(message->text().endsWith(QChar(0x2026)));
    QVERIFY(message->fontMetrics().horizontalAdvance(message->text()) <= message->width());
    QCOMPARE(message->toolTip(), wide);
    window.reset();

    varnomel::ui::AboutWindow about(fixture_->config());
    auto* owner = about.findChild<varnomel::ui::TransparentLabel*>(QStringLiteral("透明标签2"));
    QVERIFY(owner->wholeText().startsWith(QStringLiteral("Licensed to:")));
    owner->setElidedText(QStringLiteral("Licensed to:") + QStringLiteral("Someone").repeated(10));
    QVERIFY(owner->text().endsWith(QChar(0x2026)));
    QVERIFY(owner->toolTip().endsWith(QStringLiteral("SomeoneSomeone")));
  }

  void everyFocusableControlHasAName() {
    fixture_->writeConfig("[通用设置]\n记住最后类别=1\n最后的类别=0\n" +
                          QByteArray(varnomel::ui::testing::kLengthAndTemperature));
    auto window = fixture_->start();
    QStringList nameless;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (w->focusPolicy() == Qt::NoFocus || !w->isVisible()) continue;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      if (!a || a->text(QAccessible::Name).trimmed().isEmpty()) nameless << w->objectName();
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
    QCOMPARE(window->fieldForUnit(2)->accessibleName(), QStringLiteral("米(m)（长度）"));
    QCOMPARE(Button(*window, 2)->accessibleName(), QStringLiteral("类别 2"));
  }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
