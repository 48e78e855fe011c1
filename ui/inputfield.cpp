#include "ui/inputfield.h"

#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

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

void ShowLeadingDigits(QLineEdit* field, const QString& text, int room) {
  field->setText(text);
  field->setCursorPosition(0);
  field->setToolTip(field->fontMetrics().horizontalAdvance(text) > room ? text : QString());
}

void InputField::showResult(const QString& text) { ShowLeadingDigits(this, text, width() - 4); }

void InputField::setBackground(const QColor& color) {
  QPalette colours = palette();
  colours.setColor(QPalette::Base, color);
  setPalette(colours);
}

void InputField::focusInEvent(QFocusEvent* event) {
  setBackground(kFieldFocused);
  QLineEdit::focusInEvent(event);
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
  QPainter painter(this);
  painter.setPen(kBorder);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace varnomel::ui
