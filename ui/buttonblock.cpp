#include "ui/buttonblock.h"

#include <QKeyEvent>
#include <limits>

#include "ui/widgets.h"

namespace varnomel::ui {

namespace {

QPoint PlaceInWindow(const QWidget* button) { return button->mapTo(button->window(), QPoint()); }

}  // namespace

ButtonBlock::ButtonBlock(QList<PictureButton*> buttons, QObject* parent)
    : QObject(parent), buttons_(std::move(buttons)) {
  for (PictureButton* button : buttons_) {
    button->setFocusPolicy(Qt::NoFocus);
    button->installEventFilter(this);
  }
  if (!buttons_.isEmpty()) setTabStop(buttons_.front());
}

void ButtonBlock::select(PictureButton* button) {
  for (PictureButton* b : buttons_) b->setSelected(b == button);
  if (button) setTabStop(button);
}

void ButtonBlock::setTabStop(PictureButton* button) {
  // A single Tab stop for the whole block, as in a group of radio buttons: Tab passes the block
  // in one step and the arrows move inside it. A mouse click still leaves the focus where it is.
  if (tabStop_ == button) return;
  if (tabStop_) tabStop_->setFocusPolicy(Qt::NoFocus);
  tabStop_ = button;
  tabStop_->setFocusPolicy(Qt::TabFocus);
}

PictureButton* ButtonBlock::neighbour(const PictureButton* from, int key) const {
  const QPoint origin = PlaceInWindow(from);
  PictureButton* best = nullptr;
  int bestDistance = std::numeric_limits<int>::max();
  for (PictureButton* candidate : buttons_) {
    if (candidate == from || !candidate->isVisible()) continue;
    const QPoint place = PlaceInWindow(candidate);
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    // Only the buttons in the same column (for up and down) or the same row (left and right).
    if (vertical ? place.x() != origin.x() : place.y() != origin.y()) continue;
    const int step = vertical ? place.y() - origin.y() : place.x() - origin.x();
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    if (forward ? step <= 0 : step >= 0) continue;
    const int distance = step < 0 ? -step : step;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

bool ButtonBlock::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* button = static_cast<PictureButton*>(watched);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (PictureButton* next = neighbour(button, key->key())) {
        setTabStop(next);
        next->setFocus(Qt::OtherFocusReason);
      }
      return true;  // at the edge the focus stays: the arrows never leave the block
    default:
      return false;
  }
}

}  // namespace varnomel::ui
