#pragma once
// The input field of one unit on a category page.
#include <QColor>
#include <QLineEdit>

#include "core/text/numbertext.h"
#include "ui/widgets.h"

namespace varnomel::ui {

inline const QColor kFieldFocused{255, 255, 255};
inline const QColor kFieldText{0, 0, 255};
// The mark of a text that does not read: at least 5:1 against the white and the grey of a field,
// whatever the skin or the desktop's theme.
inline const QColor kFieldRefused{200, 16, 46};
inline constexpr int kFieldWidth = 120, kFieldHeight = 16;

// Light grey (the panel grey) while idle, white while focused.
class InputField : public FlatEdit {
 public:
  explicit InputField(QWidget* parent = nullptr);

  // A copy with the same look, size, parent, input rule and hidden state; the tag is its own.
  InputField* clone() const;

  // The global unit index this field converts; 0 for a template.
  int tag() const { return tag_; }
  void setTag(int tag);

  // Shows a result: `text`, which is Format of `value` in `format`. A text wider than the field
  // shows the value in a shorter form that keeps its magnitude (FormatToFit: fewer decimals or E
  // notation), with the whole text as the tool tip; a value that shows as 0 without being 0 has
  // its value as the tool tip.
  void showResult(const QString& text, double value, NumberFormat format);
  // The whole text of the result shown, even when the field shows a shorter form; empty once the
  // user has typed into the field.
  const QString& wholeResult() const { return whole_; }
  // 复制数值（无分隔符）: the value shown as a plain number (no grouping separators, no count of
  // 万 or 亿); for a text the user typed, that text without its separators.
  QString plainText() const;
  // What the tool tip always ends with, under what showResult puts there: the unit's definition.
  void setDefinition(const QString& definition);

  // How the text typed into the field read, for its tool tip and screen readers: how it was read
  // ("5尺3寸 = 5.3 市尺"; empty for a plain number), or, refused, where and why, with the field
  // marked. A result shown in the field clears both.
  void showReading(const QString& howRead);
  void showRefusal(const QString& why);
  bool isRefused() const { return refused_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void setBackground(const QColor& color);
  // A result taken into editing reads as what it showed: its grouping separators go and an E
  // notation is written out, the caret staying at the same digit. The value is unchanged, so
  // nothing converts again.
  void takeForEditing();
  void updateToolTip();
  int tag_ = 0;
  void setState(const QString& readingTip, bool refused);
  QString resultTip_;   // the whole result, or the value of a result shown as 0
  QString readingTip_;  // how the typed text read, or why it did not
  QString whole_;       // the whole result while the field shows one
  double value_ = 0;
  NumberFormat format_;
  QString definition_;
  bool refused_ = false;
  bool showsResult_ = false;  // the text is a result, not what the user typed
  bool editOnPress_ = false;  // focus came by a click: the press places the caret first
};

}  // namespace varnomel::ui
