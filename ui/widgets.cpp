#include "ui/widgets.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/chrome.h"

namespace varnomel::ui {

TransparentLabel::TransparentLabel(QWidget* parent) : QLabel(parent) {
  // Set before any text, so that not even the first one is ever parsed as markup.
  setTextFormat(Qt::PlainText);
  setAutoFillBackground(false);
}

ClickableLabel::ClickableLabel(QWidget* parent) : TransparentLabel(parent) {
  setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    TransparentLabel::mousePressEvent(event);
    return;
  }
  event->accept();
  emit clicked();
}

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent) {
  // Picture buttons never take the keyboard focus, so a click leaves the typing field focused
  // and no focus frame is drawn over the picture.
  setFocusPolicy(Qt::NoFocus);
  setFlat(true);
}

void PictureButton::setPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void PictureButton::setTextColor(const QColor& color) {
  textColor_ = color;
  update();
}

void PictureButton::setBackgroundColor(const QColor& color) {
  background_ = color;
  update();
}

void PictureButton::setPlainCaption(const QString& caption) {
  QString escaped = caption;
  escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
  setText(escaped);
}

QString PictureButton::plainCaption() const {
  QString caption = text();
  caption.replace(QLatin1String("&&"), QLatin1String("&"));
  return caption;
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = rect();
  if (background_.isValid()) painter.fillRect(area, background_);
  if (!picture_.isNull()) painter.drawPixmap(area, picture_);
  const bool down = isDown() || isChecked();
  if (down) {
    painter.fillRect(area, QColor(0, 0, 0, 40));
  } else if (hovered_ && isEnabled()) {
    painter.fillRect(area, QColor(255, 255, 255, 60));
  }
  if (hovered_ || down) {
    painter.setPen(QColor(255, 255, 255, 150));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
  }
  painter.setPen(isEnabled() ? textColor_ : QColor(128, 128, 128));
  painter.setFont(font());
  const QRect textArea = down ? area.translated(1, 1) : area;
  painter.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

void PictureButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QPushButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QPushButton::leaveEvent(event);
}

ImageButton::ImageButton(const QString& base, QWidget* parent)
    : QAbstractButton(parent),
      normal_(Picture(base + QLatin1String("_normal.png"), parent)),
      hover_(Picture(base + QLatin1String("_hover.png"), parent)),
      pressed_(Picture(base + QLatin1String("_pressed.png"), parent)) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
}

QSize ImageButton::sizeHint() const {
  return normal_.isNull() ? QSize(16, 16) : normal_.deviceIndependentSize().toSize();
}

void ImageButton::paintEvent(QPaintEvent*) {
  const QPixmap& picture = isDown() ? pressed_ : hovered_ ? hover_ : normal_;
  if (picture.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(rect(), picture);
}

void ImageButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace varnomel::ui
