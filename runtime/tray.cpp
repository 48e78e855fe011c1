#include "runtime/tray.h"

#include <QSystemTrayIcon>

namespace varnomel {

Tray::Tray(QIcon icon, QString tip, QObject* parent)
    : QObject(parent), icon_(std::move(icon)), tip_(std::move(tip)) {}

Tray::~Tray() { remove(); }

bool Tray::SystemTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void Tray::show() {
  if (!trayIcon_) {
    trayIcon_ = new QSystemTrayIcon(icon_, this);
    trayIcon_->setToolTip(tip_);
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
              int kind = 0;
              if (reason == QSystemTrayIcon::Trigger) kind = LeftClick;
              if (reason == QSystemTrayIcon::Context) kind = RightClick;
              if (kind != 0 && handler_) handler_(kind);
            });
  }
  trayIcon_->show();
}

void Tray::remove() {
  if (trayIcon_) trayIcon_->hide();
}

bool Tray::isShown() const { return trayIcon_ && trayIcon_->isVisible(); }

void Tray::setEventHandler(EventHandler handler) { handler_ = std::move(handler); }

}  // namespace varnomel
