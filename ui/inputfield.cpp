#include "ui/inputfield.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "core/numbertext.h"
#include "runtime/qtext.h"
#include "ui/chrome.h"

namespace varnomel::ui {

namespace {
// Digits, at most one ".", a "-" only in front. Partial forms such as "-", "." and "1." are
// accepted too, since they are what the user has typed so far.
const QRegularExpression& DecimalPattern() {
  static const QRegularExpression pattern(QStringLiteral("-?[0-9]*\\.?[0-9]*"));
  return pattern;
}
const QColor kBorder{127, 157, 185};
}  // namespace

InputField::InputField(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);  // the plain one-pixel border is drawn in paintEvent
  setTextMargins(1, 0, 1, 0);
  setAlignment(Qt::AlignCenter);
  setValidator(new QRegularExpressionValidator(DecimalPattern(), this));
  setFixedSize(kFieldWidth, kFieldHeight);
  // Every keystroke repaints up to 48 fields; painting them opaque spares painting the page
  // under each one first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(UiFont(12));
  QPalette colours = palette();
  colours.setColor(QPalette::Text, kFieldText);
  colours.setColor(QPalette::Base, kPanelGrey);
  setPalette(colours);
}

InputField* InputField::clone() const {
  auto* copy = new InputField(parentWidget());
  copy->setPalette(palette());
  copy->setFont(font());
  copy->setFixedSize(size());
  copy->setAlignment(alignment());
  copy->setMaxLength(maxLength());
  copy->setVisible(false);
  return copy;
}

void InputField::setTag(int tag) {
  tag_ = tag;
  setProperty("tag", tag);
}

void InputField::showResult(const QString& text, const QString& hiddenValue) {
  setText(text);
  setCursorPosition(0);
  const int room = width() - 4;
  setToolTip(fontMetrics().horizontalAdvance(text) > room ? text : hiddenValue);
}

void InputField::setBackground(const QColor& color) {
  QPalette colours = palette();
  colours.setColor(QPalette::Base, color);
  setPalette(colours);
}

void InputField::focusInEvent(QFocusEvent* event) {
  setBackground(kFieldFocused);
  QLineEdit::focusInEvent(event);
  if (event->reason() == Qt::MouseFocusReason) {
    editOnPress_ = true;
    return;
  }
  const bool wholeSelected = hasSelectedText() && selectedText() == text();
  takeForEditing();
  if (wholeSelected) selectAll();
}

void InputField::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (!editOnPress_) return;
  editOnPress_ = false;
  takeForEditing();
}

void InputField::takeForEditing() {
  const FieldEdit edit = EditableFieldText(ToUtf8(text()), cursorPosition());
  const QString editable = ToQString(edit.text);
  if (editable == text()) return;
  const QSignalBlocker quiet(this);
  setText(editable);
  setCursorPosition(edit.caret);
}

void InputField::focusOutEvent(QFocusEvent* event) {
  setBackground(kPanelGrey);
  QLineEdit::focusOutEvent(event);
}

void InputField::paintEvent(QPaintEvent* event) {
  {
    // The whole rectangle is painted here, so the page behind never has to be (see the
    // constructor); the style's panel leaves its rounded corners unpainted.
    QPainter background(this);
    background.fillRect(rect(), palette().color(QPalette::Base));
  }
  QLineEdit::paintEvent(event);
  // The border as four filled strips inside the field: a line drawn on the edge itself lies half
  // outside, and at a fractional scale factor (1.5) such a line can fall between device pixels
  // and vanish.
  QPainter painter(this);
  const int w = width(), h = height();
  painter.fillRect(QRect(0, 0, w, 1), kBorder);
  painter.fillRect(QRect(0, h - 1, w, 1), kBorder);
  painter.fillRect(QRect(0, 0, 1, h), kBorder);
  painter.fillRect(QRect(w - 1, 0, 1, h), kBorder);
}

}  // namespace varnomel::ui
