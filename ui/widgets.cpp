#include "ui/widgets.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <algorithm>

#include "ui/chrome.h"

namespace varnomel::ui {

TransparentLabel::TransparentLabel(QWidget* parent) : QLabel(parent) {
  // Set before any text, so that not even the first one is ever parsed as markup.
  setTextFormat(Qt::PlainText);
  setAutoFillBackground(false);
}

void TransparentLabel::setElidedText(const QString& text) {
  whole_ = text;
  whole_.replace(QLatin1String("\r\n"), QLatin1String(" "));
  whole_.replace(QLatin1Char('\n'), QLatin1Char(' '));
  whole_.replace(QLatin1Char('\r'), QLatin1Char(' '));
  elided_ = true;
  elide();
}

void TransparentLabel::elide() {
  if (!elided_) return;
  const int room = contentsRect().width() - 2 * margin();
  const QString shown = fontMetrics().elidedText(whole_, Qt::ElideRight, std::max(room, 0));
  setText(shown);
  QStringList tip;
  if (shown != whole_) tip << whole_;
  if (!note_.isEmpty()) tip << note_;
  setToolTip(tip.join(QLatin1Char('\n')));
}

void TransparentLabel::setToolTipNote(const QString& note) {
  note_ = note;
  if (elided_)
    elide();
  else
    setToolTip(note_);
}

void TransparentLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  elide();
}

void TransparentLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) elide();
}

ClickableLabel::ClickableLabel(QWidget* parent) : TransparentLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      event->accept();
      emit clicked();
      return;
    default:
      TransparentLabel::keyPressEvent(event);
  }
}

void ClickableLabel::paintEvent(QPaintEvent* event) {
  TransparentLabel::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  DrawFocusFrame(painter, rect(), palette().color(QPalette::WindowText));
}

void DrawFocusFrame(QPainter& painter, const QRect& area, const QColor& colour) {
  QPen pen(colour, 1, Qt::DotLine);
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area.adjusted(1, 1, -2, -2));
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
  setAttribute(Qt::WA_Hover);  // repainted as the mouse comes and goes
}

void PictureButton::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  update();
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
  // Enter clicks as Space does; without this only a dialog's default button takes Enter.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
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
  } else if (underMouse() && isEnabled()) {
    painter.fillRect(area, QColor(255, 255, 255, 60));
  }
  if (selected_) {
    // The chosen button stands out on any picture and any skin: a blue wash, a dark blue frame
    // and a bold caption.
    painter.fillRect(area, QColor(51, 119, 212, 70));
    painter.setPen(QColor(0, 60, 150));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
  } else if (underMouse() || down) {
    painter.setPen(QColor(255, 255, 255, 150));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
  }
  painter.setPen(isEnabled() ? textColor_ : QColor(128, 128, 128));
  QFont captionFont = selected_ ? Emboldened(font()) : font();
  // A caption wider than the button (a long category name) is drawn smaller to fit whole.
  const int room = area.width() - 4;
  for (int px = captionFont.pixelSize(); px > 8; --px) {
    const QString shown = QString(text()).remove(QLatin1Char('&'));
    if (QFontMetrics(captionFont).horizontalAdvance(shown) <= room) break;
    captionFont.setPixelSize(px - 1);
  }
  painter.setFont(captionFont);
  const QRect textArea = down ? area.translated(1, 1) : area;
  painter.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic, text());
  if (hasFocus()) DrawFocusFrame(painter, area.adjusted(1, 1, -1, -1), textColor_);
}

FlatEdit::FlatEdit(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);  // the border is drawn in paintEvent
  setTextMargins(1, 0, 1, 0);
  // Painted opaque: nothing under the box has to be painted first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void FlatEdit::paintEvent(QPaintEvent* event) {
  {
    // The style's panel leaves its rounded corners unpainted; the whole rectangle is ours.
    QPainter background(this);
    background.fillRect(rect(), palette().color(QPalette::Base));
  }
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  DrawBoxBorder(painter, rect(), kEditBorder);
}

void DrawBoxBorder(QPainter& painter, const QRect& area, const QColor& colour) {
  const int x = area.x(), y = area.y(), w = area.width(), h = area.height();
  painter.fillRect(QRect(x, y, w, 1), colour);
  painter.fillRect(QRect(x, y + h - 1, w, 1), colour);
  painter.fillRect(QRect(x, y, 1, h), colour);
  painter.fillRect(QRect(x + w - 1, y, 1, h), colour);
}

OptionBox::OptionBox(QWidget* parent) : FlatEdit(parent) {
  // A Chinese font's tall ascent leaves one line of text low in a box this small; two pixels of
  // room at the bottom lift it to the middle.
  setTextMargins(3, 0, 2, 2);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

OptionSpinBox::OptionSpinBox(QWidget* parent) : QSpinBox(parent) {
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void OptionSpinBox::keyPressEvent(QKeyEvent* event) {
  // Enter would first make a number outside the range the nearest one and then press the
  // dialog's default button with it: a value the user did not type would be saved unseen.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  int typed = 0;
  if (enter && (!typedValue(&typed) || typed < minimum() || typed > maximum())) {
    event->accept();
    return;
  }
  QSpinBox::keyPressEvent(event);
}

bool OptionSpinBox::typedValue(int* value) const {
  bool ok = false;
  const int typed = cleanText().trimmed().toInt(&ok);
  if (ok) *value = typed;
  return ok;
}

QValidator::State OptionSpinBox::validate(QString& text, int& position) const {
  const QValidator::State state = QSpinBox::validate(text, position);
  if (state != QValidator::Invalid) return state;
  // A whole number of up to nine digits (or its minus so far) is worth keeping to be told about.
  static const QRegularExpression number(QStringLiteral("^\\s*-?[0-9]{0,9}\\s*$"));
  return number.match(text).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

ImageButton::ImageButton(const QString& base, QWidget* parent)
    : QAbstractButton(parent),
      normal_(Picture(base + QLatin1String("_normal.png"), parent)),
      hover_(Picture(base + QLatin1String("_hover.png"), parent)),
      pressed_(Picture(base + QLatin1String("_pressed.png"), parent)) {
  setAttribute(Qt::WA_Hover);  // repainted as the mouse comes and goes
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
}

QSize ImageButton::sizeHint() const {
  return normal_.isNull() ? QSize(16, 16) : normal_.deviceIndependentSize().toSize();
}

void ImageButton::paintEvent(QPaintEvent*) {
  const QPixmap& picture = isDown() ? pressed_ : underMouse() ? hover_ : normal_;
  if (picture.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(rect(), picture);
}

}  // namespace varnomel::ui
