// Every window laid out under a larger desktop font: the application's font, and the fonts a
// desktop theme gives particular kinds of control, at 1, 1.5 and 2 times the program's 12 pixels.
// No two visible controls of a window cover each other and every text fits its control. CTest
// runs it once more at QT_SCALE_FACTOR=2.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/support/guifixture.h"
#include "ui/aboutwindow.h"
#include "ui/calculatorwindow.h"
#include "ui/chrome.h"
#include "ui/mainwindow.h"
#include "ui/optionsdialog.h"
#include "ui/unitgrid.h"
#include "ui/unitmanager.h"
#include "ui/widgets.h"
#include "ui/windowparts.h"

using varnomel::ui::testing::GuiFixture;

namespace {

// The kinds of control a desktop theme gives fonts of their own (Qt's platform theme fonts).
const char* const kThemedKinds[] = {"QLabel",     "QPushButton", "QCheckBox",  "QRadioButton",
                                    "QGroupBox",  "QHeaderView", "QTabBar",    "QComboBox",
                                    "QLineEdit",  "QAbstractItemView", "QAbstractSpinBox",
                                    "QPlainTextEdit", "QTextEdit", "QMenu"};

// Sets the desktop's fonts at `factor` times the program's 12 pixels, and back at 1.
void UseDesktopFont(double factor) {
  const QFont font = varnomel::ui::UiFont(qRound(12 * factor));
  QApplication::setFont(font);
  for (const char* kind : kThemedKinds) QApplication::setFont(font, kind);
}

// Panels that stand under the controls on them by design.
bool IsPanel(const QWidget* w) {
  return dynamic_cast<const varnomel::ui::Board*>(w) ||
         dynamic_cast<const varnomel::ui::ShapeFrame*>(w) || qobject_cast<const QGroupBox*>(w);
}

QString Name(const QWidget* w) {
  return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromUtf8(w->metaObject()->className()));
}

// The height one line of text takes: its font's pixel size (the ink of the tallest characters;
// a font's line spacing adds room between lines that a one-line control need not have).
int LineHeight(const QWidget* w) { return QFontInfo(w->font()).pixelSize(); }

// The area the text of a label takes.
QSize TextSize(const QLabel* label) {
  if (label->wordWrap()) return {label->contentsRect().width(), label->heightForWidth(label->width())};
  const QStringList lines = label->text().split(QLatin1Char('\n'));
  int width = 0;
  for (const QString& line : lines) width = std::max(width, label->fontMetrics().horizontalAdvance(line));
  const int height = static_cast<int>(lines.size() - 1) * label->fontMetrics().lineSpacing() + LineHeight(label);
  return {width, height};
}

class LayoutCheck {
 public:
  explicit LayoutCheck(QWidget* window) : window_(window) {}

  QStringList faults() {
    visit(window_);
    return faults_;
  }

 private:
  void visit(QWidget* parent) {
    QList<QWidget*> shown;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isVisibleTo(window_) || child->isWindow()) continue;
      shown << child;
      checkText(child);
    }
    for (int i = 0; i < shown.size(); ++i)
      for (int j = i + 1; j < shown.size(); ++j) checkApart(shown[i], shown[j]);
    for (QWidget* child : shown) {
      // The inside of the standard composite controls is theirs.
      if (qobject_cast<QAbstractSpinBox*>(child) || qobject_cast<QComboBox*>(child) ||
          qobject_cast<QAbstractItemView*>(child) || qobject_cast<QTabBar*>(child))
        continue;
      visit(child);
    }
  }

  void checkApart(QWidget* a, QWidget* b) {
    if (IsPanel(a) || IsPanel(b)) {
      // A panel may hold a control only whole, and only clear of its title.
      QWidget* panel = IsPanel(a) ? a : b;
      QWidget* other = panel == a ? b : a;
      if (IsPanel(other) && !panel->geometry().intersects(other->geometry())) return;
      if (!panel->geometry().intersects(other->geometry())) return;
      if (!panel->geometry().contains(other->geometry()) && !IsPanel(other))
        fault(Name(other) + " half on " + Name(panel));
      if (auto* group = qobject_cast<QGroupBox*>(panel); group && !group->title().isEmpty()) {
        const QRect title = TitleRect(group).translated(group->pos());
        if (title.intersects(other->geometry())) fault(Name(other) + " under the title of " + Name(panel));
      }
      return;
    }
    if (a->geometry().intersects(b->geometry())) fault(Name(a) + " covers " + Name(b));
  }

  static QRect TitleRect(QGroupBox* group) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = group->alignment();
    return group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                          group);
  }

  void checkText(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->text().isEmpty()) return;
      const QSize need = TextSize(label);
      const QSize room = label->contentsRect().size();
      if (need.width() > room.width() || need.height() > room.height())
        fault(QStringLiteral("%1: \"%2\" needs %3 x %4, has %5 x %6")
                  .arg(Name(w), label->text())
                  .arg(need.width())
                  .arg(need.height())
                  .arg(room.width())
                  .arg(room.height()));
      return;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
      const QRect title = TitleRect(group);
      const int need = group->fontMetrics().horizontalAdvance(group->title());
      if (!group->title().isEmpty() &&
          (title.width() < need || title.height() < LineHeight(group) || !group->rect().contains(title)))
        fault(QStringLiteral("%1: its title needs %2 x %3, has %4 x %5")
                  .arg(Name(w))
                  .arg(need)
                  .arg(LineHeight(group))
                  .arg(title.width())
                  .arg(title.height()));
      return;
    }
    // The program's picture buttons draw a caption that does not fit smaller, by design.
    if (dynamic_cast<varnomel::ui::PictureButton*>(w)) return;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (button->text().isEmpty()) return;
      QRect room = button->rect();
      if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
        const QRect indicator = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, button);
        // A box no wider than its mark shows its caption in a label beside it, by design.
        if (button->width() <= indicator.right() + 4) return;
        room = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
      } else {
        room.adjust(2, 0, -2, 0);
      }
      const int needWidth = button->fontMetrics().horizontalAdvance(button->text());
      if (needWidth > room.width() || LineHeight(button) > room.height())
        fault(QStringLiteral("%1: \"%2\" needs %3 x %4, has %5 x %6")
                  .arg(Name(w), button->text())
                  .arg(needWidth)
                  .arg(LineHeight(button))
                  .arg(room.width())
                  .arg(room.height()));
      return;
    }
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
        qobject_cast<QComboBox*>(w)) {
      // One line of the control's own text, whole in its height.
      if (LineHeight(w) > w->height() - 2)
        fault(QStringLiteral("%1: a line of %2 pixels in %3").arg(Name(w)).arg(LineHeight(w)).arg(w->height()));
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      if (auto* table = qobject_cast<QTableView*>(view)) {
        const int row = table->verticalHeader()->defaultSectionSize();
        if (LineHeight(table) > row - 2)
          fault(QStringLiteral("%1: rows of %2 pixels for a line of %3").arg(Name(w)).arg(row).arg(LineHeight(table)));
        QHeaderView* header = table->horizontalHeader();
        if (header->isVisible() && LineHeight(header) > header->height() - 2)
          fault(QStringLiteral("%1: a header of %2 pixels for a line of %3").arg(Name(w)).arg(header->height()).arg(LineHeight(header)));
        // Every column in view at once: no header is cut at the grid's edge.
        if (header->isVisible() && header->length() > header->width())
          fault(QStringLiteral("%1: columns of %2 pixels in %3").arg(Name(w)).arg(header->length()).arg(header->width()));
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; header->isVisible() && column < header->count(); ++column) {
          const QString title = table->model()->headerData(column, Qt::Horizontal).toString();
          const int need = header->fontMetrics().horizontalAdvance(title) + 2 * margin;
          if (need > header->sectionSize(column))
            fault(QStringLiteral("%1: header \"%2\" needs %3, has %4")
                      .arg(Name(w), title)
                      .arg(need)
                      .arg(header->sectionSize(column)));
        }
      }
    }
  }

  void fault(const QString& text) { faults_ << text; }

  QWidget* window_;
  QStringList faults_;
};

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { varnomel::ui::testing::UseProductLook(); }
  void cleanup() { UseDesktopFont(1); }

  void noControlCoversAnotherAndEveryTextFits_data() {
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("which");
    const char* const names[] = {"main window",         "main window without a skin",
                                 "options, 常规",       "options, 单位类名",
                                 "options, 高级",       "unit manager",
                                 "calculator",          "About"};
    for (const double factor : {1.0, 1.5, 2.0})
      for (int which = 0; which < 8; ++which)
        QTest::addRow("%s at %.1f times the font", names[which], factor) << factor << which;
  }
  void noControlCoversAnotherAndEveryTextFits() {
    QFETCH(double, factor);
    QFETCH(int, which);
    GuiFixture fixture;
    fixture.copyConfig(QStringLiteral(VARNOMEL_SHIPPED_CONFIG));
    QVERIFY(fixture.config().Write(varnomel::kGeneralSection, varnomel::kKeySkin,
                                   which == 1 ? "0" : "1"));
    UseDesktopFont(factor);
    std::unique_ptr<varnomel::ui::MainWindow> main;
    std::unique_ptr<QWidget> window;
    switch (which) {
      case 0:
      case 1:
        main = fixture.start();
        main->showCategory(1);
        QTest::keyClicks(main->fieldForUnit(2), QStringLiteral("123456789"));
        break;
      case 2:
      case 3:
      case 4: {
        auto settings = varnomel::GeneralSettings{};
        settings.adjusted.push_back({"小数保留位数", "99", 15, 0, 15});
        auto* options = new varnomel::ui::OptionsDialog(fixture.config(), settings,
                                                        varnomel::ui::testing::MainWindowPage());
        options->findChild<QTabWidget*>(QStringLiteral("高级选择夹1"))->setCurrentIndex(which - 2);
        // A reason beside each number box, as long as any it gives.
        for (const char* box : {"小数保留位数编辑框", "跨度编辑框", "上下间隔编辑框", "每列个数编辑框"}) {
          auto* spin = options->findChild<QSpinBox*>(QString::fromUtf8(box));
          spin->setFocus();
          spin->findChild<QLineEdit*>()->setText(QStringLiteral("-1"));
        }
        window.reset(options);
        break;
      }
      case 5: {
        auto* manager = new varnomel::ui::UnitManager(fixture.config());
        manager->chooseCategory(1);
        manager->grid()->setCurrentGridCell(6, 2);
        window.reset(manager);
        break;
      }
      case 6: {
        auto* calculator = new varnomel::ui::CalculatorWindow(fixture.config());
        window.reset(calculator);
        break;
      }
      case 7:
        window.reset(new varnomel::ui::AboutWindow(fixture.config()));
        break;
    }
    QWidget* shown = main ? main.get() : window.get();
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QStringList faults = LayoutCheck(shown).faults();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The desktop's larger font reached the application, so the check saw what a user would.
    QCOMPARE(QApplication::font().pixelSize(), qRound(12 * factor));
    if (window) window->close();
    window.release();  // closed windows delete themselves
  }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
