#pragma once
// The input field of one unit on a category page.
#include <QColor>
#include <QLineEdit>

#include "ui/widgets.h"

namespace varnomel::ui {

inline const QColor kFieldFocused{255, 255, 255};
inline const QColor kFieldText{0, 0, 255};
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

 protected:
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
  QString resultTip_;  // the whole result, or the value of a result shown as 0
  QString definition_;
  bool editOnPress_ = false;  // focus came by a click: the press places the caret first
};

}  // namespace varnomel::ui
