/*
 * Wraps one QSystemTrayIcon that the first show creates, remove only hides and later shows reuse.
 * Clicks are forwarded as the wrapper's own signal, and destruction hides the icon before QObject
 * deletes it as a child.
 */
#include "runtime/tray.h"

namespace varnomel {

Tray::Tray(QIcon icon, QString tip, QObject* parent)
    : QObject(parent), icon_(std::move(icon)), tip_(std::move(tip)) {}

Tray::~Tray() { remove(); }

bool Tray::SystemTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void Tray::show() {
  if (!trayIcon_) {
    trayIcon_ = new QSystemTrayIcon(icon_, this);
    trayIcon_->setToolTip(tip_);
    connect(trayIcon_, &QSystemTrayIcon::activated, this, &Tray::activated);
  }
  trayIcon_->show();
}

void Tray::remove() {
  if (trayIcon_) trayIcon_->hide();
}

bool Tray::isShown() const { return trayIcon_ && trayIcon_->isVisible(); }

}  // namespace varnomel
