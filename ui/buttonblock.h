#pragma once
// A block of buttons laid out in rows and columns (the category buttons): Tab stops at one of
// them, the arrow keys move the focus to the neighbouring button of the block, Space and Enter
// click the button that has the focus.
#include <QList>
#include <QObject>

class QWidget;

namespace varnomel::ui {

class PictureButton;

class ButtonBlock : public QObject {
 public:
  // The buttons in any order; where each stands is read from its place in its window.
  ButtonBlock(QList<PictureButton*> buttons, QObject* parent);

  // Draws `button` as selected and the others not, and makes it the block's Tab stop.
  void select(PictureButton* button);
  // The one button of the block that Tab reaches.
  PictureButton* tabStop() const { return tabStop_; }
  const QList<PictureButton*>& buttons() const { return buttons_; }

  // The button next to `from` in the direction of the arrow `key`; nullptr at the block's edge.
  PictureButton* neighbour(const PictureButton* from, int key) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setTabStop(PictureButton* button);

  QList<PictureButton*> buttons_;
  PictureButton* tabStop_ = nullptr;
};

}  // namespace varnomel::ui
