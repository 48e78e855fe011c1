// Every window under an English locale (LANGUAGE=en, set by CTest) speaks English: a walk over
// every control of the main window (each page; the currency page with its rates, trend chart and
// a field's menu), the history, the options, the unit manager (each category, and its question on
// leaving edits), the calculator, About and the find list finds no Chinese character in any text,
// tool tip, accessible name, window title, menu, list, table cell or combo box item, other than
// in the names the user wrote into config.dat, what the user typed, and the yuan's amount in
// Chinese financial numerals (人民币大写, Chinese by what it is).
#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "core/catalogue/catalogue.h"
#include "core/config/history.h"
#include "core/config/language.h"
#include "core/money/cnyupper.h"
#include "core/money/rates.h"
#include "core/money/rateshistory.h"
#include "runtime/translation.h"
#include "tests/support/guifixture.h"
#include "tests/support/ratesdocument.h"
#include "ui/aboutwindow.h"
#include "ui/calculatorwindow.h"
#include "ui/categorypages.h"
#include "ui/findbox.h"
#include "ui/historywindow.h"
#include "ui/inputfield.h"
#include "ui/mainwindow.h"
#include "ui/optionsdialog.h"
#include "ui/trendchart.h"
#include "ui/unitgrid.h"
#include "ui/unitmanager.h"
#include "ui/widgets.h"

using varnomel::ui::testing::GuiFixture;

namespace {

// The names this test writes into config.dat, which show as written.
const QStringList kUsersNames = {QStringLiteral("我的单位"), QStringLiteral("我的平方米"),
                                 QStringLiteral("我的类别")};

// Every text a person can see or hear of a control, each with where it stands.
void Texts(QObject* object, QList<QPair<QString, QString>>* texts) {
  const QString where = QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(' ') +
                        object->objectName();
  const auto add = [&](const QString& what, const QString& text) {
    if (!text.isEmpty()) texts->append({where + QLatin1Char(' ') + what, text});
  };
  if (auto* w = qobject_cast<QWidget*>(object)) {
    add(QStringLiteral("tool tip"), w->toolTip());
    add(QStringLiteral("accessible name"), w->accessibleName());
    add(QStringLiteral("accessible description"), w->accessibleDescription());
    add(QStringLiteral("status tip"), w->statusTip());
    add(QStringLiteral("what's this"), w->whatsThis());
    if (w->isWindow()) add(QStringLiteral("title"), w->windowTitle());
  }
  if (auto* b = qobject_cast<QAbstractButton*>(object)) add(QStringLiteral("text"), b->text());
  if (auto* l = qobject_cast<QLabel*>(object)) add(QStringLiteral("text"), l->text());
  if (auto* l = dynamic_cast<varnomel::ui::TransparentLabel*>(object))
    add(QStringLiteral("whole text"), l->wholeText());
  if (auto* e = qobject_cast<QLineEdit*>(object)) {
    add(QStringLiteral("text"), e->text());
    add(QStringLiteral("placeholder"), e->placeholderText());
  }
  if (auto* e = qobject_cast<QPlainTextEdit*>(object)) add(QStringLiteral("text"), e->toPlainText());
  if (auto* g = qobject_cast<QGroupBox*>(object)) add(QStringLiteral("title"), g->title());
  if (auto* c = qobject_cast<QComboBox*>(object))
    for (int i = 0; i < c->count(); ++i) add(QStringLiteral("item"), c->itemText(i));
  if (auto* t = qobject_cast<QTabBar*>(object))
    for (int i = 0; i < t->count(); ++i) {
      add(QStringLiteral("tab"), t->tabText(i));
      add(QStringLiteral("tab tip"), t->tabToolTip(i));
    }
  if (auto* m = qobject_cast<QMenu*>(object)) {
    add(QStringLiteral("title"), m->title());
    for (QAction* a : m->actions()) {
      add(QStringLiteral("action"), a->text());
      add(QStringLiteral("action tip"), a->toolTip());
    }
  }
  if (auto* t = qobject_cast<QTableWidget*>(object)) {
    for (int c = 0; c < t->columnCount(); ++c)
      if (QTableWidgetItem* h = t->horizontalHeaderItem(c)) add(QStringLiteral("header"), h->text());
    for (int r = 0; r < t->rowCount(); ++r)
      for (int c = 0; c < t->columnCount(); ++c)
        if (QTableWidgetItem* cell = t->item(r, c)) {
          add(QStringLiteral("cell"), cell->text());
          add(QStringLiteral("cell tip"), cell->toolTip());
        }
  }
  if (auto* l = qobject_cast<QListWidget*>(object))
    for (int i = 0; i < l->count(); ++i) add(QStringLiteral("item"), l->item(i)->text());
}

// Whether the text holds a Chinese character (or CJK punctuation) outside the user's names and
// the texts `shownAsTheyAre` (what the user typed, an amount in 大写).
bool HasChinese(const QString& text, const QStringList& shownAsTheyAre = {}) {
  static const QRegularExpression kChinese(
      QStringLiteral("[\\x{3000}-\\x{303F}\\x{3400}-\\x{9FFF}\\x{F900}-\\x{FAFF}\\x{FF00}-\\x{FFEF}]"));
  QString rest = text;
  for (const QString& name : kUsersNames + shownAsTheyAre) rest.remove(name);
  return rest.contains(kChinese);
}

// The texts of the window and of everything in it that hold a Chinese character outside the
// user's names and `shownAsTheyAre`.
QStringList ChineseTexts(QWidget* window, const QStringList& shownAsTheyAre = {}) {
  QList<QPair<QString, QString>> texts;
  Texts(window, &texts);
  for (QObject* child : window->findChildren<QObject*>()) Texts(child, &texts);
  QStringList found;
  for (const auto& [where, text] : texts)
    if (HasChinese(text, shownAsTheyAre)) found << where + QStringLiteral(": ") + text;
  found.removeDuplicates();
  return found;
}

// The questions and boxes shown since the last call, with the choices of the last question,
// that hold a Chinese character.
QStringList ChineseMessages(GuiFixture& fixture) {
  QStringList found;
  for (const auto& box : fixture.takeMessages())
    if (HasChinese(box.text + box.title)) found << box.title + QStringLiteral(": ") + box.text;
  for (const QString& choice : fixture.lastQuestionChoices())
    if (HasChinese(choice)) found << QStringLiteral("choice: ") + choice;
  return found;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
             static_cast<qint64>(bytes.size());
}

// The field of the currency with that code on the currency page.
varnomel::ui::InputField* CurrencyField(varnomel::ui::MainWindow& window, const char* code) {
  const varnomel::Category& money = window.pages()->category(varnomel::kCurrencyCategory);
  for (const varnomel::Unit& unit : money.units)
    if (unit.symbol == code) return window.pages()->field(unit.index);
  return nullptr;
}

}  // namespace

class EnglishTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<GuiFixture> fixture_;
  std::unique_ptr<varnomel::ui::MainWindow> main_;

  void expectEnglish(QWidget* window, const QStringList& shownAsTheyAre = {}) {
    const QStringList chinese = ChineseTexts(window, shownAsTheyAre);
    QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
  }
  void expectEnglishMessages() {
    const QStringList chinese = ChineseMessages(*fixture_);
    QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
  }

 private slots:
  void initTestCase() {
    varnomel::ui::testing::UseProductLook();
    // As the program starts: the system's language, English here (LANGUAGE=en).
    QCOMPARE(varnomel::SystemLanguage(), varnomel::Language::kEnglish);
    varnomel::UseLanguage(varnomel::ChosenLanguage(varnomel::LanguageChoice::kSystem));
    QCOMPARE(varnomel::ShownLanguage(), varnomel::Language::kEnglish);
    // Measured first: the measuring fixture, when it goes, takes the box and question recorders
    // with it, and they must be this test's from then on.
    varnomel::ui::testing::MainWindowPage();
    fixture_ = std::make_unique<GuiFixture>();
    fixture_->copyConfig(QStringLiteral(VARNOMEL_SHIPPED_CONFIG));
    // Names of the user's: a unit added, a shipped unit renamed, a caption changed.
    varnomel::ConfigFile& config = fixture_->config();
    // Fetching the rates is off (the currency page's 刷新汇率 says how to turn it on).
    QVERIFY(static_cast<bool>(config.WriteKeys({{"unit1", "36", "我的单位,0.5"},
                                                {"unit2", "52", "我的平方米,1"},
                                                {"按钮的命名", "unit28", "我的类别"},
                                                {"通用设置", "获取汇率", "0"}})));
    // Yesterday's rates and three days of them for the trend chart, beside config.dat.
    using varnomel::test::DaysAgo;
    const varnomel::test::RateList daily = varnomel::test::DailyRates();
    QVERIFY(WriteFile(varnomel::RatesCachePath(config.path()),
                      varnomel::test::RatesDocument(DaysAgo(1))));
    QVERIFY(WriteFile(varnomel::HistoryCachePath(config.path()),
                      varnomel::test::HistoryDocument(
                          {{DaysAgo(5), varnomel::test::WithRate(daily, "USD", "1.10")},
                           {DaysAgo(4), varnomel::test::WithRate(daily, "USD", "1.05")},
                           {DaysAgo(1), daily}})));
    main_ = fixture_->start();
  }
  void cleanupTestCase() {
    main_.reset();
    fixture_.reset();
  }

  void theMainWindowOnEveryPage() {
    for (int category = 1; category <= varnomel::kCategoryCount; ++category) {
      main_->showCategory(category);
      expectEnglish(main_.get());
    }
    // The user's names show as written, the shipped ones in English.
    main_->showCategory(1);
    QStringList names;
    for (auto* label : main_->findChildren<varnomel::ui::TransparentLabel*>())
      names << label->wholeText();
    QVERIFY(names.contains(QStringLiteral("我的单位")));
    QVERIFY(names.contains(QStringLiteral("kilometre")));
  }

  // The currency page with rates: the rates line, 刷新汇率, the trend of the focused currency,
  // the yuan's amount in words, and a field's menu before and after its unit is made a favourite.
  void theCurrencyPage() {
    main_->showCategory(varnomel::kCurrencyCategory);
    varnomel::ui::CategoryPages* pages = main_->pages();
    varnomel::ui::InputField* dollar = CurrencyField(*main_, "USD");
    varnomel::ui::InputField* yuan = CurrencyField(*main_, "CNY");
    QVERIFY(dollar && yuan && pages->ratesLine() && pages->refreshButton());
    dollar->setFocus();
    QTRY_VERIFY(pages->trendChart() && pages->trendChart()->isVisible());
    QVERIFY(!pages->trendChart()->labels().isEmpty());
    yuan->setFocus();
    yuan->selectAll();
    QTest::keyClicks(yuan, QStringLiteral("100"));
    QTRY_VERIFY(!dollar->text().isEmpty());
    const QString inWords = QString::fromStdString(varnomel::CnyUppercase(100).text);
    QVERIFY(yuan->toolTip().contains(inWords));
    expectEnglish(main_.get(), {inWords});

    // A field's menu is the field's child, gone with it when a favourite rebuilds the page.
    const auto menuOf = [pages](varnomel::ui::InputField* field) {
      return QPointer<QMenu>(pages->fieldMenu(field));
    };
    const auto drop = [](const QPointer<QMenu>& menu) { delete menu.data(); };
    // The yuan's menu has one more item than the dollar's: the amount in words to copy.
    const QPointer<QMenu> yuanMenu = menuOf(yuan);
    const QPointer<QMenu> dollarMenu = menuOf(dollar);
    QCOMPARE(yuanMenu->actions().size(), dollarMenu->actions().size() + 1);
    expectEnglish(yuanMenu);
    expectEnglish(dollarMenu);
    drop(yuanMenu);
    // Made a favourite: its mark, its name and its menu; then no favourite again.
    dollarMenu->actions().back()->trigger();
    drop(dollarMenu);
    QTRY_VERIFY(main_->findChild<QWidget*>(QStringLiteral("常用标记")));
    dollar = CurrencyField(*main_, "USD");
    QVERIFY(dollar);
    expectEnglish(main_.get(), {inWords});
    const QPointer<QMenu> favouriteMenu = menuOf(dollar);
    expectEnglish(favouriteMenu);
    favouriteMenu->actions().back()->trigger();
    drop(favouriteMenu);
    QTRY_VERIFY(!main_->findChild<QWidget*>(QStringLiteral("常用标记")));

    // Emptied, the yuan has no amount in words any more.
    yuan = CurrencyField(*main_, "CNY");
    yuan->setFocus();
    yuan->selectAll();
    QTest::keyClick(yuan, Qt::Key_Backspace);
    QTRY_VERIFY(!yuan->toolTip().contains(inWords));

    // Fetching is off: 刷新汇率 says where to turn it on.
    CurrencyField(*main_, "USD")->setFocus();
    pages->refreshButton()->click();
    QCOMPARE(fixture_->boxes().size(), 1);
    expectEnglishMessages();
    main_->showCategory(1);
  }

  // The history: empty, recording or not; with entries of today, yesterday, this year and an
  // earlier one, a shipped unit and one of the user's; a filter that matches nothing; damaged
  // lines skipped; and the question before clearing it.
  void theHistory() {
    for (const bool recording : {true, false}) {
      varnomel::History none;
      varnomel::ui::HistoryWindow empty(fixture_->config(), none, main_->categoryCaptions(),
                                        recording);
      empty.show();
      QVERIFY(QTest::qWaitForWindowExposed(&empty));
      expectEnglish(&empty);
    }
    const QString path = fixture_->dirPath() + QStringLiteral("/history-test.txt");
    QVERIFY(WriteFile(path.toStdString(), "not an entry\n"));
    varnomel::History history(path.toStdString());
    history.load();
    QCOMPARE(history.damaged(), 1);
    const QDateTime now = QDateTime::currentDateTime();
    const varnomel::Unit& metre = main_->pages()->category(1).units.front();
    const auto at = [](const QDateTime& when) { return when.toSecsSinceEpoch(); };
    QVERIFY(history.add({at(now.addYears(-2)), 1, metre.index, metre.name, "3"}));
    QVERIFY(history.add({at(now.addDays(-40)), 1, 36, "我的单位", "2"}));
    QVERIFY(history.add({at(now.addDays(-1)), 1, metre.index, metre.name, "1.5"}));
    QVERIFY(history.add({at(now), 1, metre.index, metre.name, "2"}));
    varnomel::ui::HistoryWindow shown(fixture_->config(), history, main_->categoryCaptions(),
                                      false);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QCOMPARE(shown.shownRows().size(), 4);
    expectEnglish(&shown);
    shown.findChild<QLineEdit*>(QStringLiteral("历史筛选框"))->setText(QStringLiteral("xyzzy"));
    QVERIFY(shown.shownRows().isEmpty());
    expectEnglish(&shown);
    // Asked and cancelled: the entries stay.
    shown.findChild<QAbstractButton*>(QStringLiteral("清除历史"))->click();
    QCOMPARE(fixture_->boxes().size(), 1);
    expectEnglishMessages();
    QCOMPARE(history.entries().size(), std::size_t{4});
  }

  void theFindList() {
    varnomel::ui::FindBox* box = main_->findBox();
    for (const char* query :
         {"mi", "gongli", "我的单位", "xyzzy", "1 mile", "1 mile kg", "1,2 mile", "1匹 瓦"}) {
      box->setFocus();
      box->selectAll();
      // Typed as one key press carrying the text, as an input method delivers it.
      QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString::fromUtf8(query),
                          Qt::NoModifier);
      QTRY_VERIFY(box->matchList()->count() > 0);
      // What was typed shows as typed, the quantity of a question too.
      const QStringList typed =
          QStringList{QString::fromUtf8(query)} + QString::fromUtf8(query).split(QLatin1Char(' '));
      expectEnglish(box->matchList()->window(), typed);
      const QStringList chinese = ChineseTexts(box->matchList(), typed);
      QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
    }
    box->clear();
  }

  void theOptions() {
    varnomel::ui::OptionsDialog options(fixture_->config(), main_->settings(),
                                        varnomel::ui::testing::MainWindowPage());
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    expectEnglish(&options);
  }

  void theUnitManagerInEveryCategory() {
    varnomel::ui::UnitManager manager(fixture_->config());
    manager.show();
    QVERIFY(QTest::qWaitForWindowExposed(&manager));
    for (int category = 1; category <= varnomel::kCategoryCount; ++category) {
      manager.chooseCategory(category);
      expectEnglish(&manager);
      // 温度 and 货币 say why they cannot be edited, in English too.
      for (const auto& box : fixture_->takeMessages())
        QVERIFY2(!HasChinese(box.text + box.title), qPrintable(box.text));
    }
    // Edits left for another category: the question and its choices; cancelled, then dropped.
    manager.chooseCategory(1);
    manager.grid()->setCellText(1, 1, QStringLiteral("edited"));
    manager.chooseCategory(2);
    QCOMPARE(fixture_->boxes().size(), 1);
    QCOMPARE(fixture_->lastQuestionChoices().size(), 3);
    const QString discard = fixture_->lastQuestionChoices().at(1);
    expectEnglishMessages();
    QCOMPARE(manager.currentCategory(), 1);
    fixture_->answerNextQuestion(discard);
    manager.chooseCategory(1);
    fixture_->takeMessages();
    QVERIFY(!manager.hasEdits());
    // Saved unchanged, the shipped names stay Chinese in config.dat.
    manager.chooseCategory(1);
    const QByteArray before = fixture_->fileBytes();
    QVERIFY(manager.applyChanges());
    fixture_->takeMessages();
    QCOMPARE(fixture_->fileBytes(), before);
  }

  void theCalculatorAndAbout() {
    varnomel::ui::CalculatorWindow calculator(fixture_->config());
    calculator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calculator));
    expectEnglish(&calculator);
    varnomel::ui::AboutWindow about(fixture_->config());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    expectEnglish(&about);
  }

  // The walk sees the Chinese texts it is there to catch: in Chinese the same windows have many.
  void inChineseTheWalkFindsChinese() {
    varnomel::UseLanguage(varnomel::Language::kChinese);
    varnomel::ui::OptionsDialog options(fixture_->config(), main_->settings(),
                                        varnomel::ui::testing::MainWindowPage());
    varnomel::ui::UnitManager manager(fixture_->config());
    manager.chooseCategory(1);
    varnomel::UseLanguage(varnomel::Language::kEnglish);
    QVERIFY(ChineseTexts(&options).size() > 20);
    QVERIFY(ChineseTexts(&manager).size() > 20);
  }

  void cleanup() { fixture_->verifyNothingLeft(); }
};

QTEST_MAIN(EnglishTest)
#include "english_test.moc"
