#pragma once
// The control kinds the windows are made of. Each has a constructor taking only its parent, so
// that the forms (.ui) can hold them as promoted widgets.
#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

class QPainter;

namespace varnomel::ui {

// A label without background that shows its text as plain text only (never markup).
class TransparentLabel : public QLabel {
 public:
  explicit TransparentLabel(QWidget* parent = nullptr);

  // Shows `text` on one line (line breaks as spaces); a text wider than the label ends in "…"
  // and is shown whole in the tool tip. Kept so when the label changes its size or font.
  void setElidedText(const QString& text);
  // The whole text last given to setElidedText.
  const QString& wholeText() const { return whole_; }
  // What the tool tip always ends with, under the whole text when that is elided.
  void setToolTipNote(const QString& note);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void elide();
  QString whole_;
  QString note_;
  bool elided_ = false;  // the label shows whole_ through setElidedText
};

// A transparent label that acts as a link: a hand cursor, and a left button press on it is a
// click (the press is taken, so it never starts a window drag). It can be reached with Tab, and
// Enter or Space then opens it as a click does.
class ClickableLabel : public TransparentLabel {
  Q_OBJECT

 public:
  explicit ClickableLabel(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

// A button drawn from a picture scaled to its size, with its caption on top. It takes no focus
// unless given a focus policy; with the focus, Space or Enter clicks it.
class PictureButton : public QPushButton {
  Q_OBJECT

 public:
  explicit PictureButton(QWidget* parent = nullptr);
  // Drawn as the chosen one of its group (the category shown).
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  void setPicture(const QPixmap& picture);
  void setTextColor(const QColor& color);
  // Filled behind the picture, where the picture is transparent or missing.
  void setBackgroundColor(const QColor& color);
  // A caption from outside the program: "&" is shown as itself, never as a shortcut marker.
  void setPlainCaption(const QString& caption);
  QString plainCaption() const;
  const QPixmap& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPixmap picture_;
  QColor textColor_{0, 0, 0};
  QColor background_;  // invalid: nothing behind the picture
  bool selected_ = false;
};

// The focus frame of the program's own controls: a dotted rectangle just inside `area`.
void DrawFocusFrame(QPainter& painter, const QRect& area, const QColor& colour);
// The one-pixel border of the program's edit boxes, as four strips inside `area`: a line drawn
// on the edge itself lies half outside, and at a fractional scale factor (1.5) such a line can
// fall between device pixels and vanish.
void DrawBoxBorder(QPainter& painter, const QRect& area, const QColor& colour);

// The border colour of the edit boxes.
inline const QColor kEditBorder{127, 157, 185};

// A one-line edit box with a plain one-pixel border. The border is drawn inside the box, so that
// it shows whole at any scale factor, and the box paints its whole rectangle itself.
class FlatEdit : public QLineEdit {
 public:
  explicit FlatEdit(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// An edit box of the options dialog: 16 pixels high, its text whole and vertically centred, with
// a little room on the left.
class OptionBox : public FlatEdit {
 public:
  explicit OptionBox(QWidget* parent = nullptr);
};

// A number box of the options dialog. Its range is what it can take; a number typed outside it
// stays as typed while the box has the focus, so that the dialog can say why it cannot be used,
// and becomes the nearest value in the range when the box loses it.
class OptionSpinBox : public QSpinBox {
 public:
  explicit OptionSpinBox(QWidget* parent = nullptr);
  // The typed number, in range or not; false while the text is no number.
  bool typedValue(int* value) const;
  // Its edit line, whose textChanged follows every keystroke (the box's own only follows the
  // numbers in its range).
  QLineEdit* editor() const { return lineEdit(); }

 protected:
  QValidator::State validate(QString& text, int& position) const override;
  void keyPressEvent(QKeyEvent* event) override;
};

// A button of three pictures: normal, mouse over, pressed. `base` is a resource path prefix such
// as ":/buttons/close"; the pictures are base + "_normal.png", "_hover.png", "_pressed.png".
// A missing picture draws nothing.
class ImageButton : public QAbstractButton {
 public:
  explicit ImageButton(const QString& base, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap normal_, hover_, pressed_;
};

}  // namespace varnomel::ui
