#pragma once
// The control kinds the windows are made of.
#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace varnomel::ui {

// A label without background that shows its text as plain text only (never markup).
class TransparentLabel : public QLabel {
 public:
  explicit TransparentLabel(const QString& text = {}, QWidget* parent = nullptr);
};

// A button drawn from a picture scaled to its size, with its caption on top.
class PictureButton : public QPushButton {
 public:
  explicit PictureButton(const QString& caption = {}, QWidget* parent = nullptr);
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
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QPixmap picture_;
  QColor textColor_{0, 0, 0};
  QColor background_;  // invalid: nothing behind the picture
  bool hovered_ = false;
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
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QPixmap normal_, hover_, pressed_;
  bool hovered_ = false;
};

}  // namespace varnomel::ui
