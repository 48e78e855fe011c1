// Every window keeps its own colours on a dark desktop: the colours each control draws with are
// the same under a dark application palette as under the light one, in every skin and without
// one, and the text on the light grey panels is dark.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/support/darkpalette.h"
#include "tests/support/guifixture.h"
#include "ui/aboutwindow.h"
#include "ui/calculatorwindow.h"
#include "ui/historywindow.h"
#include "ui/mainwindow.h"
#include "ui/optionsdialog.h"
#include "ui/unitgrid.h"
#include "ui/unitmanager.h"

using varnomel::ui::testing::GuiFixture;

namespace {

// The colours every visible control of the window draws its text and its background with.
QMap<QString, QString> Colours(QWidget* window) {
  QMap<QString, QString> colours;
  const QList<QWidget*> controls = window->findChildren<QWidget*>();
  for (QWidget* w : controls) {
    if (!w->isVisible()) continue;
    const QPalette& p = w->palette();
    QStringList seen;
    for (const QPalette::ColorRole role :
         {w->foregroundRole(), w->backgroundRole(), QPalette::Text, QPalette::Base,
          QPalette::Highlight, QPalette::HighlightedText, QPalette::Button, QPalette::ButtonText})
      seen << p.color(role).name();
    colours.insert(w->metaObject()->className() + QStringLiteral(" ") + w->objectName() +
                       QStringLiteral("@") + QString::number(reinterpret_cast<quintptr>(w) % 1),
                   seen.join(QLatin1Char(' ')));
  }
  return colours;
}

double Luminance(const QColor& c) {
  return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

}  // namespace

class PaletteTest : public QObject {
  Q_OBJECT

 private:
  using Opener = std::function<QWidget*(GuiFixture&)>;

  // Opens the window once under the light palette and once under the dark one.
  void compare(const QByteArray& skin, const Opener& open) {
    QMap<QString, QString> seen[2];
    for (int pass = 0; pass < 2; ++pass) {
      QApplication::setPalette(pass == 0 ? light_ : varnomel::ui::testing::DarkPalette());
      GuiFixture fixture;
      fixture.writeSettings("记住最后类别=1\n最后的类别=0\n界面风格=" + skin + "\n");
      QWidget* window = open(fixture);
      QVERIFY(QTest::qWaitForWindowExposed(window));
      seen[pass] = Colours(window);
      if (pass == 1) checkPanelsText(window);
      delete window;
    }
    QApplication::setPalette(light_);
    QCOMPARE(seen[1].keys(), seen[0].keys());
    for (const QString& key : seen[0].keys())
      QVERIFY2(seen[1][key] == seen[0][key], qPrintable(key + QStringLiteral(": ") + seen[0][key] +
                                                        QStringLiteral(" / ") + seen[1][key]));
  }

  // Text that stands on a light grey board or in a white box is dark. The menu buttons and the
  // find box stand on the skin's dark top strip instead, where their text is light.
  void checkPanelsText(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      const bool onPanel = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                           (qobject_cast<QLabel*>(w) && w->parentWidget() != window &&
                            w->parentWidget()->autoFillBackground());
      if (!onPanel) continue;
      const QColor text = w->palette().color(w->foregroundRole());
      const bool onTopStrip = w->objectName().startsWith(QStringLiteral("超级按钮")) ||
                              w->objectName() == QStringLiteral("查找框");
      QVERIFY2(Luminance(text) < 0.5 || onTopStrip,
               qPrintable(w->objectName() + QStringLiteral(" ") + text.name()));
    }
  }

  QPalette light_;

 private slots:
  void initTestCase() {
    varnomel::ui::testing::UseProductLook();
    light_ = QApplication::palette();
  }

  void everyWindowKeepsItsColours_data() {
    QTest::addColumn<QByteArray>("skin");
    QTest::addColumn<int>("which");
    const char* const names[] = {"main window", "options", "unit manager",
                                 "calculator",  "about",   "history"};
    for (const char* skin : {"1", "2", "3", "0"})
      for (int which = 0; which < 6; ++which)
        QTest::addRow("skin %s, %s", skin, names[which]) << QByteArray(skin) << which;
  }
  void everyWindowKeepsItsColours() {
    QFETCH(QByteArray, skin);
    QFETCH(int, which);
    compare(skin, [which](GuiFixture& f) -> QWidget* {
      QWidget* window = nullptr;
      switch (which) {
        case 0: {
          auto* main = new varnomel::ui::MainWindow(f.options());
          main->showCategory(1);
          return main;
        }
        case 1:
          window = new varnomel::ui::OptionsDialog(f.config(), varnomel::GeneralSettings{},
                                                   varnomel::ui::testing::MainWindowPage());
          break;
        case 2: {
          auto* manager = new varnomel::ui::UnitManager(f.config());
          manager->chooseCategory(1);
          manager->grid()->setCurrentGridCell(2, 1);
          window = manager;
          break;
        }
        case 3:
          window = new varnomel::ui::CalculatorWindow(f.config());
          break;
        case 5: {
          // In memory, with an entry to list.
          static varnomel::History history;
          if (history.entries().empty()) history.add({0, 1, 2, "米", "1米75"});
          window = new varnomel::ui::HistoryWindow(f.config(), history, {}, true);
          break;
        }
        default:
          window = new varnomel::ui::AboutWindow(f.config());
      }
      window->setAttribute(Qt::WA_DeleteOnClose, false);
      window->show();
      return window;
    });
  }
};

QTEST_MAIN(PaletteTest)
#include "palette_test.moc"
