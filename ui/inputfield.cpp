#include "ui/inputfield.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "core/catalogue/unittexts.h"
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
  // What the user types is no result any more.
  connect(this, &QLineEdit::textEdited, this, [this] { whole_.clear(); });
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

void InputField::showResult(const QString& text, double value, NumberFormat format) {
  whole_ = text;
  value_ = value;
  format_ = format;
  const QMargins margins = textMargins();
  // A line edit keeps two pixels clear on either side of its text.
  const int room = contentsRect().width() - margins.left() - margins.right() - 4;
  const QFontMetrics metrics = fontMetrics();
  QString shown = text;
  if (metrics.horizontalAdvance(text) > room) {
    shown = ToQString(FormatToFit(value, format, [&](std::string_view form) {
      return metrics.horizontalAdvance(ToQString(form)) <= room;
    }));
    resultTip_ = text;
  } else {
    resultTip_ = ToQString(HiddenValueText(value, format));
  }
  setText(shown);
  setCursorPosition(0);
  updateToolTip();
}

QString InputField::plainText() const {
  if (whole_.isEmpty()) return ToQString(WithoutThousandsSeparators(ToUtf8(text())));
  return ToQString(Format(value_, {format_.decimals, false, format_.mode, false}));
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
  // A shorter form shown for want of room is edited as the whole result; the caret then stands
  // at the end.
  const bool shortened = !whole_.isEmpty() && whole_ != text();
  const QString shown = shortened ? whole_ : text();
  const int caret = shortened ? static_cast<int>(whole_.size()) : cursorPosition();
  const FieldEdit edit = EditableFieldText(ToUtf8(shown), caret);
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
