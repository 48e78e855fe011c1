#include "ui/mainwindow.h"

// The main window's menus, keys and tray.
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "runtime/tray.h"
#include "ui/categorypages.h"
#include "ui/chrome.h"
#include "ui/findbox.h"
#include "ui/openers.h"

namespace varnomel::ui {

// Each menu is made when it is first needed, and the menu bar only where no skin hides it: most
// runs open no menu at all.
QMenu* MainWindow::generalMenu() {
  if (generalMenu_) return generalMenu_;
  generalMenu_ = new QMenu(tr("&General"), this);
  generalMenu_->setObjectName(QStringLiteral("General"));
  generalMenu_->addAction(MenuIcon("options"), tr("&O.系统设置"), this,
                          [this] { OpenOptionsDialog(*this); });
  generalMenu_->addAction(MenuIcon("unitmanager"), tr("&M.单位管理器"), this,
                          [this] { OpenUnitManager(*this); });
  generalMenu_->addAction(MenuIcon("calculator"), tr("&I.即时计算器"), this,
                          [this] { OpenCalculator(*this); });
  generalMenu_->addAction(refreshRatesAction());
  QAction* history =
      generalMenu_->addAction(MenuIcon("history"), tr("&H.历史"), this, [this] { openHistory(); });
  // Shown in the menu; the window's own key answers Ctrl+H, so the menu bar's copy of the item
  // may not claim it too.
  history->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  history->setShortcutContext(Qt::WidgetShortcut);
  generalMenu_->addSeparator();
  generalMenu_->addAction(MenuIcon("exit"), tr("&X.退出"), this, [this] { close(); });
  StyleMenu(generalMenu_);
  return generalMenu_;
}

QMenu* MainWindow::helpMenu() {
  if (helpMenu_) return helpMenu_;
  helpMenu_ = new QMenu(tr("&Help"), this);
  helpMenu_->setObjectName(QStringLiteral("Help"));
  helpMenu_->addAction(MenuIcon("about"), tr("&A.关于"), this,
                       [this] { OpenAbout(*this); });
  StyleMenu(helpMenu_);
  return helpMenu_;
}

QMenu* MainWindow::trayMenu() {
  if (trayMenu_) return trayMenu_;
  trayMenu_ = new QMenu(tr("右键菜单"), this);
  trayMenu_->setObjectName(QStringLiteral("右键菜单"));
  trayMenu_->addAction(MenuIcon("open"), tr("&O.打开主界面"), this,
                       [this] { showFromTray(); });
  trayMenu_->addAction(MenuIcon("exit"), tr("&X.退出"), this, [this] { close(); });
  StyleMenu(trayMenu_);
  return trayMenu_;
}

void MainWindow::showMenuBar() {
  if (menuBar_) return;
  menuBar_ = new QMenuBar(this);
  menuBar_->setNativeMenuBar(false);
  menuBar_->addMenu(generalMenu());
  menuBar_->addMenu(helpMenu());
  menuBar_->setGeometry(0, 0, kMainWidth, menuBar_->sizeHint().height());
  menuBar_->show();
}

void MainWindow::buildKeys() {
  const auto key = [this](const QKeySequence& sequence, auto action) {
    auto* shortcut = new QShortcut(sequence, this);
    connect(shortcut, &QShortcut::activated, this, action);
    return shortcut;
  };
  for (const QKeySequence& next :
       {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_Tab)})
    key(next, [this] { showNeighbourCategory(+1); });
  for (const QKeySequence& previous :
       {QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)})
    key(previous, [this] { showNeighbourCategory(-1); });
  key(QKeySequence(Qt::Key_F10), [this] { popUpGeneralMenu(); });
  key(QKeySequence(Qt::ALT | Qt::Key_S), [this] { popUpGeneralMenu(); });
  helpKey_ = key(QKeySequence(Qt::ALT | Qt::Key_H), [this] { popUpHelpMenu(); });
  // While the menu bar stands (no skin), its "&Help" answers Alt+H.
  helpKey_->setEnabled(false);
  key(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { findBox_->activate(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_H), [this] { openHistory(); });
  key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { pages_->copyPage(shownCategory_); });
}

void MainWindow::popUpGeneralMenu() { popUpByKeyboard(generalMenu(), kGeneralMenuLeft); }

void MainWindow::popUpHelpMenu() { popUpByKeyboard(helpMenu(), kHelpMenuLeft); }

void MainWindow::popUpByKeyboard(QMenu* menu, int left) {
  // Without a skin the menu bar stands at the top, and its own menu opens.
  if (menuBar_ && !menuBar_->isHidden())
    menuBar_->setActiveAction(menu->menuAction());
  else
    menu->popup(frameGeometry().topLeft() + QPoint(left, 48));
  // The first item lit, so that Enter and the arrow keys work at once.
  menu->setActiveAction(menu->actions().value(0));
}

void MainWindow::hideToTray() {
  // Without a tray the hidden window could never be brought back: minimise it instead.
  if (!options_.assumeTray && !Tray::SystemTrayAvailable()) {
    showMinimized();
    return;
  }
  hide();
  tray_->show();
}

void MainWindow::trayActivated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::Trigger) {
    tray_->remove();
    showNormal();
    activateWindow();
  } else if (reason == QSystemTrayIcon::Context) {
    trayMenu()->popup(QCursor::pos());
  }
}

void MainWindow::showFromTray() {
  showNormal();
  activateWindow();
}

Tray* MainWindow::tray() const { return tray_; }

}  // namespace varnomel::ui
