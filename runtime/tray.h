#pragma once
// The program's icon in the system tray, and its click events.
#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>

class QSystemTrayIcon;

namespace varnomel {

class Tray : public QObject {
 public:
  enum Kind { LeftClick = 1, RightClick = 3 };
  using EventHandler = std::function<void(int kind)>;

  Tray(QIcon icon, QString tip, QObject* parent = nullptr);
  ~Tray() override;

  // Whether the desktop shows tray icons at all; without one a hidden window could not come back.
  static bool SystemTrayAvailable();

  // Adding an icon that is already shown changes nothing.
  void show();
  // Also when none is shown.
  void remove();
  bool isShown() const;

  // Receives 1 for a left click and 3 for a right click; other clicks are not passed on.
  void setEventHandler(EventHandler handler);

 private:
  QIcon icon_;
  QString tip_;
  QSystemTrayIcon* trayIcon_ = nullptr;  // created on the first show
  EventHandler handler_;
};

}  // namespace varnomel
