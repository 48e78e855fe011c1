#include "ui/windowparts.h"

#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <algorithm>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "ui/chrome.h"
#include "ui/windowmover.h"

namespace varnomel::ui {

namespace {

void StyleTitle(QLabel* title, int skinStyle) {
  if (!title || !IsSkinStyle(skinStyle)) return;
  QPalette palette = title->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  title->setPalette(palette);
  title->setFont(Emboldened(title->font()));
  // Drawn bold by the font engine, the text may run wider than the design gave it (on Windows it
  // does): the title then takes the room it needs.
  const int needed = title->fontMetrics().horizontalAdvance(title->text()) + 2;
  if (title->width() < needed) title->resize(needed, title->height());
}

// A control under a style sheet takes the font its kind has in the application (which a
// desktop theme may set larger) rather than its window's. Every such control without a font of
// its own is given its parent's, so that the whole window keeps the program's font and its design.
void KeepTheWindowFont(QWidget* parent) {
  for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) continue;
    if (child->testAttribute(Qt::WA_StyleSheet) && !child->testAttribute(Qt::WA_SetFont))
      child->setFont(parent->font());
    KeepTheWindowFont(child);
  }
}

}  // namespace

Board::Board(QWidget* parent) : QWidget(parent) {
  // A plain child widget paints no background by itself; without this the palette colour set below
  // would not show.
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kPanelGrey);
  setPalette(colours);
}

ShapeFrame::ShapeFrame(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, QColor(160, 160, 160));
  setPalette(colours);
}

int SetUpSecondaryWindow(QWidget* window, const ConfigFile& config, int closeLeft,
                         const char* title) {
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setFixedSize(window->size());
  window->setFont(UiFont(12));
  KeepTheWindowFont(window);
  window->move(50, 50);
  ShapeWindow(window);
  const int style = ApplySkin(window, config.Load());
  WindowMover::Install(window);
  AddCloseButton(window, closeLeft);
  StyleTitle(FindControl<QLabel>(window, title), style);
  return style;
}

namespace {

class FocusOnShow : public QObject {
 public:
  FocusOnShow(QWidget* window, QWidget* first) : QObject(window), first_(first) {
    window->installEventFilter(this);
    if (first) first->setFocus(Qt::OtherFocusReason);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* window = static_cast<QWidget*>(watched);
      window->activateWindow();
      if (first_) first_->setFocus(Qt::ActiveWindowFocusReason);
    }
    return false;
  }

 private:
  // Becomes null if the control is destroyed before a later show.
  QPointer<QWidget> first_;
};

}  // namespace

void FocusOnOpen(QWidget* window, QWidget* first) { new FocusOnShow(window, first); }

void CloseOnEscape(QWidget* window) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

void FitLines(QLabel* label, int lines) {
  // With a line spacing of 15, two lines need 32 pixels: a height of 20 grows to 32, while 40
  // stays.
  const int needed = label->fontMetrics().lineSpacing() * lines + 2;
  label->resize(label->width(), std::max(label->height(), needed));
}

}  // namespace varnomel::ui
