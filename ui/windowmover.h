#pragma once
// Lets a window without a system title bar be moved by pressing the left button where no control
// takes the press (its background, boards, pages and labels) and dragging. Every window of the
// program moves this way.
#include <QObject>
#include <QPoint>

class QWidget;

namespace varnomel::ui {

class WindowMover : public QObject {
 public:
  // Installs itself on the window, which then owns it.
  static WindowMover* Install(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit WindowMover(QWidget* window);

  QWidget* window_;
  bool following_ = false;
  QPoint offset_;
};

}  // namespace varnomel::ui
