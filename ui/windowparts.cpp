#include "ui/windowparts.h"

#include <QLabel>
#include <algorithm>

#include "core/settings.h"
#include "ui/chrome.h"
#include "ui/windowmover.h"

namespace varnomel::ui {

namespace {

void StyleTitle(QLabel* title, int skinStyle) {
  if (!title || !IsSkinStyle(skinStyle)) return;
  QPalette palette = title->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  title->setPalette(palette);
  QFont font = title->font();
  font.setBold(true);
  title->setFont(font);
}

}  // namespace

Board::Board(QWidget* parent) : QWidget(parent) {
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
  window->move(50, 50);
  ShapeWindow(window);
  const int style = ApplySkin(window, config);
  WindowMover::Install(window);
  AddCloseButton(window, closeLeft);
  StyleTitle(FindControl<QLabel>(window, title), style);
  return style;
}

void FitLines(QLabel* label, int lines) {
  const int needed = label->fontMetrics().lineSpacing() * lines + 2;
  label->resize(label->width(), std::max(label->height(), needed));
}

}  // namespace varnomel::ui
