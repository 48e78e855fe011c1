#include "ui/inputfield.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "core/text/numbertext.h"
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
}  // namespace

InputField::InputField(QWidget* parent) : FlatEdit(parent) {
  setAlignment(Qt::AlignCenter);
  setValidator(new QRegularExpressionValidator(DecimalPattern(), this));
  setFixedSize(kFieldWidth, kFieldHeight);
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

void ShowLeadingDigits(QLineEdit* field, const QString& text, int room, const QString& otherTip) {
  field->setText(text);
  field->setCursorPosition(0);
  field->setToolTip(field->fontMetrics().horizontalAdvance(text) > room ? text : otherTip);
}

void InputField::showResult(const QString& text, const QString& hiddenValue) {
  ShowLeadingDigits(this, text, width() - 4, hiddenValue);
  resultTip_ = toolTip();
  updateToolTip();
}

void InputField::setDefinition(const QString& definition) {
  definition_ = definition;
  updateToolTip();
}

void InputField::updateToolTip() {
  if (resultTip_.isEmpty() || definition_.isEmpty())
    setToolTip(resultTip_ + definition_);
  else
    setToolTip(resultTip_ + QLatin1Char('\n') + definition_);
}

void InputField::setBackground(const QColor& color) {
  QPalette colours = palette();
  colours.setColor(QPalette::Base, color);
  setPalette(colours);
}

void InputField::focusInEvent(QFocusEvent* event) {
  setBackground(kFieldFocused);
  FlatEdit::focusInEvent(event);
  if (event->reason() == Qt::MouseFocusReason) {
    editOnPress_ = true;
    return;
  }
  const bool wholeSelected = hasSelectedText() && selectedText() == text();
  takeForEditing();
  if (wholeSelected) selectAll();
}

void InputField::mousePressEvent(QMouseEvent* event) {
  FlatEdit::mousePressEvent(event);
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
  FlatEdit::focusOutEvent(event);
}

}  // namespace varnomel::ui
