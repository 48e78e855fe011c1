#pragma once
// The control kinds the windows are made of.
#include <QAbstractButton>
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

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
};

// A button of three pictures: normal, mouse over, pressed. `base` is a resource path prefix such
// as ":/buttons/close"; the pictures are base + "_normal.png", "_hover.png", "_pressed.png".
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
