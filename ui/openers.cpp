#include "ui/openers.h"

#include <QPointer>
#include <optional>

#include "ui/aboutwindow.h"
#include "ui/calculatorwindow.h"
#include "ui/categorypages.h"
#include "ui/historywindow.h"
#include "ui/mainwindow.h"
#include "ui/optionsdialog.h"
#include "ui/unitmanager.h"

namespace varnomel::ui {

// The modal windows have no owner; exec returns once they are closed, and WA_DeleteOnClose makes
// it destroy them, so each opening starts from a fresh window. Then the main window takes the
// keyboard back (with the control that had the focus), also where no window manager gives it.
namespace {
void RunModal(QDialog* window, MainWindow& main) {
  window->exec();
  main.activateWindow();
}
}  // namespace

void OpenOptionsDialog(MainWindow& main) {
  auto* dialog = new OptionsDialog(main.config(), main.settings(), main.pages()->room());
  QObject::connect(dialog, &OptionsDialog::settingsApplied, &main, &MainWindow::takeSettings);
  RunModal(dialog, main);
}

void OpenUnitManager(MainWindow& main) {
  auto* manager = new UnitManager(main.config());
  QObject::connect(manager, &UnitManager::unitsSaved, &main, &MainWindow::rebuildCategory);
  RunModal(manager, main);
}

void OpenCalculator(MainWindow& main) {
  // One calculator at a time: a second opening brings the open one to the front.
  static QPointer<CalculatorWindow> open;
  if (!open) {
    open = new CalculatorWindow(main.config(), &main);
    QObject::connect(open, &QObject::destroyed, &main, [&main] { main.activateWindow(); });
    open->show();
    return;
  }
  open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
  open->show();
  open->raise();
  open->activateWindow();
}

void OpenAbout(MainWindow& main) {
  auto* about = new AboutWindow(main.config());
  RunModal(about, main);
}

void OpenHistory(MainWindow& main) {
  auto* window = new HistoryWindow(main.config(), main.history(), main.categoryCaptions(),
                                   main.settings().history);
  std::optional<HistoryEntry> chosen;
  QObject::connect(window, &HistoryWindow::entryChosen, window,
                   [&chosen](const HistoryEntry& entry) { chosen = entry; });
  RunModal(window, main);
  if (chosen) main.typeBack(*chosen);
}

}  // namespace varnomel::ui
