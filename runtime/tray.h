#pragma once
// The program's icon in the system tray.
#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

namespace varnomel {

class Tray : public QObject {
  Q_OBJECT

 public:
  Tray(QIcon icon, QString tip, QObject* parent = nullptr);
  ~Tray() override;

  // Whether the desktop shows tray icons at all; without one a hidden window could not come back.
  static bool SystemTrayAvailable();

  // Adding an icon that is already shown changes nothing.
  void show();
  // Also when none is shown.
  void remove();
  bool isShown() const;

 signals:
  // A click on the icon, of the kind the desktop reports.
  void activated(QSystemTrayIcon::ActivationReason reason);

 private:
  QIcon icon_;
  QString tip_;
  QSystemTrayIcon* trayIcon_ = nullptr;  // created on the first show
};

}  // namespace varnomel
