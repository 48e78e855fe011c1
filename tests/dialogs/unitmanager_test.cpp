// The unit manager driven through its buttons and grid, against a real config.dat.
#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolTip>
#include <optional>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/categorysource.h"
#include "core/catalogue/shippedcatalogue.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/text/numbertext.h"
#include "tests/support/guifixture.h"
#include "ui/unitgrid.h"
#include "ui/unitmanager.h"
#include "ui/widgets.h"

using varnomel::CategoryStart;
using varnomel::ConfigFile;
using varnomel::ui::UnitGrid;
using varnomel::ui::UnitManager;
using varnomel::ui::testing::Message;

using Entries = std::vector<std::pair<std::string, std::string>>;

namespace {

// "number|name|factor" for every data row.
QStringList Rows(const UnitGrid* grid) {
  QStringList rows;
  for (int i = 1; i < grid->rows(); ++i) {
    rows << grid->cellText(i, 0) + QLatin1Char('|') + grid->cellText(i, 1) + QLatin1Char('|') +
                grid->cellText(i, 2);
  }
  return rows;
}

// Key = value of every entry of the section, keys s + 1 ... s + 60 (past the 49 the grid shows).
QStringList Section(const ConfigFile& config, int category) {
  QStringList entries;
  const int start = CategoryStart(category);
  for (int key = start - 5; key <= start + 60; ++key) {
    const std::string value =
        config.Read(varnomel::UnitSectionName(category), std::to_string(key), "\x01");
    if (value != "\x01")
      entries << QString::number(key) + QLatin1Char('=') + QString::fromStdString(value);
  }
  return entries;
}

Entries Units(int category, int count) {
  Entries entries;
  for (int i = 1; i <= count; ++i)
    entries.emplace_back(std::to_string(CategoryStart(category) + i),
                         "u" + std::to_string(i) + "," + std::to_string(i));
  return entries;
}

}  // namespace

class UnitManagerTest : public QObject {
  Q_OBJECT

 private:
  std::optional<varnomel::ui::testing::GuiFixture> fixture_;
  QPointer<UnitManager> manager_;

  UnitManager* open() {
    manager_ = new UnitManager(fixture_->config());
    manager_->show();
    return manager_;
  }
  UnitGrid* grid() const { return manager_->findChild<UnitGrid*>(QStringLiteral("高级表格1")); }
  QAbstractButton* button(const char* name) const {
    return manager_->findChild<QAbstractButton*>(QString::fromUtf8(name));
  }
  void click(const char* name) {
    QAbstractButton* target = button(name);
    QVERIFY2(target, name);
    target->click();
  }
  void seed(int category, const Entries& entries) {
    QVERIFY(fixture_->config().ReplaceSection(varnomel::UnitSectionName(category), entries));
  }

 private slots:
  void init() { fixture_.emplace(); }
  void cleanup() {
    delete manager_;
    fixture_->verifyNothingLeft();
    fixture_.reset();
  }

  void opensWithEmptyGridAndDisabledEditing() {
    QVERIFY(fixture_->config().Write(varnomel::kCaptionSection, "unit7", "压强"));
    seed(2, Units(2, 3));
    open();
    QCOMPARE(manager_->windowTitle(), QStringLiteral("Unit-Manager"));
    QCOMPARE(manager_->size(), QSize(667, 465));
    QCOMPARE(grid()->rows(), 1);
    QCOMPARE(grid()->cellText(0, 1), QStringLiteral("名称"));
    for (const char* name : {"加入新单位", "删除单位", "上移", "下移", "应用"}) {
      QVERIFY2(!button(name)->isEnabled(), name);
      button(name)->click();  // a disabled button does nothing
    }
    QCOMPARE(grid()->rows(), 1);
    QCOMPARE(button("unit7")->text(), QStringLiteral("压强"));
    QCOMPARE(button("unit8")->text(), QString());
    click("unit2");
    for (const char* name : {"加入新单位", "删除单位", "上移", "下移", "应用"})
      QVERIFY2(button(name)->isEnabled(), name);
  }

  void categoryButtonsFormTheirBlock() {
    open();
    for (int n = 1; n <= 32; ++n) {
      QAbstractButton* unit = button(varnomel::UnitSectionName(n).c_str());
      QVERIFY(unit);
      QCOMPARE(unit->property("tag").toString(), QStringLiteral("unit%1").arg(n));
      const int half = (n - 1) / 16, inHalf = (n - 1) % 16;
      const QPoint expected(344 + 72 * (2 * half + inHalf % 2), 192 + 24 * (inHalf / 2));
      QCOMPARE(unit->mapTo(manager_, QPoint(0, 0)), expected);
      QCOMPARE(unit->size(), QSize(72, 24));
      const bool onBoard = n >= 17 && n <= 30;
      QCOMPARE(unit->parentWidget()->objectName(),
               onBoard ? QStringLiteral("画板1") : manager_->objectName());
    }
    QCOMPARE(button("unit1")->mapTo(manager_, QPoint()), QPoint(344, 192));
    QCOMPARE(button("unit16")->mapTo(manager_, QPoint()), QPoint(416, 360));
    QCOMPARE(button("unit32")->mapTo(manager_, QPoint()), QPoint(560, 360));
  }

  void loadsCategory_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("stored");  // key=value
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("five units of unit2 are numbered 52 to 56")
        << 2 << QStringList{"52=a,1", "53=b,2", "54=c,3", "55=d,4", "56=e,5"}
        << QStringList{"52|a|1", "53|b|2", "54|c|3", "55|d|4", "56|e|5"};
    QTest::newRow("an absent first key shows no units")
        << 3 << QStringList{"103=x,1"} << QStringList{};
    QTest::newRow("loading stops at the first gap")
        << 1 << QStringList{"2=a,1", "3=b,2", "5=d,4"} << QStringList{"2|a|1", "3|b|2"};
    QTest::newRow("an empty value is a gap")
        << 1 << QStringList{"2=a,1", "3=", "4=c,3"} << QStringList{"2|a|1"};
    QTest::newRow("factors show as stored, so that Apply changes none of them")
        << 1 << QStringList{"2=米,1", "3=英寸,0.0254", "4=x,2.50", "5=y,1e5", "6=z,abc"}
        << QStringList{"2|米|1", "3|英寸|0.0254", "4|x|2.50", "5|y|1e5", "6|z|abc"};
    QTest::newRow("a long factor is read whole, not from its first 20 characters")
        << 1 << QStringList{"2=光年,0.000000000000000105700083402462"}
        << QStringList{"2|光年|0.000000000000000105700083402462"};
    QTest::newRow("a comma in a stored name splits the entry at the first comma")
        << 1 << QStringList{"2=a,b,3"} << QStringList{"2|a|b,3"};
  }
  void loadsCategory() {
    QFETCH(int, category);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, rows);
    Entries entries;
    for (const QString& line : stored)
      entries.emplace_back(line.section('=', 0, 0).toStdString(),
                           line.section('=', 1).toStdString());
    seed(category, entries);
    seed(5, Units(5, 4));
    open();
    click("unit5");  // a category with rows first: the next load must not keep them
    QCOMPARE(grid()->rows(), 5);
    click(varnomel::UnitSectionName(category).c_str());
    QCOMPARE(Rows(grid()), rows);
    QCOMPARE(manager_->currentCategory(), category);
  }

  void showsAtMost49Units() {
    seed(6, Units(6, 60));
    open();
    click("unit6");
    QCOMPARE(grid()->rows(), 50);
    QCOMPARE(grid()->cellText(49, 0), QString::number(CategoryStart(6) + 49));
    QCOMPARE(grid()->cellText(49, 1), QStringLiteral("u49"));
  }

  // The temperature scales convert by the program's rules, wherever they stand, the currencies
  // come from the rates: neither is edited here.
  void refusesWhatConvertsByOtherMeansAndKeepsTheGrid_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("text");
    QTest::newRow("temperature") << "unit4"
                                 << "由于换算不规则，温度单位不能被修改！";
    QTest::newRow("temperature in another slot") << "unit30"
                                                 << "由于换算不规则，温度单位不能被修改！";
    QTest::newRow("currencies") << "unit26"
                                << "货币的单位来自每日汇率，不能在这里修改！";
  }
  void refusesWhatConvertsByOtherMeansAndKeepsTheGrid() {
    QFETCH(QString, section);
    QFETCH(QString, text);
    seed(2, Units(2, 3));
    seed(4, {{"152", "摄氏度,1"}, {"153", "华氏度,1"}});
    seed(30, {{"1452", "兰氏度,1"}, {"1453", "开尔文,1"}});
    open();
    click("unit2");
    grid()->setCellText(2, 1, QStringLiteral("edited"));
    click(section.toUtf8().constData());
    QCOMPARE(fixture_->takeMessages(), (QList<Message>{{text, QStringLiteral("很遗憾！")}}));
    QCOMPARE(manager_->currentCategory(), 2);
    QCOMPARE(grid()->cellText(2, 1), QStringLiteral("edited"));
  }

  // A config.dat from before the currencies keeps its own units in unit26, and edits them.
  void editsTheOwnUnitsOfAnOlderFilesSlot26() {
    seed(26, Units(26, 2));
    open();
    click("unit26");
    QVERIFY(fixture_->boxes().isEmpty());
    QCOMPARE(manager_->currentCategory(), 26);
    QCOMPARE(Rows(grid()), (QStringList{"1252|u1|1", "1253|u2|2"}));
  }

  void add_data() {
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("currentRow");  // 0: no current cell
    QTest::addColumn<int>("placeholderRow");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("no current cell appends a fourth unit")
        << 3 << 0 << 4 << QStringList{"u1", "u2", "u3", "INPUT the name"};
    QTest::newRow("current cell in row 1 puts the new unit in row 2")
        << 3 << 1 << 2 << QStringList{"u1", "INPUT the name", "u2", "u3"};
    QTest::newRow("current cell in the last row appends")
        << 3 << 3 << 4 << QStringList{"u1", "u2", "u3", "INPUT the name"};
    QTest::newRow("an empty category gets its first unit")
        << 0 << 0 << 1 << QStringList{"INPUT the name"};
  }
  void add() {
    QFETCH(int, units);
    QFETCH(int, currentRow);
    QFETCH(int, placeholderRow);
    QFETCH(QStringList, names);
    seed(3, Units(3, units));
    open();
    click("unit3");
    if (currentRow > 0) grid()->setCurrentGridCell(currentRow, 2);
    QCOMPARE(grid()->currentGridRow(), currentRow > 0 ? currentRow : -1);
    click("加入新单位");
    QStringList shown;
    for (int i = 1; i < grid()->rows(); ++i) {
      shown << grid()->cellText(i, 1);
      QCOMPARE(grid()->cellText(i, 0), QString::number(CategoryStart(3) + i));
    }
    QCOMPARE(shown, names);
    QCOMPARE(grid()->cellText(placeholderRow, 2), QStringLiteral("INPUT the conversion factor"));
    QCOMPARE(grid()->currentGridRow(), placeholderRow);
    QCOMPARE(grid()->currentColumn(), UnitGrid::kNameColumn);
  }

  void addStopsAt49Units() {
    seed(7, Units(7, 49));
    open();
    click("unit7");
    click("加入新单位");
    const QList<Message> shown = fixture_->takeMessages();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.contains(QStringLiteral("49")));
    QCOMPARE(grid()->rows(), 50);
    QCOMPARE(grid()->cellText(49, 1), QStringLiteral("u49"));
    click("应用");
    QCOMPARE(fixture_->takeMessages().size(), 1);
    QCOMPARE(Section(fixture_->config(), 7).size(), 49);
  }

  void deleteRemovesTheCurrentRowOnly() {
    seed(2, Units(2, 4));
    open();
    click("unit2");
    click("删除单位");  // no current row: nothing is deleted
    QCOMPARE(grid()->rows(), 5);
    grid()->setCurrentGridCell(2, 1);
    click("删除单位");
    QCOMPARE(Rows(grid()), (QStringList{"52|u1|1", "53|u3|3", "54|u4|4"}));
    click("应用");
    QCOMPARE(fixture_->takeMessages(),
             (QList<Message>{{QStringLiteral("数据保存成功！"), QStringLiteral("成功!")}}));
    QCOMPARE(Section(fixture_->config(), 2), (QStringList{"52=u1,1", "53=u3,3", "54=u4,4"}));
  }

  void deletingTheOnlyUnitRemovesTheSection() {
    seed(9, Units(9, 1));
    QVERIFY(fixture_->config().Write("unit10", "452", "kept,1"));
    open();
    click("unit9");
    grid()->setCurrentGridCell(1, 1);
    click("删除单位");
    QCOMPARE(grid()->rows(), 1);
    click("应用");
    QCOMPARE(fixture_->takeMessages().size(), 1);
    QVERIFY(!QString::fromUtf8(fixture_->fileBytes()).contains(QStringLiteral("[unit9]")));
    QCOMPARE(fixture_->config().Read("unit10", "452"), std::string("kept,1"));
  }

  void movesAtTheEdgesSayWhy_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("currentRow");  // 0: none
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("move up without a current row") << "上移" << 0 << "请选择要移动的单位！"
                                                   << "注意";
    QTest::newRow("move down without a current row") << "下移" << 0 << "请选择要移动的单位！"
                                                     << "注意！";
    QTest::newRow("move up on the first unit") << "上移" << 1 << "已经是最顶端！"
                                               << "";
    QTest::newRow("move down on the last unit") << "下移" << 3 << "已经是最底端!"
                                                << "";
  }
  void movesAtTheEdgesSayWhy() {
    QFETCH(QString, button);
    QFETCH(int, currentRow);
    QFETCH(QString, text);
    QFETCH(QString, title);
    seed(2, Units(2, 3));
    open();
    click("unit2");
    if (currentRow > 0) grid()->setCurrentGridCell(currentRow, 1);
    const QStringList before = Rows(grid());
    click(button.toUtf8().constData());
    QCOMPARE(fixture_->takeMessages(), (QList<Message>{{text, title}}));
    QCOMPARE(Rows(grid()), before);
  }

  void moveUpAndDownSwapNamesAndFactors() {
    seed(2, Units(2, 4));
    open();
    click("unit2");
    grid()->setCurrentGridCell(3, 2);
    click("上移");
    QCOMPARE(Rows(grid()), (QStringList{"52|u1|1", "53|u3|3", "54|u2|2", "55|u4|4"}));
    QCOMPARE(grid()->currentGridRow(), 2);
    QCOMPARE(grid()->currentColumn(), UnitGrid::kNameColumn);
    click("下移");
    click("下移");
    QCOMPARE(Rows(grid()), (QStringList{"52|u1|1", "53|u2|2", "54|u4|4", "55|u3|3"}));
    QCOMPARE(grid()->currentGridRow(), 4);
    click("应用");
    QCOMPARE(fixture_->takeMessages().size(), 1);
    QCOMPARE(Section(fixture_->config(), 2),
             (QStringList{"52=u1,1", "53=u2,2", "54=u4,4", "55=u3,3"}));
  }

  void aUnitNamedLikeTheHeaderStopsTheUnitBelow() {
    seed(2, Entries{{"52", "a,1"}, {"53", "名称,2"}, {"54", "c,3"}});
    open();
    click("unit2");
    grid()->setCurrentGridCell(3, 1);
    click("上移");
    QCOMPARE(fixture_->takeMessages(), (QList<Message>{{QStringLiteral("已经是最顶端！"), {}}}));
  }

  void applyWritesRowsInOrderAndReloads() {
    seed(2,
         Entries{{"52", "a,2.50"}, {"53", "b,1"}, {"54", "c,1"}, {"55", "d,1"}, {"57", "far,1"}});
    open();
    click("unit2");
    grid()->setCurrentGridCell(4, 1);
    click("删除单位");
    grid()->setCellText(3, 1, QStringLiteral("two  words "));
    click("应用");
    QCOMPARE(fixture_->takeMessages().size(), 1);
    // Keys follow the rows; the key after the gap is gone; cells are written exactly as typed.
    QCOMPARE(Section(fixture_->config(), 2),
             (QStringList{"52=a,2.50", "53=b,1", "54=two  words ,1"}));
    QCOMPARE(Rows(grid()), (QStringList{"52|a|2.50", "53|b|1", "54|two  words |1"}));
  }

  void applySavesTheCellStillBeingEdited() {
    seed(2, Units(2, 2));
    open();
    QVERIFY(QTest::qWaitForWindowExposed(manager_));
    click("unit2");
    QTableWidgetItem* cell = grid()->item(1, UnitGrid::kNameColumn);  // data row 2
    grid()->setCurrentItem(cell);
    grid()->editItem(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid()->indexWidget(grid()->currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("typed"));
    QCOMPARE(grid()->cellText(2, 1), QStringLiteral("u2"));  // not committed yet
    click("应用");
    QCOMPARE(fixture_->takeMessages().size(), 1);
    QCOMPARE(fixture_->config().Read("unit2", "53"), std::string("typed,2"));
  }

  void applyRefusesRowsThatCannotBeSaved_data() {
    QTest::addColumn<int>("row");  // the data row edited
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("says");  // part of the message after "序号 N 的单位"
    QTest::newRow("an empty name") << 2 << ""
                                   << "2"
                                   << "没有名称";
    QTest::newRow("the name placeholder") << 2 << "INPUT the name"
                                          << "2"
                                          << "INPUT the name";
    QTest::newRow("a name that the category already has") << 3 << "u1"
                                                          << "3"
                                                          << "与序号 52 的单位相同";
    QTest::newRow("the factor placeholder") << 2 << "光年"
                                            << "INPUT the conversion factor"
                                            << "INPUT the conversion factor";
    QTest::newRow("a factor that is no number") << 2 << "u2"
                                                << "abc"
                                                << "不是大于 0 的数";
    QTest::newRow("a factor of 0") << 2 << "u2"
                                   << "0"
                                   << "不是大于 0 的数";
    QTest::newRow("a negative factor") << 2 << "u2"
                                       << "-3"
                                       << "不是大于 0 的数";
    QTest::newRow("an empty factor") << 2 << "u2"
                                     << ""
                                     << "不是大于 0 的数";
    QTest::newRow("a name with a comma") << 2 << "a,b"
                                         << "2"
                                         << "逗号";
  }
  void applyRefusesRowsThatCannotBeSaved() {
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, factor);
    QFETCH(QString, says);
    seed(2, Units(2, 3));
    open();
    click("unit2");
    const QByteArray before = fixture_->fileBytes();
    grid()->setCellText(row, 1, name);
    grid()->setCellText(row, 2, factor);
    const QStringList edited = Rows(grid());
    click("应用");
    const QList<Message> shown = fixture_->takeMessages();
    QCOMPARE(shown.size(), 1);
    const QString number = QString::number(CategoryStart(2) + row);
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("序号 ") + number), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(says), qPrintable(shown[0].text));
    QCOMPARE(fixture_->fileBytes(), before);
    QCOMPARE(Rows(grid()), edited);
  }

  void applyRefusesANewRowLeftAsAdded() {
    seed(2, Units(2, 1));
    open();
    click("unit2");
    click("加入新单位");
    const QByteArray before = fixture_->fileBytes();
    click("应用");
    const QList<Message> shown = fixture_->takeMessages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("序号 53 ")), qPrintable(shown[0].text));
    QCOMPARE(fixture_->fileBytes(), before);
    QCOMPARE(grid()->rows(), 3);
  }

  void factorsAreMarkedUntilTheyConvert() {
    seed(2, Entries{{"52", "a,1"}, {"53", "b,abc"}, {"54", "c,1e5"}, {"55", "d,0"}});
    open();
    click("unit2");
    QVERIFY(!grid()->isFactorMarked(1));
    QVERIFY(grid()->isFactorMarked(2));
    QVERIFY(!grid()->isFactorMarked(3));
    QVERIFY(grid()->isFactorMarked(4));
    grid()->setCellText(2, 2, QStringLiteral("1.6e-19"));
    QVERIFY(!grid()->isFactorMarked(2));
    grid()->setCellText(4, 2, QStringLiteral("4"));
    click("应用");
    QCOMPARE(fixture_->takeMessages().size(), 1);
    // A plain factor keeps its text; one with an exponent is stored positional, so that every
    // reader of the file's plain numbers reads the same value.
    QCOMPARE(Section(fixture_->config(), 2),
             (QStringList{"52=a,1", "53=b,0.00000000000000000016", "54=c,100000", "55=d,4"}));
    click("加入新单位");
    QVERIFY(grid()->isFactorMarked(5));  // the placeholder is no factor
  }

  void aCellTooNarrowShowsItsWholeTextAsATip() {
    const QString longFactor = QStringLiteral("0.000000000000000105700083402462");
    seed(2, Entries{{"52", "a,1"}, {"53", "b," + longFactor.toStdString()}});
    open();
    QVERIFY(QTest::qWaitForWindowExposed(manager_));
    click("unit2");
    const auto tipAt = [this](int row, int column) {
      const QRect cell = grid()->visualRect(grid()->model()->index(row - 1, column));
      QHelpEvent help(QEvent::ToolTip, cell.center(),
                      grid()->viewport()->mapToGlobal(cell.center()));
      QCoreApplication::sendEvent(grid()->viewport(), &help);
      const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
      QToolTip::hideText();
      if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) qWarning("the tip stayed");
      return tip;
    };
    QCOMPARE(tipAt(1, UnitGrid::kFactorColumn), QString());
    QCOMPARE(tipAt(2, UnitGrid::kFactorColumn), longFactor);
    grid()->setCellText(1, UnitGrid::kFactorColumn, QStringLiteral("abc"));
    QVERIFY(tipAt(1, UnitGrid::kFactorColumn).contains(QStringLiteral("大于 0")));
  }

  void aSaveThatSwitchesToUtf8SaysSoOnce() {
    seed(2, Units(2, 2));  // written in GBK, as the program has always stored it
    QVERIFY(!fixture_->fileBytes().startsWith("\xEF\xBB\xBF"));
    open();
    click("unit2");
    grid()->setCellText(1, 1, QStringLiteral("미터"));
    click("应用");
    QCOMPARE(fixture_->takeMessages(),
             (QList<Message>{{QStringLiteral("字符“미”无法用 GBK 编码保存，config.dat 已改用 UTF-8 "
                                             "编码保存。"),
                              QStringLiteral("注意")},
                             {QStringLiteral("数据保存成功！"), QStringLiteral("成功!")}}));
    QVERIFY(fixture_->fileBytes().startsWith("\xEF\xBB\xBF"));
    grid()->setCellText(2, 1, QStringLiteral("킬로"));
    click("应用");
    QCOMPARE(fixture_->takeMessages().size(), 1);  // only the success: the file is UTF-8 now
    QCOMPARE(fixture_->config().Read("unit2", "53"), std::string("킬로,2"));
  }

  void restoreDefaultsFillsTheGridWithTheShippedUnits() {
    seed(1, Entries{{"2", "mine,7"}});
    seed(30, Units(30, 2));
    open();
    click("unit1");
    const QByteArray before = fixture_->fileBytes();
    click("恢复默认");
    const std::vector<varnomel::UnitRow> shipped = varnomel::ShippedUnitRows(1);
    QCOMPARE(grid()->rows(), static_cast<int>(shipped.size()) + 1);
    QCOMPARE(grid()->cellText(1, 1), QStringLiteral("米"));
    QCOMPARE(grid()->cellText(1, 2), QString::fromStdString(shipped[0].factor));
    QCOMPARE(grid()->cellText(2, 0), QStringLiteral("3"));
    QCOMPARE(fixture_->fileBytes(), before);  // nothing saved until 应用
    QVERIFY(manager_->hasEdits());
    click("应用");
    QCOMPARE(fixture_->takeMessages().size(), 1);
    QCOMPARE(Section(fixture_->config(), 1).size(), static_cast<int>(shipped.size()));
    QCOMPARE(fixture_->config().Read("unit1", "2"), "米," + shipped[0].factor);
    // A category that ships empty is emptied.
    click("unit30");
    QCOMPARE(grid()->rows(), 3);
    click("恢复默认");
    QCOMPARE(grid()->rows(), 1);
  }

  void closingWithoutEditsAsksNothing() {
    seed(2, Units(2, 3));
    open();
    click("unit2");
    grid()->setCellText(1, 1, QStringLiteral("changed"));
    grid()->setCellText(1, 1, QStringLiteral("u1"));  // back as it was: no edit
    QVERIFY(!manager_->hasEdits());
    QVERIFY(manager_->close());
    QVERIFY(fixture_->boxes().isEmpty());
  }

  void closingWithEditsAsks_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("stored");  // the first unit's entry afterwards
    for (const bool escape : {false, true}) {
      const char* how = escape ? "Esc" : "close button";
      QTest::addRow("%s, 应用 saves and closes", how) << escape << "应用" << true << "edited,1";
      QTest::addRow("%s, 不保存 closes without saving", how)
          << escape << "不保存" << true << "u1,1";
      QTest::addRow("%s, 取消 keeps the window and the edits", how)
          << escape << "取消" << false << "u1,1";
    }
  }
  void closingWithEditsAsks() {
    QFETCH(bool, byEscape);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    QFETCH(QString, stored);
    QVERIFY(fixture_->config().Write(varnomel::kCaptionSection, "unit2", "面积"));
    seed(2, Units(2, 3));
    open();
    QVERIFY(QTest::qWaitForWindowActive(manager_));
    click("unit2");
    grid()->setCellText(1, 1, QStringLiteral("edited"));
    fixture_->answerNextQuestion(answer);
    if (byEscape)
      QTest::keyClick(grid(), Qt::Key_Escape);
    else
      click("控件_图形按钮_关闭");
    QList<Message> shown = fixture_->takeMessages();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.takeFirst(),
             (Message{QStringLiteral("“面积”的单位已修改，尚未保存。是否应用这些修改？"),
                      QStringLiteral("单位管理器")}));
    QCOMPARE(
        fixture_->lastQuestionChoices(),
        (QStringList{QStringLiteral("应用"), QStringLiteral("不保存"), QStringLiteral("取消")}));
    if (answer == QStringLiteral("应用"))
      QCOMPARE(shown,
               (QList<Message>{{QStringLiteral("数据保存成功！"), QStringLiteral("成功!")}}));
    QCOMPARE(manager_.isNull() || !manager_->isVisible(), closes);
    QCOMPARE(QString::fromStdString(fixture_->config().Read("unit2", "52")), stored);
    if (!closes) QCOMPARE(grid()->cellText(1, 1), QStringLiteral("edited"));
  }

  void answeringApplyWithARefusedRowKeepsTheWindow() {
    seed(2, Units(2, 3));
    open();
    click("unit2");
    grid()->setCellText(2, 2, QStringLiteral("abc"));
    fixture_->answerNextQuestion(QStringLiteral("应用"));
    click("控件_图形按钮_关闭");
    const QList<Message> shown = fixture_->takeMessages();
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[1].text.startsWith(QStringLiteral("序号 53")), qPrintable(shown[1].text));
    QVERIFY(manager_ && manager_->isVisible());
    QCOMPARE(grid()->cellText(2, 2), QStringLiteral("abc"));
  }

  void escapeWhileEditingACellCancelsOnlyThatEdit() {
    seed(2, Units(2, 2));
    open();
    QVERIFY(QTest::qWaitForWindowActive(manager_));
    click("unit2");
    QTableWidgetItem* cell = grid()->item(0, UnitGrid::kNameColumn);
    grid()->setCurrentItem(cell);
    grid()->editItem(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid()->indexWidget(grid()->currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(manager_->isVisible());
    QVERIFY(fixture_->boxes().isEmpty());
    QCOMPARE(grid()->cellText(1, 1), QStringLiteral("u1"));
    QVERIFY(!manager_->hasEdits());
    QTest::keyClick(grid(), Qt::Key_Escape);  // now Esc closes: there is nothing to ask
    QVERIFY(manager_.isNull() || !manager_->isVisible());
  }

  void afterAMessageBoxNoRowIsCurrentAndDeleteDeletesNothing() {
    seed(2, Units(2, 3));
    open();
    QVERIFY(QTest::qWaitForWindowActive(manager_));
    QCOMPARE(QApplication::focusWidget(), grid());  // the grid takes the focus on opening
    click("unit2");
    fixture_->showRealBoxes();
    click("上移");  // "请选择要移动的单位！" in a real box, closed by the guard
    QCOMPARE(fixture_->takeMessages().size(), 1);
    QTRY_VERIFY(manager_->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), grid());  // the focus came back to the grid
    QCOMPARE(grid()->currentGridRow(), -1);
    click("删除单位");
    QCOMPARE(Rows(grid()), (QStringList{"52|u1|1", "53|u2|2", "54|u3|3"}));
    click("上移");
    QCOMPARE(fixture_->takeMessages().size(), 1);
    QCOMPARE(grid()->currentGridRow(), -1);
    click("加入新单位");  // appends, since no row is current
    QCOMPARE(grid()->cellText(4, 1), QStringLiteral("INPUT the name"));
  }

  void theCurrentRowIsShownSelected() {
    seed(2, Units(2, 4));
    open();
    click("unit2");
    QVERIFY(grid()->selectedItems().isEmpty());
    grid()->setCurrentGridCell(2, 2);
    QCOMPARE(grid()->selectedItems().size(), 3);
    for (const QTableWidgetItem* cell : grid()->selectedItems()) QCOMPARE(cell->row(), 1);
    click("删除单位");
    QVERIFY(grid()->currentGridRow() > 0);
    for (const QTableWidgetItem* cell : grid()->selectedItems())
      QCOMPARE(cell->row() + 1, grid()->currentGridRow());
    QCOMPARE(grid()->selectedItems().size(), 3);
  }

  void categoryButtonsWorkByKeyboard() {
    seed(2, Units(2, 3));
    seed(3, Units(3, 2));
    seed(17, Units(17, 1));
    open();
    QVERIFY(QTest::qWaitForWindowActive(manager_));
    click("unit1");  // with the mouse: the focus stays in the grid
    QCOMPARE(QApplication::focusWidget(), grid());
    // Tab from the grid passes the six editing buttons, then reaches the category block once, at
    // the category shown.
    QList<QWidget*> chain;
    for (int i = 0; i < 8; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      chain << QApplication::focusWidget();
    }
    QCOMPARE(chain, (QList<QWidget*>{button("加入新单位"), button("删除单位"), button("上移"),
                                     button("下移"), button("恢复默认"), button("应用"),
                                     button("unit1"), grid()}));
    QTest::keyClick(grid(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button("unit1")));
    QTest::keyClick(button("unit1"), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button("unit2")));
    QTest::keyClick(button("unit2"), Qt::Key_Space);
    QCOMPARE(manager_->currentCategory(), 2);
    QVERIFY(static_cast<varnomel::ui::PictureButton*>(button("unit2"))->isSelected());
    QVERIFY(!static_cast<varnomel::ui::PictureButton*>(button("unit1"))->isSelected());
    QCOMPARE(grid()->rows(), 4);
    QTest::keyClick(button("unit2"), Qt::Key_Right);  // into the right half, on the board
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button("unit17")));
    QTest::keyClick(button("unit17"), Qt::Key_Return);
    QCOMPARE(manager_->currentCategory(), 17);
    QVERIFY(!static_cast<varnomel::ui::PictureButton*>(button("unit2"))->isSelected());
    QTest::keyClick(button("unit17"), Qt::Key_Left);
    QTest::keyClick(button("unit2"), Qt::Key_Left);
    QTest::keyClick(button("unit1"), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button("unit3")));
    QTest::keyClick(button("unit3"), Qt::Key_Up);
    QTest::keyClick(button("unit1"), Qt::Key_Up);  // the block's edge: the focus stays
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button("unit1")));
  }

  void failedSaveSaysSoAndKeepsTheEdits() {
    varnomel::ui::testing::BreakableConfig store(fixture_->dirPath());
    QVERIFY(store.config().ReplaceSection("unit2", Units(2, 3)));
    manager_ = new UnitManager(store.config());
    manager_->show();
    click("unit2");
    grid()->setCurrentGridCell(1, 1);
    click("删除单位");
    grid()->setCellText(1, 1, QStringLiteral("edited"));
    const QByteArray before = fixture_->fileBytes(store.path());
    const QString aside = store.breakWrites();
    QVERIFY(!aside.isEmpty());
    // The precondition of the case: the write really fails here, also when running as root.
    QVERIFY(!ConfigFile(store.path().toStdString()).Write("probe", "k", "v"));
    click("应用");
    const QList<Message> shown = fixture_->takeMessages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("失败")), qPrintable(shown[0].text));
    QCOMPARE(Rows(grid()), (QStringList{"52|edited|2", "53|u3|3"}));
    QCOMPARE(fixture_->fileBytes(aside), before);
    delete manager_;  // before `store`, which it refers to
  }

  void shippedFactorsRoundTripUnchanged() {
    QFile shipped(QStringLiteral(VARNOMEL_SHIPPED_CONFIG));
    if (!shipped.exists()) QSKIP("data/config.dat is not in this tree");
    QVERIFY(shipped.copy(fixture_->configPath()));
    QFile::setPermissions(fixture_->configPath(), QFile::ReadOwner | QFile::WriteOwner);
    const ConfigFile original(std::string(VARNOMEL_SHIPPED_CONFIG));
    open();
    int units = 0;
    const varnomel::CategorySource source(original.Load());
    for (int n = 1; n <= 32; ++n) {
      // Neither the temperature scales nor the currencies are edited here.
      if (!source.editable(n)) continue;
      const QStringList before = Section(original, n);
      click(varnomel::UnitSectionName(n).c_str());
      click("应用");
      QCOMPARE(fixture_->takeMessages().size(), 1);
      const QStringList after = Section(fixture_->config(), n);
      // Only the consecutive units from s + 1 are the category's; compare those.
      QCOMPARE(after, before.mid(0, after.size()));
      QCOMPARE(after.size(), grid()->rows() - 1);
      units += after.size();
    }
    QVERIFY(units > 0);
  }
};

QTEST_MAIN(UnitManagerTest)
#include "unitmanager_test.moc"
