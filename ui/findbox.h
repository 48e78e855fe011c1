#pragma once
// The find box of the main window's top strip and the list of matches below it: a query finds
// units of every category by name, pinyin or symbol (core/find/find.h), listed "英尺 — 长度" best
// first; choosing one hands its unit index to the window.
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "core/find/find.h"

class QListWidget;
class QListWidgetItem;

namespace varnomel::ui {

class FindBox : public QLineEdit {
  Q_OBJECT

 public:
  // At most this many matches are listed; a query that finds more is to be made longer.
  static constexpr int kListedMatches = 50;
  // Rows the list shows before it scrolls.
  static constexpr int kVisibleRows = 12;

  // The box and its list are children of `window`, so that the list can stand over the pages.
  explicit FindBox(QWidget* window);

  // Where the index comes from when it is first needed (the box's first focus): building it
  // reads config.dat and takes a millisecond or two that the start need not spend.
  void setIndexSource(std::function<FindIndex()> source);
  // Keep a built index up to date at once: a category's units saved, rates arrived, captions
  // changed. Before the index is built they do nothing, since it will be built as things are then.
  void setUnits(const Category& category);
  void setCaption(int category, const QString& caption);

  // On a skin the box is drawn light on the skin's picture; without one as a plain edit box.
  void setSkinned(bool skinned);

  // Ctrl+F: the focus into the box with its query selected, the matches listed again.
  void activate();

  // Made by the first query (it costs the start nothing); nullptr until then.
  QListWidget* matchList() const { return list_; }
  bool isListOpen() const;

 signals:
  // A match was chosen (Enter or a click) with the unit's global index.
  void unitChosen(int unitIndex);
  // Esc: the list is closed and the focus went back where it was before the box took it, or
  // nowhere when that control is gone (the window then places it).
  void dismissed();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // While the list is open, a press anywhere but on the box or the list closes it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ensureIndex();
  void makeList();
  void search();
  void openList();
  void closeList();
  void choose(const QListWidgetItem* item);
  void moveCurrent(int step);

  std::function<FindIndex()> source_;
  std::optional<FindIndex> index_;
  QListWidget* list_ = nullptr;
  QPointer<QWidget> returnTo_;  // the control that had the focus before the box
  bool skinned_ = false;
};

}  // namespace varnomel::ui
