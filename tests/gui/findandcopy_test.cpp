// The main window's find box and its list of matches, the copy actions of the fields, the units'
// definitions in their tool tips and the hint of an empty page, driven as a user drives them.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <optional>

#include "core/catalogue/catalogue.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "tests/support/guifixture.h"
#include "tests/support/ratesdocument.h"
#include "ui/categorypages.h"
#include "ui/findbox.h"
#include "ui/mainwindow.h"
#include "ui/unitgrid.h"
#include "ui/unitmanager.h"
#include "ui/widgets.h"

using varnomel::ui::FindBox;
using varnomel::ui::MainWindow;
using varnomel::ui::testing::GuiFixture;
using varnomel::ui::testing::Message;

namespace {

QWidget* Focused() { return QApplication::focusWidget(); }

// Typed key by key as a keyboard or an input method sends it, Chinese and full-width text too.
void Type(QWidget* target, const QString& text) {
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QStringList Rows(const QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

QByteArray Settings(const QByteArray& general) {
  return "[通用设置]\n记住最后类别=1\n最后的类别=0\n每列个数=10\n" + general +
         varnomel::ui::testing::kLengthAndTemperature;
}

// The context menu that a right click on the field pops up (the platform turns the click into
// a context menu event); nullptr when none came up.
QMenu* RightClick(QLineEdit* field) {
  const QPoint at(10, 8);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
  QApplication::sendEvent(field, &event);
  if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
    return nullptr;
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* Item(const QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions())
    if (action->text() == text) return action;
  return nullptr;
}

}  // namespace

class FindAndCopyTest : public QObject {
  Q_OBJECT

 private:
  std::optional<GuiFixture> fixture_;

  FindBox* box(MainWindow& window) { return window.findBox(); }
  // The rows the list shows for a query typed afresh into the box, which has the focus.
  QStringList listed(MainWindow& window, const QString& query) {
    box(window)->clear();
    Type(box(window), query);
    return Rows(box(window)->matchList());
  }
  // rates.xml beside config.dat with the rates of yesterday.
  void writeRates() {
    QFile rates(fixture_->dirPath() + QStringLiteral("/rates.xml"));
    QVERIFY(rates.open(QIODevice::WriteOnly));
    rates.write(varnomel::test::RatesDocument(varnomel::test::DaysAgo(1)).c_str());
  }
  // Ctrl+F from wherever the focus is, then the query typed key by key.
  void find(MainWindow& window, const QString& query) {
    QVERIFY(Focused());
    QTest::keyClick(Focused(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(Focused(), static_cast<QWidget*>(box(window)));
    Type(box(window), query);
  }

 private slots:
  void initTestCase() { varnomel::ui::testing::UseProductLook(); }
  void init() { fixture_.emplace(); }
  void cleanup() {
    fixture_->verifyNothingLeft();
    fixture_.reset();
  }

  void theBoxStandsBetweenTheMenuButtonsAndTheTicker_data() {
    QTest::addColumn<QByteArray>("skin");
    QTest::newRow("on a skin") << QByteArray("界面风格=1\n");
    QTest::newRow("without a skin") << QByteArray("界面风格=0\n");
  }
  void theBoxStandsBetweenTheMenuButtonsAndTheTicker() {
    QFETCH(QByteArray, skin);
    fixture_->writeConfig(Settings(skin));
    auto window = fixture_->start();
    const QRect findBox = box(*window)->geometry();
    QVERIFY(box(*window)->isVisible());
    const QRect help = window->findChild<QWidget*>(QStringLiteral("超级按钮2"))->geometry();
    const QRect settings = window->findChild<QWidget*>(QStringLiteral("超级按钮1"))->geometry();
    const QRect ticker = window->findChild<QWidget*>(QStringLiteral("消息标签"))->geometry();
    QVERIFY(findBox.left() > help.right());
    QVERIFY(findBox.right() < ticker.left());
    QVERIFY(!findBox.intersects(settings) && !findBox.intersects(help));
    QCOMPARE(findBox.top() >= help.top() && findBox.bottom() <= help.bottom(), true);
    // No match list before a query.
    QVERIFY(!box(*window)->isListOpen());
  }

  void aQueryListsItsMatchesBestFirst_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("a symbol") << "ft" << QStringList{"英尺(ft) — 长度"};
    QTest::newRow("full-width letters") << "ＦＴ" << QStringList{"英尺(ft) — 长度"};
    QTest::newRow("pinyin initials") << "yc" << QStringList{"英尺(ft) — 长度"};
    QTest::newRow("pinyin in full, spaced")
        << "li mi" << QStringList{"厘米(cm) — 长度", "平方厘米 — 类别 2"};
    // 米 by its whole pinyin first, then the names that hold it: the most needed units by their
    // shipped names first (人民币, renminbi, is there without rates too), then the others by
    // category and key order.
    QTest::newRow("exact, then the most needed")
        << "mi"
        << QStringList{"米(m) — 长度",      "人民币 — 类别 26", "平方米 — 类别 2",
                       "平方厘米 — 类别 2", "厘米(cm) — 长度",  "千米(km) — 长度",
                       "毫米(mm) — 长度"};
    QTest::newRow("a category without a caption")
        << "平方" << QStringList{"平方米 — 类别 2", "平方厘米 — 类别 2"};
    QTest::newRow("a temperature scale") << "hsd" << QStringList{"华氏度 — 温度"};
    QTest::newRow("nothing") << "zzq" << QStringList{"没有找到单位"};
  }
  void aQueryListsItsMatchesBestFirst() {
    QFETCH(QString, query);
    QFETCH(QStringList, rows);
    fixture_->writeConfig(Settings({}));
    auto window = fixture_->start();
    find(*window, query);
    QListWidget* list = box(*window)->matchList();
    QVERIFY(box(*window)->isListOpen());
    QCOMPARE(Rows(list).join('|'), rows.join('|'));
    // It stands over the pages, below the box.
    QVERIFY(list->isVisible());
    QCOMPARE(list->geometry().top(), box(*window)->geometry().bottom() + 2);
  }

  void enterShowsTheUnitsPageWithItsTextSelected() {
    fixture_->writeConfig(Settings("小数保留位数=4\n"));
    auto window = fixture_->start();
    QTest::keyClicks(window->fieldForUnit(2), QStringLiteral("1"));
    window->showCategory(4);
    window->fieldForUnit(152)->setFocus();
    find(*window, QStringLiteral("mi"));
    // Down five times and up once: the fifth row, 厘米.
    for (int i = 0; i < 5; ++i) QTest::keyClick(box(*window), Qt::Key_Down);
    QTest::keyClick(box(*window), Qt::Key_Up);
    QCOMPARE(box(*window)->matchList()->currentItem()->text(), QStringLiteral("厘米(cm) — 长度"));
    QTest::keyClick(box(*window), Qt::Key_Return);
    QCOMPARE(window->shownPage(), 0);
    QLineEdit* centimetre = window->fieldForUnit(3);
    QCOMPARE(Focused(), static_cast<QWidget*>(centimetre));
    QCOMPARE(centimetre->text(), QStringLiteral("100"));
    QCOMPARE(centimetre->selectedText(), QStringLiteral("100"));
    QVERIFY(!box(*window)->isListOpen());
    QCOMPARE(box(*window)->text(), QString());
    // Typing replaces the selected text and converts.
    QTest::keyClicks(centimetre, QStringLiteral("250"));
    QCOMPARE(window->fieldForUnit(2)->text(), QStringLiteral("2.5"));
  }

  // 长度 with units of their shipped names, so that 尺 and 寸 name 市尺 and 市寸, and the
  // currencies.
  void writeQuestionsConfig() {
    fixture_->writeConfig(
        "[通用设置]\n数值显示方式=有效数字\n小数保留位数=6\n是否千位分隔=1\n"
        "[按钮的命名]\nunit1=长度\nunit26=货币\n"
        "[unit1]\n2=米,1\n3=厘米,100\n4=市尺,3\n5=市寸,30\n6=英尺,3.2808398950131\n");
  }

  void aQuestionIsAnsweredInTheFirstRow_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("a quantity and its target")
        << "5尺3寸 厘米" << QStringList{"5尺3寸 = 176.667 厘米"};
    QTest::newRow("a quantity alone, in its category's most used units")
        << "5尺3寸"
        << QStringList{"5尺3寸 = 1.76667 米", "5尺3寸 = 176.667 厘米", "5尺3寸 = 5.79615 英尺",
                       "5尺3寸 = 5.3 市尺"};
    QTest::newRow("a target being typed: the matches only")
        << "5尺3寸 厘" << QStringList{"没有找到单位"};
    QTest::newRow("a question that cannot be read says why")
        << "1，5米 厘米" << QStringList{"无法换算：第 2 个字符：逗号只用作千位分隔"};
    QTest::newRow("no question: the matches") << "厘米" << QStringList{"厘米 — 长度"};
  }
  void aQuestionIsAnsweredInTheFirstRow() {
    QFETCH(QString, query);
    QFETCH(QStringList, rows);
    writeQuestionsConfig();
    auto window = fixture_->start();
    find(*window, query);
    QListWidget* list = box(*window)->matchList();
    QCOMPARE(Rows(list), rows);
    using Kind = FindBox::RowKind;
    const auto kind = [&](int row) {
      return static_cast<Kind>(list->item(row)->data(FindBox::kRowKindRole).toInt());
    };
    if (rows.first().contains(QLatin1Char('='))) {
      QCOMPARE(kind(0), Kind::kAnswer);
      QCOMPARE(list->currentRow(), 0);
      QVERIFY(list->item(0)->font().bold());
    } else if (rows.first().startsWith(QStringLiteral("无法换算"))) {
      QCOMPARE(kind(0), Kind::kRefusal);
      QVERIFY(!(list->item(0)->flags() & Qt::ItemIsEnabled));
    }
  }

  // Every keystroke asks again: the answer follows the text.
  void theAnswerFollowsEveryKeystroke() {
    writeQuestionsConfig();
    auto window = fixture_->start();
    find(*window, QStringLiteral("5尺"));
    QCOMPARE(Rows(box(*window)->matchList()).value(1), QStringLiteral("5尺 = 166.667 厘米"));
    Type(box(*window), QStringLiteral("3寸 英尺"));
    QCOMPARE(Rows(box(*window)->matchList()), QStringList{"5尺3寸 = 5.79615 英尺"});
    QTest::keyClick(box(*window), Qt::Key_Backspace);
    QTest::keyClick(box(*window), Qt::Key_Backspace);
    QCOMPARE(Rows(box(*window)->matchList()).value(0), QStringLiteral("5尺3寸 = 1.76667 米"));
  }

  void enterOnAnAnswerTypesTheQuantityIntoItsUnitsField() {
    writeQuestionsConfig();
    auto window = fixture_->start();
    find(*window, QStringLiteral("5尺3寸 厘米"));
    QTest::keyClick(box(*window), Qt::Key_Return);
    QCOMPARE(window->shownPage(), 0);
    QLineEdit* chi = window->fieldForUnit(4);
    QCOMPARE(Focused(), static_cast<QWidget*>(chi));
    QCOMPARE(chi->text(), QStringLiteral("5尺3寸"));
    // Read as typed: every field shows its value.
    QCOMPARE(window->fieldForUnit(3)->text(), QStringLiteral("176.667"));
    QCOMPARE(window->fieldForUnit(2)->text(), QStringLiteral("1.76667"));
    QCOMPARE(window->fieldForUnit(5)->text(), QStringLiteral("53"));
    QVERIFY(!box(*window)->isListOpen());
    QCOMPARE(box(*window)->text(), QString());
  }

  void ctrlCOnAnAnswerCopiesItsNumber() {
    writeQuestionsConfig();
    auto window = fixture_->start();
    QApplication::clipboard()->clear();
    find(*window, QStringLiteral("1000尺 米"));
    QCOMPARE(Rows(box(*window)->matchList()), QStringList{"1000尺 = 333.333 米"});
    QTest::keyClick(box(*window), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("333.333"));
    // Text selected in the box is the box's own to copy.
    box(*window)->setSelection(0, 4);
    QTest::keyClick(box(*window), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1000"));
  }

  void anAnswerInCurrenciesShowsTheDateOfItsRates() {
    writeQuestionsConfig();
    writeRates();
    auto window = fixture_->start();
    find(*window, QStringLiteral("100美元 人民币"));
    const QString date = QString::fromStdString(varnomel::test::DaysAgo(1));
    // 100 / 1.0866 x 7.8551
    QCOMPARE(Rows(box(*window)->matchList()).value(0),
             QStringLiteral("100美元 = 722.91 人民币 · ") + date);
    QTest::keyClick(box(*window), Qt::Key_Enter);
    QCOMPARE(window->shownPage(), 25);
    QLineEdit* dollar = window->fieldForUnit(varnomel::CategoryStart(26) + 2);
    QCOMPARE(Focused(), static_cast<QWidget*>(dollar));
    QCOMPARE(dollar->text(), QStringLiteral("100美元"));
    QCOMPARE(window->fieldForUnit(varnomel::CategoryStart(26) + 1)->text(),
             QStringLiteral("722.91"));
  }

  // Without rates a question in currencies says so, rather than that its result is out of range.
  void aQuestionInCurrenciesWithoutRatesSaysThereAreNone() {
    writeQuestionsConfig();
    auto window = fixture_->start();
    find(*window, QStringLiteral("100美元 人民币"));
    QListWidget* list = box(*window)->matchList();
    QVERIFY(list->count() > 0);
    QCOMPARE(list->item(0)->text(),
             QStringLiteral("无法换算：尚无汇率，“美元”还不能换算：连接网络后自动获取"));
    QVERIFY(!(list->item(0)->flags() & Qt::ItemIsEnabled));
  }

  // The 匹 of an air conditioner is said in the tool tip of the unit it finds.
  void anAliasThatNeedsSayingHasItsToolTip() {
    fixture_->writeConfig(Settings("[按钮的命名]\nunit21=功率\n[unit21]\n1002=瓦,1\n"
                                   "1003=马力(米制),0.0013596216173039\n"));
    auto window = fixture_->start();
    find(*window, QStringLiteral("匹"));
    QListWidget* list = box(*window)->matchList();
    QCOMPARE(Rows(list), QStringList{"马力(米制) — 功率"});
    QVERIFY2(list->item(0)->toolTip().contains(QStringLiteral("输入功率")),
             qPrintable(list->item(0)->toolTip()));
    // And in the tool tip of an answer whose quantity says 匹.
    QCOMPARE(listed(*window, QStringLiteral("1.5匹 瓦")).value(0),
             QStringLiteral("1.5匹 = 1103 瓦"));  // the settings: no decimals
    QVERIFY2(list->item(0)->toolTip().contains(QStringLiteral("输入功率")),
             qPrintable(list->item(0)->toolTip()));
  }

  void aClickOnAMatchChoosesIt() {
    fixture_->writeConfig(Settings("小数保留位数=4\n是否千位分隔=1\n"));
    auto window = fixture_->start();
    QTest::keyClicks(window->fieldForUnit(2), QStringLiteral("5"));
    find(*window, QStringLiteral("毫米"));
    QListWidget* list = box(*window)->matchList();
    QCOMPARE(Rows(list), QStringList{"毫米(mm) — 长度"});
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QLineEdit* millimetre = window->fieldForUnit(5);
    QCOMPARE(Focused(), static_cast<QWidget*>(millimetre));
    // Taken into editing: the grouping goes, the whole number selected.
    QCOMPARE(millimetre->selectedText(), QStringLiteral("5000"));
    QVERIFY(!box(*window)->isListOpen());
  }

  void escClosesTheListAndGivesTheFocusBack() {
    fixture_->writeConfig(Settings({}));
    auto window = fixture_->start();
    QLineEdit* centimetre = window->fieldForUnit(3);
    centimetre->setFocus();
    QTRY_VERIFY(centimetre->hasFocus());
    find(*window, QStringLiteral("yc"));
    QVERIFY(box(*window)->isListOpen());
    QTest::keyClick(box(*window), Qt::Key_Escape);
    QVERIFY(!box(*window)->isListOpen());
    QCOMPARE(box(*window)->text(), QString());
    QCOMPARE(Focused(), static_cast<QWidget*>(centimetre));

    // Into the box by a click this time, from another field.
    QLineEdit* metre = window->fieldForUnit(2);
    QTest::mouseClick(metre, Qt::LeftButton);
    QTest::mouseClick(box(*window), Qt::LeftButton);
    QCOMPARE(Focused(), static_cast<QWidget*>(box(*window)));
    QTest::keyClick(box(*window), Qt::Key_Escape);
    QCOMPARE(Focused(), static_cast<QWidget*>(metre));
  }

  void theListClosesWhenTheUserTurnsElsewhere() {
    fixture_->writeConfig(Settings({}));
    auto window = fixture_->start();
    find(*window, QStringLiteral("mi"));
    QVERIFY(box(*window)->isListOpen());
    QTest::mouseClick(window->fieldForUnit(4), Qt::LeftButton);
    QVERIFY(!box(*window)->isListOpen());
    QCOMPARE(Focused(), static_cast<QWidget*>(window->fieldForUnit(4)));
    // Back in the box, the query it still holds lists its matches again.
    QTest::mouseClick(box(*window), Qt::LeftButton);
    QVERIFY(box(*window)->isListOpen());
    QCOMPARE(box(*window)->matchList()->count(), 7);
  }

  void unitsSavedInTheUnitManagerAreFoundAtOnce() {
    fixture_->writeConfig(Settings("[按钮的命名]\nunit27=自定义\n"));
    auto window = fixture_->start();
    find(*window, QStringLiteral("mil"));
    QCOMPARE(Rows(box(*window)->matchList()), QStringList{"没有找到单位"});
    QTest::keyClick(box(*window), Qt::Key_Escape);

    // As the menu's unit manager does: each save reaches the main window.
    varnomel::ui::UnitManager manager(window->config());
    connect(&manager, &varnomel::ui::UnitManager::unitsSaved, window.get(),
            &MainWindow::rebuildCategory);
    manager.chooseCategory(27);
    manager.addUnit();
    manager.grid()->setCellText(1, 1, QStringLiteral("密耳(mil)"));
    manager.grid()->setCellText(1, 2, QStringLiteral("39370.0787"));
    QVERIFY(manager.applyChanges());
    manager.chooseCategory(1);
    manager.grid()->setCellText(5, 1, QStringLiteral("呎(foot)"));
    QVERIFY(manager.applyChanges());
    QCOMPARE(fixture_->takeMessages().size(), 2);  // 数据保存成功！ twice

    find(*window, QStringLiteral("mil"));
    QCOMPARE(Rows(box(*window)->matchList()), QStringList{"密耳(mil) — 自定义"});
    QCOMPARE(listed(*window, QStringLiteral("foot")), QStringList{"呎(foot) — 长度"});
    QCOMPARE(listed(*window, QStringLiteral("yc")), QStringList{"没有找到单位"});

    // A caption changed in the options names the category in the list at once.
    QVERIFY(window->config().Write(varnomel::kCaptionSection, "unit27", "微小长度"));
    window->takeSettings(window->settings());
    QCOMPARE(listed(*window, QStringLiteral("mil")), QStringList{"密耳(mil) — 微小长度"});
    QTest::keyClick(box(*window), Qt::Key_Return);
    QCOMPARE(window->shownPage(), 26);
    QCOMPARE(Focused(), static_cast<QWidget*>(window->fieldForUnit(1302)));
  }

  void currenciesAreFoundByCodeAndChineseName() {
    fixture_->writeConfig(Settings("[按钮的命名]\nunit26=货币\n"));
    writeRates();
    auto window = fixture_->start();
    find(*window, QStringLiteral("usd"));
    QCOMPARE(Rows(box(*window)->matchList()), QStringList{"美元 — 货币"});
    QCOMPARE(listed(*window, QStringLiteral("人民币")), QStringList{"人民币 — 货币"});
    const QStringList my = listed(*window, QStringLiteral("my"));
    QVERIFY2(my.contains(QStringLiteral("美元 — 货币")) &&
                 my.contains(QStringLiteral("马来西亚林吉特 — 货币")),
             qPrintable(my.join(QLatin1Char('|'))));
    box(*window)->clear();
    Type(box(*window), QStringLiteral("美元"));
    QTest::keyClick(box(*window), Qt::Key_Enter);
    QCOMPARE(window->shownPage(), 25);
    QLineEdit* dollar = window->fieldForUnit(varnomel::CategoryStart(26) + 2);
    QCOMPARE(Focused(), static_cast<QWidget*>(dollar));
    QTest::keyClicks(dollar, QStringLiteral("100"));
    QCOMPARE(window->fieldForUnit(varnomel::CategoryStart(26) + 1)->text(),
             QStringLiteral("722.91"));  // 100 / 1.0866 x 7.8551, in fen
  }

  void withoutRatesACurrencyFoundShowsItsPageButTypesNothing() {
    fixture_->writeConfig(Settings("[按钮的命名]\nunit26=货币\n"));
    auto window = fixture_->start();
    find(*window, QStringLiteral("usd"));
    QCOMPARE(Rows(box(*window)->matchList()), QStringList{"美元 — 货币"});
    QTest::keyClick(box(*window), Qt::Key_Return);
    QCOMPARE(window->shownPage(), 25);
    QVERIFY(!window->fieldForUnit(varnomel::CategoryStart(26) + 2)->isEnabled());
    // The disabled fields cannot take the focus: it goes to the category's button.
    QCOMPARE(Focused(), static_cast<QWidget*>(window->buttonForTag(5019)));
  }

  void theCopyActionsPutTheValueOrThePageOnTheClipboard_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("copied");
    QTest::newRow("the value as shown") << "复制数值"
                                        << "1,000,000";
    QTest::newRow("the value without separators") << "复制数值（无分隔符）"
                                                  << "1000000";
    QTest::newRow("the page") << "复制本页"
                              << "米(m)\t1,000\n厘米(cm)\t100,000\n千米(km)\t1\n毫米(mm)\t1,000,"
                                 "000\n英尺(ft)\t3,280.84\n";
  }
  void theCopyActionsPutTheValueOrThePageOnTheClipboard() {
    QFETCH(QString, item);
    QFETCH(QString, copied);
    fixture_->writeConfig(Settings("小数保留位数=2\n是否千位分隔=1\n"));
    auto window = fixture_->start();
    QTest::mouseClick(window->fieldForUnit(4), Qt::LeftButton);
    QTest::keyClicks(window->fieldForUnit(4), QStringLiteral("1"));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QMenu* menu = RightClick(window->fieldForUnit(5));
    QVERIFY(menu);
    QAction* action = Item(menu, item);
    QVERIFY2(action, qPrintable(item));
    // The edit box's own items stay, above the program's.
    QVERIFY(menu->actions().indexOf(action) > 0);
    action->trigger();
    menu->close();
    QCOMPARE(QApplication::clipboard()->text(), copied);
  }

  void ctrlShiftCCopiesTheShownPage() {
    fixture_->writeConfig(Settings("小数保留位数=1\n"));
    auto window = fixture_->start();
    window->showCategory(4);
    QTest::mouseClick(window->fieldForUnit(152), Qt::LeftButton);
    QTest::keyClicks(window->fieldForUnit(152), QStringLiteral("100"));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(window->fieldForUnit(152), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(
        QApplication::clipboard()->text(),
        QStringLiteral("摄氏度\t100\n开尔文\t373.2\n列氏度\t80\n华氏度\t212\n兰氏度\t671.7\n"));
  }

  void captionsAndFieldsTellTheUnitsDefinition_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("tip");
    QTest::newRow("a factor unit") << 1 << 3 << "1 英尺 = 0.3048 米";
    QTest::newRow("a larger unit") << 1 << 4 << "1 千米 = 1000 米";
    QTest::newRow("the first unit itself") << 1 << 2 << "";
    QTest::newRow("a temperature scale") << 4 << 155 << "°F = °C × 9/5 + 32";
    QTest::newRow("kelvin") << 4 << 153 << "K = °C + 273.15";
    QTest::newRow("a currency: its code, then its rate")
        << 26 << varnomel::CategoryStart(26) + 2 << "USD\n1 美元 = 7.22906313270753 人民币";
    QTest::newRow("the yuan: its code alone") << 26 << varnomel::CategoryStart(26) + 1 << "CNY";
  }
  void captionsAndFieldsTellTheUnitsDefinition() {
    QFETCH(int, category);
    QFETCH(int, unit);
    QFETCH(QString, tip);
    // 英尺 with its factor as the shipped catalogue writes it.
    fixture_->writeConfig(
        "[unit1]\n2=米,1\n3=英尺,3.2808398950131235\n4=千米,0.001\n"
        "[unit4]\n152=摄氏度,1\n153=开尔文,1\n154=列氏度,1\n155=华氏度,1\n156=兰氏度,1\n");
    writeRates();
    auto window = fixture_->start();
    window->showCategory(category);
    QCOMPARE(window->captionForUnit(unit)->toolTip(), tip);
    QCOMPARE(window->fieldForUnit(unit)->toolTip(), tip);
  }

  void anEmptyCategoryShowsHowToAddUnits() {
    fixture_->writeConfig(Settings({}));
    auto window = fixture_->start();
    QVERIFY(!window->pages()->emptyHint(1));
    window->showCategory(27);
    QLabel* hint = window->pages()->emptyHint(27);
    QVERIFY(hint && hint->isVisible());
    QCOMPARE(hint->text(),
             QStringLiteral("这个类别还没有单位。\n可以在“设置 → 单位管理器”中为它加入单位。"));
    QVERIFY(window->pages()->widget(26)->rect().contains(hint->geometry()));

    QVERIFY(window->config().WriteKeys({{"unit27", "1302", "码,1"}}));
    window->rebuildCategory(27);
    QVERIFY(hint->isHidden());
    QVERIFY(window->fieldForUnit(1302)->isVisible());
  }
};

QTEST_MAIN(FindAndCopyTest)
#include "findandcopy_test.moc"
