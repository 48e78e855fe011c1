#include "ui/windowparts.h"

#include <QFrame>
#include <QLabel>
#include <algorithm>

#include "ui/chrome.h"
#include "ui/widgets.h"

namespace varnomel::ui {

void PrepareWindow(QWidget* window, const char* name, const QString& caption, int width,
                   int height) {
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QString::fromUtf8(name));
  window->setWindowTitle(caption);
  window->setFixedSize(width, height);
  window->setFont(UiFont(12));
  window->move(50, 50);
}

QWidget* MakeBoard(QWidget* parent, const char* name, const QRect& geometry) {
  auto* board = new QWidget(parent);
  board->setObjectName(QString::fromUtf8(name));
  board->setGeometry(geometry);
  board->setAutoFillBackground(true);
  QPalette palette = board->palette();
  palette.setColor(QPalette::Window, QColor(236, 236, 236));
  board->setPalette(palette);
  return board;
}

QFrame* MakeShapeFrame(QWidget* parent, const char* name, const QRect& geometry) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromUtf8(name));
  frame->setGeometry(geometry);
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(QFrame::Plain);
  QPalette palette = frame->palette();
  palette.setColor(QPalette::WindowText, QColor(160, 160, 160));
  frame->setPalette(palette);
  return frame;
}

TransparentLabel* MakeTitle(QWidget* window, const char* name, const QString& text,
                            const QRect& geometry, int skinStyle) {
  auto* title = new TransparentLabel(text, window);
  title->setObjectName(QString::fromUtf8(name));
  title->setGeometry(geometry);
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (skinStyle >= 1 && skinStyle <= 3) {
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(palette);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
  }
  return title;
}

void FitLines(QLabel* label, int lines) {
  const int needed = label->fontMetrics().lineSpacing() * lines + 2;
  label->resize(label->width(), std::max(label->height(), needed));
}

}  // namespace varnomel::ui
