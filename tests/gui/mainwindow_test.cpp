// The main window as the user meets it: start-up from config.dat, the category pages and their
// live conversion, the menus, the tray, dragging, skins and the saving of the shown page.
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "runtime/tray.h"
#include "tests/support/guifixture.h"
#include "ui/chrome.h"
#include "ui/widgets.h"

using namespace varnomel;
using namespace varnomel::ui;
using varnomel::ui::testing::GuiFixture;

namespace {

QColor FieldBackground(QLineEdit* field) { return field->palette().color(QPalette::Base); }

// The colour actually painted in the middle of the field's left edge area (no text there).
QColor PaintedBackground(QLineEdit* field) {
  const QImage image = field->grab().toImage();
  return image.pixelColor(3, image.height() / 2);
}

QList<QLineEdit*> VisibleFields(QWidget* page) {
  QList<QLineEdit*> fields;
  for (QLineEdit* field : page->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
    if (!field->isHidden()) fields << field;
  }
  return fields;
}

// A skinned window has no menu bar at all: it is made only to be shown.
bool MenuBarShown(const MainWindow& window) {
  const auto* bar = window.findChild<QMenuBar*>();
  return bar && bar->isVisible();
}

QTabWidget* Pages(MainWindow& window) {
  return window.findChild<QTabWidget*>(QStringLiteral("选择夹1"));
}

void Type(QLineEdit* field, const QString& text) {
  QTest::mouseClick(field, Qt::LeftButton);
  QVERIFY(field->hasFocus());
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { testing::UseProductLook(); }

  void startsWithoutConfigFile() {
    GuiFixture fixture;
    auto window = fixture.start();
    QVERIFY(window->isVisible());
    QCOMPARE(window->geometry(), QRect(50, 50, 946, 493));
    QCOMPARE(window->windowTitle(), QStringLiteral("Varnomel v3.2 Final"));
    // Style 1 is the default: frameless with the title strip and no menu bar.
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window->skinStyle(), 1);
    auto* title = window->findChild<QLabel*>(QStringLiteral("透明标签170"));
    QVERIFY(title && title->isVisible());
    QCOMPARE(title->text(), QStringLiteral("Varnomel v3.2 最终版"));
    QVERIFY(!MenuBarShown(*window));
    // Empty captions, no page built, nothing shown, nothing written.
    for (int tag = 5000; tag <= 5031; ++tag) QCOMPARE(window->buttonForTag(tag)->text(), QString());
    for (int category = 1; category <= 32; ++category) QVERIFY(!window->isPageBuilt(category));
    QCOMPARE(window->shownPage(), 0);
    QVERIFY(VisibleFields(Pages(*window)->widget(0)).isEmpty());
    window->showCategory(1);
    QVERIFY(VisibleFields(Pages(*window)->widget(0)).isEmpty());
    window->close();
    QVERIFY(!QFile::exists(fixture.configPath()));
    QVERIFY(fixture.boxes().isEmpty());
  }

  // A config.dat too large to read (a sparse file claims 17 MiB) is left untouched, and the user is
  // told once the window is up; the window starts with the defaults.
  void aFileTooLargeIsNamedAndLeftAlone() {
    GuiFixture fixture;
    {
      QFile file(fixture.configPath());
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.resize(qint64{17} << 20));
    }
    auto window = fixture.start();
    QTRY_COMPARE(fixture.boxes().size(), 1);
    QVERIFY(fixture.boxes().front().text.contains(QStringLiteral("过大")));
    QVERIFY(fixture.boxes().front().text.contains(fixture.configPath()));
    QCOMPARE(window->settings().decimals, 0);
    window->close();
    QCOMPARE(QFileInfo(fixture.configPath()).size(), qint64{17} << 20);
  }

  void controlsStandWhereTheDesignPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("title strip") << "透明标签170" << QRect(16, -1, 600, 24);
    QTest::newRow("close button") << "控件_图形按钮_关闭" << QRect(890, 0, 44, 18);
    QTest::newRow("minimise button") << "控件_图形按钮_最小化" << QRect(863, 0, 27, 18);
    QTest::newRow("settings button") << "超级按钮1" << QRect(29, 24, 48, 24);
    QTest::newRow("help button") << "超级按钮2" << QRect(77, 24, 48, 24);
    QTest::newRow("message ticker") << "消息标签" << QRect(224, 24, 536, 24);
    QTest::newRow("tab control") << "选择夹1" << QRect(24, 56, 760, 384);
    QTest::newRow("fixed link") << "透明标签33" << QRect(32, 448, 168, 24);
    QTest::newRow("advert ticker") << "广告透明标签" << QRect(361, 448, 575, 21);
    QTest::newRow("first category") << "unit1" << QRect(784, 56, 72, 24);
    QTest::newRow("sixteenth category") << "unit16" << QRect(784, 416, 72, 24);
    QTest::newRow("seventeenth category") << "unit17" << QRect(856, 56, 72, 24);
    QTest::newRow("last category") << "unit32" << QRect(856, 416, 72, 24);
  }
  void controlsStandWhereTheDesignPutsThem() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    GuiFixture fixture;
    auto window = fixture.start();
    auto* control = window->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), geometry);
    QVERIFY(control->isVisible());
  }

  void categoryButtonsAreFoundByTagAndTakeTheirCaptions() {
    GuiFixture fixture;
    QByteArray text = "[按钮的命名]\n";
    for (int category = 1; category <= 32; ++category) {
      text += "unit" + QByteArray::number(category) + "=类" + QByteArray::number(category) + "\n";
    }
    fixture.writeConfig(text);
    auto window = fixture.start();
    for (int i = 0; i < 32; ++i) {
      // Tags alternate between the two columns: 5000 is unit1, 5001 unit17, 5002 unit2, ...
      const int category = i % 2 == 0 ? i / 2 + 1 : i / 2 + 17;
      PictureButton* button = window->buttonForTag(5000 + i);
      QVERIFY(button);
      QCOMPARE(button->objectName(), QStringLiteral("unit%1").arg(category));
      QCOMPARE(button->text(), QStringLiteral("类%1").arg(category));
      QVERIFY(!button->picture().isNull());
    }
  }

  void firstClickBuildsThePageAndASecondBuildsNothing() {
    GuiFixture fixture;
    fixture.writeSettings("小数保留位数=2\n每列个数=14\n跨度=300\n上下间隔=24\n");
    auto window = fixture.start();
    QWidget* page = Pages(*window)->widget(0);
    const int childrenBefore = page->children().size();
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("unit1")), Qt::LeftButton);
    QVERIFY(window->isPageBuilt(1));
    QCOMPARE(window->shownPage(), 0);
    const QList<QLineEdit*> fields = VisibleFields(page);
    QCOMPARE(fields.size(), 5);
    for (int n = 0; n < 5; ++n) {
      QLineEdit* field = window->fieldForUnit(2 + n);
      QVERIFY(field && field->isVisible());
      QCOMPARE(field->property("tag").toInt(), 2 + n);
      QCOMPARE(field->geometry(), QRect(16, 20 + 24 * n, 120, 16));
      QLabel* caption = window->captionForUnit(2 + n);
      QCOMPARE(caption->geometry(), QRect(140, 20 + 24 * n, 96, 16));
      QVERIFY(caption->isVisible());
    }
    QCOMPARE(window->captionForUnit(3)->text(), QStringLiteral("厘米(cm)"));
    // The templates stay hidden and are never a unit's field.
    QVERIFY(window->findChild<QLineEdit*>(QStringLiteral("编辑框1"))->isHidden());
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("透明标签1"))->isHidden());
    QCOMPARE(window->fieldForUnit(7), nullptr);
    // A field and a caption for each unit, and the page's two templates, made with it.
    const int childrenAfter = page->children().size();
    QCOMPARE(childrenAfter, childrenBefore + 10 + 2);

    Type(window->fieldForUnit(3), QStringLiteral("7"));
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("unit4")), Qt::LeftButton);
    QCOMPARE(window->shownPage(), 3);
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("unit1")), Qt::LeftButton);
    QCOMPARE(page->children().size(), childrenAfter);
    QCOMPARE(window->fieldForUnit(3)->text(), QStringLiteral("7"));
    QCOMPARE(window->fieldForUnit(2)->text(), QStringLiteral("0.07"));
  }

  // The fields of a page of 20 units, placed by layouts the page holds and by ones it cannot,
  // which are read as the nearest layout that lays out a full page (49 units).
  void layoutFillsColumnsFirst_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QList<QPoint>>("fields");  // of units 0, 1, 12, 13, 16, 17 and 19
    QTest::newRow("the shipped layout")
        << QByteArray("每列个数=17\n跨度=245\n上下间隔=20\n")
        << QList<QPoint>{{16, 20},  {16, 40},  {16, 260}, {16, 280},
                         {16, 340}, {261, 20}, {261, 60}};
    QTest::newRow("absent keys are the shipped layout")
        << QByteArray() << QList<QPoint>{{16, 20},  {16, 40},  {16, 260}, {16, 280},
                                         {16, 340}, {261, 20}, {261, 60}};
    QTest::newRow("two per column read as the fewest rows a full page fits in")
        << QByteArray("每列个数=2\n跨度=200\n上下间隔=30\n")
        << QList<QPoint>{{16, 20},  {16, 48},  {16, 356}, {212, 20},
                         {212, 104}, {212, 132}, {212, 188}};
    QTest::newRow("a count of 0 reads the same")
        << QByteArray("每列个数=0\n跨度=140\n上下间隔=30\n")
        << QList<QPoint>{{16, 20},  {16, 48},  {16, 356}, {168, 20},
                         {168, 104}, {168, 132}, {168, 188}};
    QTest::newRow("negative distances read as the least that lay out")
        << QByteArray("每列个数=17\n跨度=-300\n上下间隔=-24\n")
        << QList<QPoint>{{16, 20},  {16, 36},  {16, 212}, {16, 228},
                         {16, 276}, {168, 20}, {168, 52}};
    QTest::newRow("the smallest integer distance neither overflows nor hides")
        << QByteArray("每列个数=17\n跨度=-2147483648\n上下间隔=21\n")
        << QList<QPoint>{{16, 20},  {16, 41},  {16, 272}, {16, 293},
                         {16, 356}, {168, 20}, {168, 62}};
  }
  void layoutFillsColumnsFirst() {
    QFETCH(QByteArray, settings);
    QFETCH(QList<QPoint>, fields);
    GuiFixture fixture;
    QByteArray units = "[unit1]\n";
    for (int n = 0; n < 20; ++n) units += QByteArray::number(2 + n) + "=单位" + QByteArray::number(n) + ",1\n";
    fixture.writeConfig("[通用设置]\n" + settings + units);
    auto window = fixture.start();
    window->showCategory(1);
    const int sampled[] = {0, 1, 12, 13, 16, 17, 19};
    for (int i = 0; i < fields.size(); ++i) {
      const int n = sampled[i];
      QLineEdit* field = window->fieldForUnit(2 + n);
      QVERIFY(field);
      QCOMPARE(field->pos(), fields[i]);
      QCOMPARE(window->captionForUnit(2 + n)->pos(), fields[i] + QPoint(124, 0));
      QVERIFY(field->isVisible());
      // Whole on the page.
      QVERIFY(field->parentWidget()->rect().contains(field->geometry()));
    }
  }

  void typingConvertsEveryOtherField_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");  // fields 2 ... 6; the typed one keeps its text
    QTest::newRow("250 cm is 2.5 m and a rounded zero km")
        << QByteArray("小数保留位数=2\n") << 3 << "250"
        << QStringList{"2.5", "250", "0", "2500", "8.2"};
    QTest::newRow("a trailing point stays while typing")
        << QByteArray("小数保留位数=2\n") << 2 << "1."
        << QStringList{"1.", "100", "0", "1000", "3.28"};
    QTest::newRow("no decimals rounds to whole numbers")
        << QByteArray("小数保留位数=0\n") << 2 << "2.6"
        << QStringList{"2.6", "260", "0", "2600", "9"};
    QTest::newRow("thousands separators with no decimals")
        << QByteArray("小数保留位数=0\n是否千位分隔=1\n") << 3 << "123456740"
        << QStringList{"1,234,567", "123456740", "1,235", "1,234,567,400", "4,050,418"};
    QTest::newRow("thousands off")
        << QByteArray("小数保留位数=0\n是否千位分隔=0\n") << 3 << "123456740"
        << QStringList{"1234567", "123456740", "1235", "1234567400", "4050418"};
    QTest::newRow("a leading minus converts negatively")
        << QByteArray("小数保留位数=3\n") << 4 << "-2"
        << QStringList{"-2000", "-200000", "-2", "-2000000", "-6561.68"};
    QTest::newRow("a lone minus waits for its number")
        << QByteArray("小数保留位数=3\n") << 2 << "-" << QStringList{"-", "", "", "", ""};
  }
  void typingConvertsEveryOtherField() {
    QFETCH(QByteArray, settings);
    QFETCH(int, unit);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    GuiFixture fixture;
    fixture.writeSettings(settings + "每列个数=14\n跨度=300\n上下间隔=24\n");
    auto window = fixture.start();
    window->showCategory(1);
    Type(window->fieldForUnit(unit), typed);
    QStringList shown;
    for (int k = 2; k <= 6; ++k) shown << window->fieldForUnit(k)->text();
    QCOMPARE(shown, expected);
  }

  void fieldsKeepWhatIsTyped_data() {
    QTest::addColumn<QString>("keys");
    QTest::newRow("letters, a second point and a late minus") << "12a.3.4-";
    QTest::newRow("a minus in front") << "-5.5";
    QTest::newRow("a point first") << ".5";
    QTest::newRow("an exponent, a plus and a comma") << "1e3+,2";
  }
  void fieldsKeepWhatIsTyped() {
    QFETCH(QString, keys);
    GuiFixture fixture;
    fixture.writeSettings("小数保留位数=2\n每列个数=10\n");
    auto window = fixture.start();
    window->showCategory(1);
    Type(window->fieldForUnit(2), keys);
    QCOMPARE(window->fieldForUnit(2)->text(), keys);
    window->fieldForUnit(3)->setFocus();
    QCOMPARE(window->fieldForUnit(2)->text(), keys);
  }

  void temperatureConvertsByFormulas_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");  // 152 ... 156
    QTest::newRow("100 °C") << 152 << "100" << QStringList{"100", "373.15", "80", "212", "671.67"};
    QTest::newRow("0 K is absolute zero")
        << 153 << "0" << QStringList{"-273.15", "0", "-218.52", "-459.67", "0"};
    QTest::newRow("212 °F") << 155 << "212" << QStringList{"100", "373.15", "80", "212", "671.67"};
    QTest::newRow("80 °Ré") << 154 << "80" << QStringList{"100", "373.15", "80", "212", "671.67"};
    QTest::newRow("671.67 °R") << 156 << "671.67"
                               << QStringList{"100", "373.15", "80", "212", "671.67"};
  }
  void temperatureConvertsByFormulas() {
    QFETCH(int, unit);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    GuiFixture fixture;
    fixture.writeSettings("小数保留位数=2\n每列个数=10\n跨度=300\n上下间隔=24\n");
    auto window = fixture.start();
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("unit4")), Qt::LeftButton);
    Type(window->fieldForUnit(unit), typed);
    QStringList shown;
    for (int k = 152; k <= 156; ++k) shown << window->fieldForUnit(k)->text();
    QCOMPARE(shown, expected);
  }

  void focusedFieldIsWhiteAndTheOthersGrey() {
    GuiFixture fixture;
    fixture.writeSettings("每列个数=10\n跨度=300\n上下间隔=24\n");
    auto window = fixture.start();
    window->showCategory(1);
    QLineEdit* first = window->fieldForUnit(2);
    QLineEdit* second = window->fieldForUnit(3);
    const QColor grey(236, 236, 236), white(255, 255, 255);
    QCOMPARE(FieldBackground(first), grey);
    QCOMPARE(PaintedBackground(first), grey);
    QCOMPARE(first->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(first->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QTest::mouseClick(first, Qt::LeftButton);
    QCOMPARE(FieldBackground(first), white);
    QCOMPARE(PaintedBackground(first), white);
    QTest::mouseClick(second, Qt::LeftButton);
    QCOMPARE(FieldBackground(first), grey);
    QCOMPARE(FieldBackground(second), white);
    QCOMPARE(PaintedBackground(second), white);
  }

  void rememberedPageOpensAndTheShownPageIsSaved() {
    GuiFixture fixture;
    fixture.writeConfig(
        "[通用设置]\n记住最后类别=1\n最后的类别=12\n每列个数=10\n跨度=300\n上下间隔=24\n"
        "[unit13]\n602=米每秒,1\n603=千米每时,3.6\n");
    auto window = fixture.start();
    QCOMPARE(window->shownPage(), 12);
    QVERIFY(window->isPageBuilt(13));
    QVERIFY(window->fieldForUnit(603)->isVisible());
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("unit5")), Qt::LeftButton);
    window->close();
    QCOMPARE(ConfigFile(fixture.configPath().toStdString()).Read(kGeneralSection, kKeyLastPage),
             std::string("4"));
  }

  void rememberedPageOutsideTheRangeShowsTheNearestPage_data() {
    QTest::addColumn<QByteArray>("lastPage");
    QTest::addColumn<int>("shown");
    QTest::newRow("32") << QByteArray("32") << 32;
    QTest::newRow("-1") << QByteArray("-1") << 1;
    QTest::newRow("1000") << QByteArray("1000") << 32;
  }
  void rememberedPageOutsideTheRangeShowsTheNearestPage() {
    QFETCH(QByteArray, lastPage);
    QFETCH(int, shown);
    GuiFixture fixture;
    fixture.writeSettings("记住最后类别=1\n最后的类别=" + lastPage + "\n");
    auto window = fixture.start();
    for (int category = 1; category <= 32; ++category)
      QCOMPARE(window->isPageBuilt(category), category == shown);
    QCOMPARE(window->shownPage(), shown - 1);
  }

  void withoutTheRememberFlagTheFileKeepsItsPage() {
    GuiFixture fixture;
    fixture.writeSettings("记住最后类别=0\n最后的类别=7\n每列个数=10\n");
    auto window = fixture.start();
    QVERIFY(!window->isPageBuilt(8));
    window->showCategory(2);
    window->close();
    QCOMPARE(ConfigFile(fixture.configPath().toStdString()).Read(kGeneralSection, kKeyLastPage),
             std::string("7"));
  }

  void exitItemClosesTheWindowAndSavesThePage() {
    GuiFixture fixture;
    fixture.writeSettings("记住最后类别=1\n最后的类别=0\n每列个数=10\n");
    auto window = fixture.start();
    window->showCategory(4);
    QAction* exit = nullptr;
    for (QAction* action : window->generalMenu()->actions()) {
      if (action->text() == QStringLiteral("&X.退出")) exit = action;
    }
    QVERIFY(exit);
    exit->trigger();
    QVERIFY(!window->isVisible());
    QCOMPARE(ConfigFile(fixture.configPath().toStdString()).Read(kGeneralSection, kKeyLastPage),
             std::string("3"));
  }

  void menusHoldTheirItemsWithIcons() {
    GuiFixture fixture;
    auto window = fixture.start();
    auto texts = [](QMenu* menu) {
      QStringList list;
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        list << action->text();
        if (action->icon().isNull()) list << QStringLiteral("(no icon)");
      }
      return list;
    };
    QCOMPARE(window->generalMenu()->title(), QStringLiteral("&General"));
    QCOMPARE(texts(window->generalMenu()),
             (QStringList{"&O.系统设置", "&M.单位管理器", "&I.即时计算器", "&R.刷新汇率",
                          "&H.历史", "&X.退出"}));
    QCOMPARE(window->helpMenu()->title(), QStringLiteral("&Help"));
    QCOMPARE(texts(window->helpMenu()), QStringList{"&A.关于"});
    QCOMPARE(window->trayMenu()->title(), QStringLiteral("右键菜单"));
    QCOMPARE(texts(window->trayMenu()), (QStringList{"&O.打开主界面", "&X.退出"}));
  }

  void menuButtonsPopUpTheirMenusBelowThem() {
    GuiFixture fixture;
    auto window = fixture.start();
    window->move(100, 80);
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("超级按钮1")), Qt::LeftButton);
    QTRY_VERIFY(window->generalMenu()->isVisible());
    QCOMPARE(window->generalMenu()->pos(), QPoint(100 + 24, 80 + 48));
    window->generalMenu()->hide();
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("超级按钮2")), Qt::LeftButton);
    QTRY_VERIFY(window->helpMenu()->isVisible());
    QCOMPARE(window->helpMenu()->pos(), QPoint(100 + 72, 80 + 48));
    window->helpMenu()->hide();
  }

  void trayHidesAndBringsBackTheWindow() {
    GuiFixture fixture;
    fixture.writeSettings("每列个数=10\n跨度=300\n上下间隔=24\n小数保留位数=2\n");
    auto window = fixture.start(/*assumeTray=*/true);
    window->showCategory(1);
    Type(window->fieldForUnit(3), QStringLiteral("250"));
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("控件_图形按钮_最小化")),
                      Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(window->tray()->isShown());

    emit window->tray()->activated(QSystemTrayIcon::DoubleClick);  // neither left nor right click
    QVERIFY(!window->isVisible());

    emit window->tray()->activated(QSystemTrayIcon::Trigger);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());
    QVERIFY(!window->tray()->isShown());
    QCOMPARE(window->shownPage(), 0);
    QCOMPARE(window->fieldForUnit(2)->text(), QStringLiteral("2.5"));
    QCOMPARE(window->fieldForUnit(3)->text(), QStringLiteral("250"));

    window->hideToTray();
    window->trayMenu()->actions().first()->trigger();  // &O.打开主界面
    QVERIFY(window->isVisible());
    QVERIFY(window->tray()->isShown());

    window->close();
    QVERIFY(!window->tray()->isShown());
  }

  void withoutATrayTheMinimiseButtonMinimises() {
    if (Tray::SystemTrayAvailable()) QSKIP("this desktop has a system tray");
    GuiFixture fixture;
    auto window = fixture.start();
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("控件_图形按钮_最小化")),
                      Qt::LeftButton);
    QTRY_VERIFY(window->isMinimized());
    QVERIFY(!window->tray()->isShown());
  }

  void dragFollowsTheCursorUntilTheButtonComesUp_data() {
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("drags");
    QTest::newRow("title strip") << "透明标签170" << QPoint(300, 10) << true;
    QTest::newRow("tab control") << "选择夹1" << QPoint(600, 300) << true;
    QTest::newRow("window background") << "主窗口" << QPoint(400, 480) << true;
    QTest::newRow("message ticker") << "消息标签" << QPoint(300, 10) << false;
  }
  void dragFollowsTheCursorUntilTheButtonComesUp() {
    QFETCH(QString, surface);
    QFETCH(QPoint, at);
    QFETCH(bool, drags);
    GuiFixture fixture;
    auto window = fixture.start();
    QWidget* target =
        surface == window->objectName() ? window.get() : window->findChild<QWidget*>(surface);
    QVERIFY(target);
    const QPoint startPos = window->pos();
    QCursor::setPos(target->mapToGlobal(at));
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QTest::mouseMove(target, at + QPoint(40, 25));
    if (drags) {
      QTRY_COMPARE(window->pos(), startPos + QPoint(40, 25));
    } else {
      QTest::qWait(30);
      QCOMPARE(window->pos(), startPos);
    }
    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    const QPoint released = window->pos();
    QTest::mouseMove(target, at + QPoint(70, 55));
    QTest::qWait(30);
    QCOMPARE(window->pos(), released);
  }

  void textsFromTheFileAreShownAsPlainText() {
    GuiFixture fixture;
    fixture.writeConfig(
        "[通用设置]\n每列个数=10\n跨度=300\n上下间隔=24\n"
        "[按钮的命名]\nunit1=<b>粗</b>\nunit2=A&B\n"
        "[unit1]\n2=<img src=x>米,1\n");
    auto window = fixture.start();
    PictureButton* first = window->buttonForTag(5000);
    QCOMPARE(first->plainCaption(), QStringLiteral("<b>粗</b>"));
    PictureButton* second = window->buttonForTag(5002);
    QCOMPARE(second->plainCaption(), QStringLiteral("A&B"));
    QVERIFY(second->shortcut().isEmpty());
    window->showCategory(1);
    QLabel* caption = window->captionForUnit(2);
    QCOMPARE(caption->textFormat(), Qt::PlainText);
    QCOMPARE(caption->text(), QStringLiteral("<img src=x>米"));
    for (const char* name : {"消息标签", "广告透明标签", "透明标签33", "透明标签170"}) {
      QCOMPARE(window->findChild<QLabel*>(QString::fromUtf8(name))->textFormat(), Qt::PlainText);
    }
  }

  void skinStyleChoosesPicturesAndFrame_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("style");
    QTest::newRow("blue") << QByteArray("1") << 1;
    QTest::newRow("green") << QByteArray("2") << 2;
    QTest::newRow("2.9 truncates to green") << QByteArray("2.9") << 2;
    QTest::newRow("vista") << QByteArray("3") << 3;
    QTest::newRow("0 is no skin") << QByteArray("0") << 0;
    QTest::newRow("4 reads as vista") << QByteArray("4") << 3;
    QTest::newRow("a negative style is no skin") << QByteArray("-1") << 0;
    QTest::newRow("a word is no skin") << QByteArray("blue") << 0;
  }
  void skinStyleChoosesPicturesAndFrame() {
    QFETCH(QByteArray, value);
    QFETCH(int, style);
    GuiFixture fixture;
    fixture.writeSettings("界面风格=" + value + "\n");
    auto window = fixture.start();
    QCOMPARE(window->skinStyle(), style);
    auto* settingsButton = window->findChild<PictureButton*>(QStringLiteral("超级按钮1"));
    auto* helpButton = window->findChild<PictureButton*>(QStringLiteral("超级按钮2"));
    const bool skinned = style >= 1 && style <= 3;
    QCOMPARE(window->windowFlags().testFlag(Qt::FramelessWindowHint), skinned);
    QCOMPARE(MenuBarShown(*window), !skinned);
    for (const char* name :
         {"透明标签170", "超级按钮1", "超级按钮2", "控件_图形按钮_关闭", "控件_图形按钮_最小化"}) {
      QCOMPARE(window->findChild<QWidget*>(QString::fromUtf8(name))->isVisible(), skinned);
    }
    if (skinned) {
      const QImage expected =
          QImage(SkinButtonPicture(style, 1)).convertToFormat(QImage::Format_RGB32);
      QVERIFY(!expected.isNull());
      QCOMPARE(settingsButton->picture().toImage().convertToFormat(QImage::Format_RGB32), expected);
      QVERIFY(!helpButton->picture().isNull());
      // The window's own paint shows the skin's background at its top-left corner.
      const QImage shown = window->grab(QRect(0, 0, 10, 10)).toImage();
      const QImage skin = QImage(SkinBackground(style));
      QCOMPARE(shown.pixelColor(5, 5), skin.pixelColor(5, 5));
    }
  }

  void windowIsCutToARoundedOutline() {
    GuiFixture fixture;
    auto window = fixture.start();
    const QRegion mask = window->mask();
    QVERIFY(!mask.isEmpty());
    QCOMPARE(mask.boundingRect(), QRect(0, 0, 946, 493));
    QVERIFY(!mask.contains(QPoint(0, 0)));
    QVERIFY(!mask.contains(QPoint(945, 492)));
    QVERIFY(mask.contains(QPoint(473, 0)));
    QVERIFY(mask.contains(QPoint(7, 7)));
  }

  void applyingOptionsRewritesTheShownPage() {
    GuiFixture fixture;
    fixture.writeSettings("小数保留位数=2\n每列个数=10\n跨度=300\n上下间隔=24\n");
    auto window = fixture.start();
    window->showCategory(1);
    window->showCategory(2);
    Type(window->fieldForUnit(52), QStringLiteral("5"));
    QCOMPARE(window->fieldForUnit(53)->text(), QStringLiteral("50000"));
    window->showCategory(1);
    varnomel::GeneralSettings applied = window->settings();
    applied.decimals = 3;
    applied.thousands = true;
    window->takeSettings(applied);
    QCOMPARE(window->fieldForUnit(2)->text(), QStringLiteral("5"));
    QCOMPARE(window->fieldForUnit(3)->text(), QStringLiteral("500"));
    QCOMPARE(window->fieldForUnit(4)->text(), QStringLiteral("0.005"));
    QCOMPARE(window->fieldForUnit(5)->text(), QStringLiteral("5,000"));

    window->showCategory(4);
    window->refreshAfterSettings();
    QCOMPARE(window->fieldForUnit(152)->text(), QStringLiteral("5"));
    QCOMPARE(window->fieldForUnit(155)->text(), QStringLiteral("41"));
  }

  void reSkinningChangesTheLookAtOnce() {
    GuiFixture fixture;
    fixture.writeSettings("界面风格=1\n");
    auto window = fixture.start();
    window->config().Write(kGeneralSection, kKeySkin, "3");
    window->applySkin();
    QCOMPARE(window->skinStyle(), 3);
    QVERIFY(window->isVisible());
    const QImage expected = QImage(SkinButtonPicture(3, 2)).convertToFormat(QImage::Format_RGB32);
    auto* helpButton = window->findChild<PictureButton*>(QStringLiteral("超级按钮2"));
    QCOMPARE(helpButton->picture().toImage().convertToFormat(QImage::Format_RGB32), expected);
  }

  void shippedCatalogueBuildsEveryPage() {
    if (!QFile::exists(QStringLiteral(VARNOMEL_SHIPPED_CONFIG))) QSKIP("no shipped config.dat");
    GuiFixture fixture;
    fixture.copyConfig(QStringLiteral(VARNOMEL_SHIPPED_CONFIG));
    auto window = fixture.start();
    for (int category = 1; category <= 20; ++category) {
      QVERIFY2(!window
                    ->buttonForTag(category <= 16 ? 5000 + 2 * (category - 1)
                                                  : 5001 + 2 * (category - 17))
                    ->text()
                    .isEmpty(),
               qPrintable(QString::number(category)));
    }
    for (int i = 0; i < 32; ++i) {
      QTest::mouseClick(window->buttonForTag(5000 + i), Qt::LeftButton);
    }
    // Length: the reference unit and a second one convert with the shipped factors.
    window->showCategory(1);
    QLineEdit* first = window->fieldForUnit(2);
    QVERIFY(first);
    Type(first, QStringLiteral("1"));
    QVERIFY(!window->fieldForUnit(3)->text().isEmpty());
    // Every built field lies inside its page.
    for (int unit = 2; unit <= 1600; ++unit) {
      if (QLineEdit* field = window->fieldForUnit(unit)) {
        QVERIFY2(field->parentWidget()->rect().contains(field->geometry()),
                 qPrintable(QString::number(unit)));
      }
    }
    window->showCategory(4);
    Type(window->fieldForUnit(152), QStringLiteral("100"));
    QCOMPARE(window->fieldForUnit(155)->text(), QStringLiteral("212"));
    QVERIFY(fixture.boxes().isEmpty());
  }

  // A hand-edited factor that is no number above 0 makes its unit unusable: its field takes no
  // input, shows no number while the others convert, and its tool tip says why.
  void aUnitWhoseFactorIsNoNumberAboveZeroIsShownUnusable_data() {
    QTest::addColumn<QByteArray>("factor");
    QTest::newRow("minus one") << QByteArray("-1");
    QTest::newRow("zero") << QByteArray("0");
    QTest::newRow("nan") << QByteArray("nan");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("not a number") << QByteArray("abc");
  }
  void aUnitWhoseFactorIsNoNumberAboveZeroIsShownUnusable() {
    QFETCH(QByteArray, factor);
    GuiFixture fixture;
    fixture.writeConfig("[通用设置]\n小数保留位数=2\n[按钮的命名]\nunit1=长度\n[unit1]\n2=米,1\n3=坏,"
                        + factor + "\n4=厘米,100\n");
    auto window = fixture.start();
    window->showCategory(1);
    QLineEdit* broken = window->fieldForUnit(3);
    QVERIFY(broken);
    QVERIFY(!broken->isEnabled());
    QVERIFY2(broken->toolTip().contains(QStringLiteral("不能换算")), qPrintable(broken->toolTip()));
    QVERIFY(broken->toolTip().contains(QStringLiteral("“") + QString::fromUtf8(factor) +
                                       QStringLiteral("”")));
    Type(window->fieldForUnit(2), QStringLiteral("2"));
    QCOMPARE(window->fieldForUnit(4)->text(), QStringLiteral("200"));
    QCOMPARE(broken->text(), QString());
    // Nothing refers to it in the others' definitions either.
    QVERIFY(!window->fieldForUnit(4)->toolTip().contains(QStringLiteral("坏")));
    QVERIFY(fixture.boxes().isEmpty());
  }
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
