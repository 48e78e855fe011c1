#pragma once
// The input field of one unit on a category page.
#include <QColor>
#include <QLineEdit>

#include "ui/widgets.h"

namespace varnomel::ui {

inline const QColor kFieldFocused{255, 255, 255};
inline const QColor kFieldText{0, 0, 255};
// The mark of a text that does not read: at least 5:1 against the white and the grey of a field,
// whatever the skin or the desktop's theme.
inline const QColor kFieldRefused{200, 16, 46};
inline constexpr int kFieldWidth = 120, kFieldHeight = 16;

// Shows a result in a line edit: a text wider than `room` pixels shows its leading digits (its
// magnitude) rather than its last ones, and the whole text as a tool tip; a text that fits has
// `otherTip` as its tool tip.
void ShowLeadingDigits(QLineEdit* field, const QString& text, int room,
                       const QString& otherTip = {});

// Light grey (the panel grey) while idle, white while focused.
class InputField : public FlatEdit {
 public:
  explicit InputField(QWidget* parent = nullptr);

  // A copy with the same look, size, parent, input rule and hidden state; the tag is its own.
  InputField* clone() const;

  // The global unit index this field converts; 0 for a template.
  int tag() const { return tag_; }
  void setTag(int tag);

  // Shows a result. A number wider than the field shows its leading digits (its magnitude) rather
  // than its last ones, and the whole number as a tool tip; otherwise `hiddenValue`, when not
  // empty, is the tool tip (the value of a result that shows as 0).
  void showResult(const QString& text, const QString& hiddenValue = {});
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
  QString definition_;
  bool refused_ = false;
  bool showsResult_ = false;  // the text is a result, not what the user typed
  bool editOnPress_ = false;  // focus came by a click: the press places the caret first
};

}  // namespace varnomel::ui
