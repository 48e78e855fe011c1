#include "ui/inputfield.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include "core/text/numbertext.h"
#include "runtime/qtext.h"
#include "ui/chrome.h"

namespace varnomel::ui {

// A field takes any text: what it cannot read is marked and said, never dropped or rewritten.
InputField::InputField(QWidget* parent) : FlatEdit(parent) {
  setAlignment(Qt::AlignCenter);
  setFixedSize(kFieldWidth, kFieldHeight);
  setFont(UiFont(12));
  QPalette colours = palette();
  colours.setColor(QPalette::Text, kFieldText);
  colours.setColor(QPalette::Base, kPanelGrey);
  setPalette(colours);
  connect(this, &QLineEdit::textEdited, this, [this] { showsResult_ = false; });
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
  showsResult_ = true;
  setState({}, false);
}

void InputField::showReading(const QString& howRead) {
  resultTip_.clear();
  setState(howRead, false);
}

void InputField::showRefusal(const QString& why) {
  resultTip_.clear();
  setState(why, true);
}

void InputField::setState(const QString& readingTip, bool refused) {
  readingTip_ = readingTip;
  setAccessibleDescription(readingTip);
  if (refused != refused_) {
    refused_ = refused;
    update();
  }
  updateToolTip();
}

void InputField::paintEvent(QPaintEvent* event) {
  FlatEdit::paintEvent(event);
  if (!refused_) return;
  // Two pixels of the warning colour round the field, and a mark at its left end, so that the
  // refusal shows without colour too.
  QPainter painter(this);
  DrawBoxBorder(painter, rect(), kFieldRefused);
  DrawBoxBorder(painter, rect().adjusted(1, 1, -1, -1), kFieldRefused);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kFieldRefused);
  const qreal h = height();
  const QPointF triangle[] = {{3, h - 3}, {3 + (h - 6) * 0.6, 3}, {3 + (h - 6) * 1.2, h - 3}};
  painter.drawPolygon(triangle, 3);
}

void InputField::setDefinition(const QString& definition) {
  definition_ = definition;
  updateToolTip();
}

void InputField::updateToolTip() {
  QStringList lines;
  for (const QString* line : {&readingTip_, &resultTip_, &definition_})
    if (!line->isEmpty()) lines << *line;
  setToolTip(lines.join(QLatin1Char('\n')));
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
  // What the user typed stays as typed; only a result is given the form that reads as it showed.
  if (!showsResult_) return;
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
