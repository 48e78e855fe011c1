#include "ui/windowmover.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace varnomel::ui {

WindowMover* WindowMover::Install(QWidget* window) {
  if (!window) return nullptr;
  return new WindowMover(window);
}

WindowMover::WindowMover(QWidget* window) : QObject(window), window_(window) {
  window->installEventFilter(this);
}

bool WindowMover::eventFilter(QObject* watched, QEvent* event) {
  // Presses that no control took (the background, boards, labels) reach the window itself.
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      // The platform's own move works under X11 and Wayland alike; elsewhere follow the cursor.
      if (QWindow* handle = window_->windowHandle(); handle && handle->startSystemMove())
        return true;
      following_ = true;
      offset_ = mouse->globalPosition().toPoint() - window_->frameGeometry().topLeft();
      return true;
    }
    case QEvent::MouseMove:
      if (!following_) return false;
      window_->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - offset_);
      return true;
    case QEvent::MouseButtonRelease:
      if (!following_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      following_ = false;
      return true;
    default:
      return false;
  }
}

}  // namespace varnomel::ui
