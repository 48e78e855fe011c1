// A monkey in every window: random keys, texts, pastes, clicks, drags, category switches and
// openings of every window (options, unit manager, calculator, About, the find box) for a while,
// then the checks that nothing broke: the main window still answers a keystroke, no window is
// left open, and config.dat still loads and holds every unit it held. Built with the sanitizers
// (scripts/test.sh does), a sanitizer's report ends the run and fails it.
//
// Every choice comes from one random generator seeded with a number the log shows, so a run can
// be repeated; the windows' own timers may still change a long run's course. Environment:
//   VARNOMEL_MONKEY_SEED     the seed (default: kDefaultSeed)
//   VARNOMEL_MONKEY_SECONDS  how long to run (default 60)
//   VARNOMEL_MONKEY_ACTIONS  run exactly this many actions instead, however long they take: a
//                            failing seed becomes a regular test this way (tests/monkey)
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include "core/catalogue/catalogue.h"
#include "core/config/configfile.h"
#include "runtime/messagebox.h"
#include "tests/support/guifixture.h"
#include "ui/mainwindow.h"
#include "ui/unitgrid.h"
#include "ui/widgets.h"

using varnomel::ConfigFault;
using varnomel::ConfigFile;
using varnomel::ConfigSnapshot;
using varnomel::ui::MainWindow;
using varnomel::ui::UnitGrid;
using varnomel::ui::testing::GuiFixture;

namespace {

constexpr std::uint32_t kDefaultSeed = 20261220;

std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  return std::strtoull(text, nullptr, 10);
}

// Every unit of config.dat, as (category, name, factor text), with how often it appears.
using UnitCounts = std::map<std::tuple<int, std::string, std::string>, int>;

UnitCounts UnitsOf(const ConfigSnapshot& file) {
  UnitCounts units;
  for (int n = 1; n <= varnomel::kCategoryCount; ++n)
    for (const varnomel::Unit& unit : varnomel::LoadCategory(file, n).units)
      ++units[{n, unit.name, unit.factorText}];
  return units;
}

// The addresses the windows hand to the desktop, kept here instead of starting a browser.
class LinkCatcher : public QObject {
  Q_OBJECT
 public:
  int opened = 0;
 public slots:
  void open(const QUrl&) { ++opened; }
};

// What the monkey types and pastes: the quantities people write, and Unicode of every kind.
class Texts {
 public:
  explicit Texts(std::mt19937& random) : random_(random) {}

  QString any() {
    switch (below(6)) {
      case 0:
      case 1:
        return quantity();
      case 2:
        return number();
      case 3:
      case 4:
        return unicode(1 + below(24));
      default:
        return below(8) == 0 ? unicode(2000 + below(20000)) : unicode(40 + below(200));
    }
  }

 private:
  int below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

  QString quantity() {
    static const char* const kForms[] = {
        "5尺3寸",   "1斤2两",    "5'11\"",   "１２３",       "1，000",     "三分之一",
        "1e3",      "1E-3",      "-0",       "1.2.3",        "0.000000001", "1,234,567.89",
        "½",        "3½",        "١٢٣",      "१२३",          "5 ft 11 in",  "六尺",
        "一百二十三", "1/3",      "∞",        "NaN",          "-",           ".",
        "-.5",      "+5",        " 5",       "5 ",           "1e308",       "1e-400",
        "9999999999999999999999999",          "0x1F",        "１，２３４．５", "二两半",
        "3斤",      "2米5",      "1’2”",     "5′11″",        "٫٥",          "〇",
        "1\u00a0000", "1\u2009000", "--5",    "5-",           "1,,2",        ",5"};
    return QString::fromUtf8(kForms[below(static_cast<int>(std::size(kForms)))]);
  }

  QString number() {
    QString text;
    if (below(3) == 0) text += QLatin1Char('-');
    const int digits = below(6) == 0 ? 20 + below(400) : 1 + below(12);
    for (int i = 0; i < digits; ++i) text += QChar(u'0' + below(10));
    if (below(2) == 0) {
      text += QLatin1Char('.');
      for (int i = below(8); i > 0; --i) text += QChar(u'0' + below(10));
    }
    return text;
  }

  // Code points from the blocks that break text handling: controls, combining marks, both
  // directions, zero widths, CJK, full width, emoji beyond the BMP, private use, noncharacters,
  // and lone surrogates (text no encoder can write).
  QString unicode(int length) {
    static const std::pair<char32_t, char32_t> kRanges[] = {
        {0x20, 0x7e},     {0x00, 0x1f},       {0xa0, 0x24f},      {0x300, 0x36f},
        {0x590, 0x6ff},   {0x202a, 0x202e},   {0x2066, 0x2069},   {0x200b, 0x200f},
        {0x4e00, 0x9fff}, {0xff01, 0xff5e},   {0x3000, 0x303f},   {0x1f300, 0x1faff},
        {0xe000, 0xf8ff}, {0xfffe, 0xffff},   {0xd800, 0xdfff},   {0x10000, 0x10ffff},
        {0x30, 0x39},     {0x2c, 0x2e}};
    QString text;
    const auto& [low, high] = kRanges[below(static_cast<int>(std::size(kRanges)))];
    for (int i = 0; i < length; ++i) {
      // Mostly one block per text, now and then another.
      const auto& range = below(5) == 0 ? kRanges[below(static_cast<int>(std::size(kRanges)))]
                                        : std::pair<char32_t, char32_t>{low, high};
      const char32_t c = range.first + random_() % (range.second - range.first + 1);
      if (c >= 0xd800 && c <= 0xdfff)
        text += QChar(static_cast<char16_t>(c));
      else
        text += QString::fromUcs4(&c, 1);
    }
    return text;
  }

  std::mt19937& random_;
};

class Monkey;
// The monkey at work, for a sanitizer's report to name where it was.
Monkey* running = nullptr;

class Monkey : public QObject {
  Q_OBJECT
 public:
  Monkey(MainWindow& main, GuiFixture& fixture, std::uint32_t seed)
      : main_(&main), fixture_(fixture), random_(seed), texts_(random_) {
    // Questions (save the unit manager's edits?) get an answer of the monkey's choosing.
    varnomel::SetChoiceHandler([this](const QString&, const QString&, const QStringList& choices) {
      ++questions_;
      return below(static_cast<int>(choices.size()));
    });
  }

  // Runs until the budget is spent: `seconds` of time, or exactly `actions` actions when not 0.
  // Returns once every window but the main one is closed again.
  void run(double seconds, std::uint64_t actions) {
    seconds_ = seconds;
    actionBudget_ = actions;
    clock_.start();
    running = this;
#if defined(__SANITIZE_ADDRESS__)
    // A report ends the process at once: the actions that led to it go to the log first.
    __sanitizer_set_death_callback([] {
      if (!running) return;
      std::fprintf(stderr, "monkey: stopped by the sanitizer at action %llu; the last actions:\n%s\n",
                   static_cast<unsigned long long>(running->actions()),
                   qPrintable(running->recent().join(QLatin1Char('\n'))));
    });
#endif
    next();
    loop_.exec();
    running = nullptr;
  }

  std::uint64_t actions() const { return actions_; }
  qint64 elapsed() const { return clock_.elapsed(); }
  const QStringList& recent() const { return recent_; }
  QString summary() const {
    QStringList windows;
    for (const auto& [name, count] : perWindow_) windows << QStringLiteral("%1 %2").arg(name).arg(count);
    return QStringLiteral("%1 actions in %2 s (%3); %4 windows opened, %5 closed by the monkey, "
                          "%6 message boxes, %7 questions")
        .arg(actions_)
        .arg(clock_.elapsed() / 1000.0, 0, 'f', 1)
        .arg(windows.join(QStringLiteral(", ")))
        .arg(opened_)
        .arg(closed_)
        .arg(boxes_)
        .arg(questions_);
  }

 private:
  int below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
  bool chance(int inN) { return below(inN) == 0; }

  void note(const QString& what) {
    recent_.append(QStringLiteral("#%1 %2").arg(actions_).arg(what));
    if (recent_.size() > 60) recent_.removeFirst();
  }

  bool spent() const {
    if (actionBudget_ != 0) return actions_ >= actionBudget_;
    return clock_.elapsed() >= static_cast<qint64>(seconds_ * 1000);
  }

  // Each step asks for the next one before it acts, by a timer of its own: an action that opens
  // a modal window returns only once it is closed, and a timer whose handler is running would
  // not fire again in the modal window's loop, where the next steps must go on.
  void next() { QTimer::singleShot(0, this, &Monkey::step); }

  void step() {
    boxes_ += static_cast<int>(fixture_.takeMessages().size());
    if (!main_) {
      loop_.quit();  // the test then fails on the main window being gone
      return;
    }
    if (spent()) {
      windDown();
      return;
    }
    next();
    ++actions_;
    if (main_->isHidden() || main_->isMinimized()) {
      // Closed, or hidden to the tray: the user opens it again.
      note(QStringLiteral("show the main window again"));
      main_->showNormal();
      main_->activateWindow();
      return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
      inPopup(popup);
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal) {
      // Modal windows are left again, sooner or later, as a user does.
      if (++stepsInModal_ > 200 || chance(70)) {
        note(QStringLiteral("close %1").arg(modal->objectName()));
        ++closed_;
        stepsInModal_ = 0;
        modal->close();
        return;
      }
    } else {
      stepsInModal_ = 0;
    }
    QWidget* window = modal ? modal : QApplication::activeWindow();
    if (!window) window = main_;
    ++perWindow_[Name(window)];
    act(window, modal == nullptr && window == main_.data());
  }

  void act(QWidget* window, bool inMain) {
    const int roll = below(100);
    if (roll < 24) return key(window);
    if (roll < 44) return type(window);
    if (roll < 52) return paste(window);
    if (roll < 76) return click(window);
    if (roll < 78) return drag(window);
    if (!inMain) return key(window);
    if (roll < 86) return switchCategory();
    if (roll < 92) return openWindow();
    if (roll < 96) return findBox();
    return otherWindow();
  }

  // Where keys and text go: the focused control of the window, else the window.
  QWidget* keyTarget(QWidget* window) const {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : window;
  }

  // The unit grid is moved through but never edited: an edit applied could rename or delete a
  // unit the file must still hold at the end. So are the buttons that delete a unit.
  static bool InUnitGrid(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
      if (qobject_cast<const UnitGrid*>(widget)) return true;
    return false;
  }
  static bool Destroys(const QWidget* widget) {
    return widget->objectName() == QStringLiteral("删除单位");
  }

  void key(QWidget* window) {
    QWidget* target = keyTarget(window);
    static const Qt::Key kMoves[] = {Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,
                                     Qt::Key_Home, Qt::Key_End,    Qt::Key_PageUp,   Qt::Key_PageDown,
                                     Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Escape};
    static const Qt::Key kOthers[] = {
        Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Space,
        Qt::Key_Insert, Qt::Key_F1,     Qt::Key_F2,        Qt::Key_F10,    Qt::Key_A,
        Qt::Key_C,      Qt::Key_V,      Qt::Key_X,         Qt::Key_Z,      Qt::Key_F,
        Qt::Key_Q,      Qt::Key_S,      Qt::Key_H,         Qt::Key_0,      Qt::Key_5,
        Qt::Key_Minus,  Qt::Key_Period, Qt::Key_Comma,     Qt::Key_Equal,  Qt::Key_Plus};
    const bool movesOnly = InUnitGrid(target) || Destroys(target);
    const Qt::Key k = movesOnly || chance(2)
                          ? kMoves[below(static_cast<int>(std::size(kMoves)))]
                          : kOthers[below(static_cast<int>(std::size(kOthers)))];
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (!movesOnly) {
      if (chance(4)) modifiers |= Qt::ControlModifier;
      if (chance(6)) modifiers |= Qt::ShiftModifier;
      if (chance(10)) modifiers |= Qt::AltModifier;
    } else if (chance(4)) {
      modifiers |= Qt::ControlModifier;  // Ctrl+Home and the like
    }
    note(QStringLiteral("key %1 (%2) to %3")
             .arg(QKeySequence(k | modifiers).toString())
             .arg(int(modifiers))
             .arg(Name(target)));
    QTest::keyClick(target, k, modifiers);
  }

  void type(QWidget* window) {
    QWidget* target = keyTarget(window);
    if (InUnitGrid(target)) return key(window);
    const QString text = texts_.any();
    if (chance(3) && target->testAttribute(Qt::WA_InputMethodEnabled)) {
      // As an input method commits Chinese text: all at once.
      note(QStringLiteral("commit %1 characters to %2").arg(text.size()).arg(Name(target)));
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QApplication::sendEvent(target, &commit);
      return;
    }
    note(QStringLiteral("type \"%1\" to %2").arg(text.left(40)).arg(Name(target)));
    TypeText(target, text.left(200));
  }

  // Key presses that carry the text, a character each (a pair of surrogates as one), as a
  // keyboard layout sends them; QTest::keyClicks takes Latin-1 alone.
  static void TypeText(QWidget* target, const QString& text) {
    const QPointer<QWidget> alive(target);
    for (qsizetype i = 0; i < text.size() && alive; ++i) {
      qsizetype length = 1;
      if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        length = 2;
      const QString character = text.mid(i, length);
      i += length - 1;
      const char16_t c = character.at(0).unicode();
      const Qt::Key key = c < 0x80 && QChar(c).isLetterOrNumber()
                              ? static_cast<Qt::Key>(QChar(c).toUpper().unicode())
                              : Qt::Key_unknown;
      QTest::sendKeyEvent(QTest::Click, target, key, character, Qt::NoModifier);
    }
  }

  void paste(QWidget* window) {
    QWidget* target = keyTarget(window);
    if (InUnitGrid(target)) return key(window);
    QString text = texts_.any();
    if (chance(20)) text = QString(150000, QLatin1Char('7'));  // beyond what the calculator holds
    note(QStringLiteral("paste %1 characters to %2").arg(text.size()).arg(Name(target)));
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
  }

  // A visible control of the window, or the window itself.
  QWidget* someControl(QWidget* window) {
    QList<QWidget*> controls{window};
    for (QWidget* child : window->findChildren<QWidget*>())
      if (child->isVisible() && child->isEnabled() && !Destroys(child) && child->width() > 0 &&
          child->height() > 0)
        controls.append(child);
    return controls.at(below(static_cast<int>(controls.size())));
  }

  QPoint somewhere(const QWidget* widget) {
    return {below(std::max(1, widget->width())), below(std::max(1, widget->height()))};
  }

  void click(QWidget* window) {
    QWidget* target = someControl(window);
    const QPoint at = somewhere(target);
    const int how = below(10);
    const bool grid = InUnitGrid(target);
    const Qt::MouseButton button = how == 0 ? Qt::RightButton : how == 1 ? Qt::MiddleButton
                                                                         : Qt::LeftButton;
    const QPointer<QWidget> alive(target);
    if (how == 2 && !grid) {
      note(QStringLiteral("double-click %1 at %2,%3").arg(Name(target)).arg(at.x()).arg(at.y()));
      QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
    } else {
      note(QStringLiteral("click %1 with %2 at %3,%4")
               .arg(Name(target))
               .arg(int(button))
               .arg(at.x())
               .arg(at.y()));
      QTest::mouseClick(target, button, Qt::NoModifier, at);
    }
    Q_UNUSED(alive);
  }

  void drag(QWidget* window) {
    QWidget* target = someControl(window);
    if (InUnitGrid(target)) return click(window);
    const QPoint from = somewhere(target), to = from + QPoint(below(200) - 100, below(200) - 100);
    note(QStringLiteral("drag %1 from %2,%3 by %4,%5")
             .arg(Name(target))
             .arg(from.x())
             .arg(from.y())
             .arg(to.x() - from.x())
             .arg(to.y() - from.y()));
    const QPointer<QWidget> alive(target);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
    if (alive) QTest::mouseMove(target, to);
    if (alive) QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, to);
  }

  void switchCategory() {
    if (chance(2)) {
      const int tag = 5000 + below(varnomel::kCategoryCount);
      note(QStringLiteral("category button %1").arg(tag));
      QTest::mouseClick(main_->buttonForTag(tag), Qt::LeftButton);
    } else {
      const bool next = chance(2);
      note(QStringLiteral("Ctrl+%1").arg(next ? QStringLiteral("PgDn") : QStringLiteral("PgUp")));
      QTest::keyClick(keyTarget(main_), next ? Qt::Key_PageDown : Qt::Key_PageUp,
                      Qt::ControlModifier);
    }
  }

  // The menus' own items: options, unit manager, calculator, exit, About.
  void openWindow() {
    QList<QAction*> items;
    for (QMenu* menu : {main_->generalMenu(), main_->helpMenu()})
      for (QAction* action : menu->actions())
        if (!action->isSeparator()) items.append(action);
    QAction* item = items.at(below(static_cast<int>(items.size())));
    note(QStringLiteral("menu item %1").arg(item->text()));
    ++opened_;
    item->trigger();  // a modal window runs its own loop here; the monkey goes on inside it
  }

  void findBox() {
    note(QStringLiteral("Ctrl+F"));
    QTest::keyClick(keyTarget(main_), Qt::Key_F, Qt::ControlModifier);
  }

  // Between the main window and the calculator, when it is open.
  void otherWindow() {
    QList<QWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->isWindow() && !qobject_cast<QMenu*>(top)) windows.append(top);
    QWidget* next = windows.at(below(static_cast<int>(windows.size())));
    if (next != main_ && chance(3)) {
      note(QStringLiteral("close %1").arg(Name(next)));
      ++closed_;
      next->close();
      return;
    }
    note(QStringLiteral("activate %1").arg(Name(next)));
    next->activateWindow();
  }

  void inPopup(QWidget* popup) {
    static const Qt::Key kKeys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_Escape,
                                    Qt::Key_Right, Qt::Key_Left};
    const Qt::Key k = kKeys[below(static_cast<int>(std::size(kKeys)))];
    note(QStringLiteral("key %1 to the popup %2").arg(QKeySequence(k).toString()).arg(Name(popup)));
    QTest::keyClick(popup, k);
  }

  // Closes what is open, one window a step, the popups first, then the modal windows, then the
  // calculator; the run ends when only the main window is left.
  void windDown() {
    QWidget* open = QApplication::activePopupWidget();
    if (!open) open = QApplication::activeModalWidget();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (!open && top != main_ && top->isVisible() && top->isWindow()) open = top;
    if (!open) {
      loop_.quit();
      return;
    }
    next();
    open->close();
  }

  static QString Name(const QWidget* widget) {
    const QString name = widget->objectName();
    return name.isEmpty() ? QString::fromUtf8(widget->metaObject()->className()) : name;
  }

  QPointer<MainWindow> main_;
  GuiFixture& fixture_;
  std::mt19937 random_;
  Texts texts_;
  QEventLoop loop_;
  QElapsedTimer clock_;
  double seconds_ = 60;
  std::uint64_t actionBudget_ = 0;
  std::uint64_t actions_ = 0;
  int stepsInModal_ = 0;
  int opened_ = 0, closed_ = 0, boxes_ = 0, questions_ = 0;
  QStringList recent_;
  std::map<QString, int> perWindow_;  // actions by the window they went to
};

}  // namespace

class MonkeyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    varnomel::ui::testing::UseProductLook();
    // A closed main window is shown again; the application must not end meanwhile.
    QApplication::setQuitOnLastWindowClosed(false);
  }

  void everyWindowSurvivesTheMonkey() {
    const auto seed = static_cast<std::uint32_t>(EnvironmentNumber("VARNOMEL_MONKEY_SEED", kDefaultSeed));
    const double seconds = static_cast<double>(EnvironmentNumber("VARNOMEL_MONKEY_SECONDS", 60));
    const std::uint64_t actions = EnvironmentNumber("VARNOMEL_MONKEY_ACTIONS", 0);
    qInfo("monkey: seed %u (VARNOMEL_MONKEY_SEED=%u repeats this run), %s", seed, seed,
          actions ? qPrintable(QStringLiteral("%1 actions").arg(actions))
                  : qPrintable(QStringLiteral("%1 s").arg(seconds)));

    GuiFixture fixture(GuiFixture::ModalWindows::LeaveToTest);
    fixture.copyConfig(QStringLiteral(VARNOMEL_SHIPPED_CONFIG));
    const UnitCounts before = UnitsOf(fixture.config().Load());
    QVERIFY(before.size() > 300);
    LinkCatcher links;
    for (const char* scheme : {"http", "https"})
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &links, "open");

    auto window = fixture.start();
    Monkey monkey(*window, fixture, seed);
    monkey.run(seconds, actions);
    const QString summary = monkey.summary();
    qInfo("monkey: seed %u, %s, %d links caught", seed, qPrintable(summary), links.opened);
    const auto failed = [&](const QString& what) {
      return QStringLiteral("%1 (seed %2); the last actions:\n%3")
          .arg(what)
          .arg(seed)
          .arg(monkey.recent().join(QLatin1Char('\n')))
          .toLocal8Bit();
    };

    // Nothing left open, and the main window still converts a keystroke.
    QVERIFY2(!QApplication::activeModalWidget(), failed(QStringLiteral("a modal window was left open")).constData());
    window->showNormal();
    window->activateWindow();
    QVERIFY2(QTest::qWaitForWindowActive(window.get()), failed(QStringLiteral("the main window is not active")).constData());
    // Typed into the reference unit of the first category (wherever the unit manager moved it),
    // 1 and then 2 show two different values in the unit with the largest factor, whatever the
    // display settings the monkey left.
    window->showCategory(1);
    const varnomel::Category length = varnomel::LoadCategory(fixture.config().Load(), 1);
    const varnomel::Unit* reference = nullptr;
    const varnomel::Unit* largest = nullptr;
    for (const varnomel::Unit& unit : length.units) {
      if (unit.factor == 1 && !reference) reference = &unit;
      if (!largest || unit.factor > largest->factor) largest = &unit;
    }
    QVERIFY2(reference && largest && largest->factor > 1,
             failed(QStringLiteral("the first category lost its units")).constData());
    QLineEdit* typed = window->fieldForUnit(reference->index);
    QLineEdit* shown = window->fieldForUnit(largest->index);
    QVERIFY2(typed && shown, failed(QStringLiteral("the first category lost its fields")).constData());
    QTest::mouseClick(typed, Qt::LeftButton);
    typed->selectAll();
    QTest::keyClick(typed, Qt::Key_Delete);
    QTest::keyClicks(typed, QStringLiteral("1"));
    const QString shownForOne = shown->text();
    QTest::keyClick(typed, Qt::Key_Backspace);
    QTest::keyClicks(typed, QStringLiteral("2"));
    QVERIFY2(!shownForOne.isEmpty() && shown->text() != shownForOne,
             failed(QStringLiteral("a keystroke in the main window converts nothing")).constData());
    fixture.takeMessages();

    // config.dat still loads, and holds every unit it held (in any order).
    const ConfigSnapshot after = ConfigFile(fixture.configPath().toStdString()).Load();
    QVERIFY2(after.fault() == ConfigFault::kNone, failed(QStringLiteral("config.dat no longer loads")).constData());
    const UnitCounts now = UnitsOf(after);
    for (const auto& [unit, count] : before) {
      const auto found = now.find(unit);
      QVERIFY2(found != now.end() && found->second >= count,
               failed(QStringLiteral("unit %1 of category %2 is gone")
                          .arg(QString::fromStdString(std::get<1>(unit)))
                          .arg(std::get<0>(unit)))
                   .constData());
    }
    varnomel::SetChoiceHandler({});
    for (const char* scheme : {"http", "https"})
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
};

int main(int argc, char** argv) {
  // Qt Test's watchdog ends a test function after five minutes: a longer run is given its time.
  if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
    const std::uint64_t seconds = EnvironmentNumber("VARNOMEL_MONKEY_SECONDS", 60);
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((seconds + 300) * 1000));
  }
  QApplication app(argc, argv);
  MonkeyTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "monkey_test.moc"
