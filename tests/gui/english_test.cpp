// Every window under an English locale (LANGUAGE=en, set by CTest) speaks English: a walk over
// every control of the main window (each page), the options, the unit manager (each category),
// the calculator, About and the find list finds no Chinese character in any text, tool tip,
// accessible name, window title, menu, list, table cell or combo box item, other than in the names
// the user wrote into config.dat.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "core/config/language.h"
#include "runtime/translation.h"
#include "tests/support/guifixture.h"
#include "ui/aboutwindow.h"
#include "ui/calculatorwindow.h"
#include "ui/findbox.h"
#include "ui/inputfield.h"
#include "ui/mainwindow.h"
#include "ui/optionsdialog.h"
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

// Whether the text holds a Chinese character (or CJK punctuation) outside the user's names.
bool HasChinese(const QString& text) {
  static const QRegularExpression kChinese(
      QStringLiteral("[\\x{3000}-\\x{303F}\\x{3400}-\\x{9FFF}\\x{F900}-\\x{FAFF}\\x{FF00}-\\x{FFEF}]"));
  QString rest = text;
  for (const QString& name : kUsersNames) rest.remove(name);
  return rest.contains(kChinese);
}

// The texts of the window and of everything in it that hold a Chinese character outside the
// user's names.
QStringList ChineseTexts(QWidget* window) {
  QList<QPair<QString, QString>> texts;
  Texts(window, &texts);
  for (QObject* child : window->findChildren<QObject*>()) Texts(child, &texts);
  QStringList found;
  for (const auto& [where, text] : texts)
    if (HasChinese(text)) found << where + QStringLiteral(": ") + text;
  found.removeDuplicates();
  return found;
}

}  // namespace

class EnglishTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<GuiFixture> fixture_;
  std::unique_ptr<varnomel::ui::MainWindow> main_;

  void expectEnglish(QWidget* window) {
    const QStringList chinese = ChineseTexts(window);
    QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
  }

 private slots:
  void initTestCase() {
    varnomel::ui::testing::UseProductLook();
    // As the program starts: the system's language, English here (LANGUAGE=en).
    QCOMPARE(varnomel::SystemLanguage(), varnomel::Language::kEnglish);
    varnomel::UseLanguage(varnomel::ChosenLanguage(varnomel::LanguageChoice::kSystem));
    QCOMPARE(varnomel::ShownLanguage(), varnomel::Language::kEnglish);
    fixture_ = std::make_unique<GuiFixture>();
    fixture_->copyConfig(QStringLiteral(VARNOMEL_SHIPPED_CONFIG));
    // Names of the user's: a unit added, a shipped unit renamed, a caption changed.
    varnomel::ConfigFile& config = fixture_->config();
    QVERIFY(static_cast<bool>(config.WriteKeys({{"unit1", "36", "我的单位,0.5"},
                                                {"unit2", "52", "我的平方米,1"},
                                                {"按钮的命名", "unit28", "我的类别"}})));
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

  void theFindList() {
    varnomel::ui::FindBox* box = main_->findBox();
    for (const char* query : {"mi", "gongli", "我的单位", "xyzzy", "1 mile"}) {
      box->setFocus();
      box->selectAll();
      // Typed as one key press carrying the text, as an input method delivers it.
      QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString::fromUtf8(query),
                          Qt::NoModifier);
      QTRY_VERIFY(box->matchList()->count() > 0);
      expectEnglish(box->matchList()->window());
      const QStringList chinese = ChineseTexts(box->matchList());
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
