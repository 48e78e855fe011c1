#pragma once
// The find box of the main window's top strip and the list below it: a question's answers first
// (5尺3寸 厘米 → "5尺3寸 = 176.667 厘米", core/find/question.h), or why it cannot be read, then
// the units of every category that the query finds by name, pinyin, symbol or alias
// (core/find/find.h), listed "英尺 — 长度" best first. Choosing a unit hands its index to the
// window; choosing an answer hands it the quantity to type into its unit's field.
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>
#include <optional>
#include <string>

#include "core/find/find.h"
#include "core/find/question.h"
#include "core/text/numbertext.h"

class QListWidget;
class QListWidgetItem;

namespace varnomel::ui {

// What the box finds in: the units by their names, and the questions read with the units' words.
struct FindSources {
  FindIndex index;
  QuestionReader questions;
};

class FindBox : public QLineEdit {
  Q_OBJECT

 public:
  // At most this many matches are listed; a query that finds more is to be made longer.
  static constexpr int kListedMatches = 50;
  // Rows the list shows before it scrolls.
  static constexpr int kVisibleRows = 12;

  // The box and its list are children of `window`, so that the list can stand over the pages.
  explicit FindBox(QWidget* window);

  // What a row of the list is.
  enum class RowKind { kMatch, kAnswer, kRefusal, kNothing };
  static constexpr int kRowKindRole = Qt::UserRole + 1;

  // Where the index comes from when it is first needed (the box's first focus): building it
  // reads config.dat and takes a millisecond or two that the start need not spend.
  void setIndexSource(std::function<FindSources()> source);
  // How answers are written: the window's number format, and the date of the rates in force
  // (shown with an answer in currencies). Asked at each query, so always the current ones.
  void setAnswerFormat(std::function<NumberFormat()> format,
                       std::function<std::string()> ratesDate);
  // The units the user works with (FindIndex::setPreferred), asked each time the box takes the
  // focus: the 常用 units and the history may have changed since.
  void setPreferredSource(std::function<std::vector<int>()> preferred);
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
  // An answer was chosen: `quantity` is to be typed into the field of `unitIndex`, the first unit
  // it names, so that every field of the page shows its value.
  void answerChosen(int unitIndex, const QString& quantity);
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
  // The rows of the query's question: its answers, or why it cannot be read.
  void addQuestionRows(const std::string& query);
  void addMatchRows(const std::string& query);
  void openList();
  void closeList();
  void choose(const QListWidgetItem* item);
  void moveCurrent(int step);

  std::function<FindSources()> source_;
  std::function<std::vector<int>()> preferred_;
  std::optional<FindSources> sources_;
  std::function<NumberFormat()> format_;
  std::function<std::string()> ratesDate_;
  QListWidget* list_ = nullptr;
  int widestQuestionRow_ = 0;   // in pixels: the list is made wide enough for it
  QPointer<QWidget> returnTo_;  // the control that had the focus before the box
  bool skinned_ = false;
};

}  // namespace varnomel::ui
