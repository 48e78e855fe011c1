#pragma once
// 选择夹1: one page per unit category. A page is built when it is first shown: it gets its hidden
// template field and caption, and the fields and captions copied from them.
#include <QHash>
#include <QTabWidget>
#include <array>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/config/settings.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace varnomel {
struct RatesStatus;
struct Trend;
}

namespace varnomel::ui {

class InputField;
class TransparentLabel;
class TrendChart;

// Where the field and caption of the n-th unit (0-based) of a page stand.
struct UnitLayout {
  int perColumn = 1;  // fields in a column
  int span = 0;       // distance between columns
  int gap = 0;        // distance between rows
  QPoint fieldPosition(int n) const;
  QPoint captionPosition(int n) const;
  // From the settings' values: a count below 1 acts as 1 (there is no column of no units), and a
  // negative distance counts by its size, so that no unit lands left of or above the page where
  // no one could reach it; distances beyond 10000 pixels act as 10000.
  static UnitLayout FromSettings(int perColumn, int span, int gap);
};

class CategoryPages : public QTabWidget {
  Q_OBJECT

 public:
  explicit CategoryPages(QWidget* parent = nullptr);

  // Where the fields of a page stand: the page's size at the control's present size and the
  // places UnitLayout gives the fields and captions.
  PageRoom room() const;

  bool isBuilt(int category) const;
  // Gives the category's page a field and a caption for each of its units, placed by `layout`,
  // and keeps the category for converting. Each caption and field has the unit's definition
  // (and a currency's code) as its tool tip; a category without units shows a hint that says how
  // to add some instead. The `favourites` (常用, by unit index) stand first in their order, each
  // with a small mark, the rest in key order. A page is built once.
  void build(Category category, const UnitLayout& layout, std::vector<int> favourites = {});
  // Builds a built page anew from `category` (its units were saved, or marked): the old fields
  // and captions go, and so do their texts.
  void rebuild(Category category, const UnitLayout& layout, std::vector<int> favourites = {});
  // Moves the fields and captions of every built page to where `layout` places them; their texts
  // stay.
  void relayout(const UnitLayout& layout);
  // The category's caption, which names its fields for screen readers; empty: "类别 N".
  void setCategoryCaption(int category, const QString& caption);
  // The first field of a built page in the order it shows them; nullptr for a page without
  // fields.
  InputField* firstField(int category) const;
  // The category a built page shows; an empty one for a page not built.
  const Category& category(int number) const;

  // By the unit's global index (the tag); nullptr when the unit has no field.
  InputField* field(int unitIndex) const;
  TransparentLabel* caption(int unitIndex) const;

  // A field's context menu: the edit box's own items, then 复制数值 (the text shown),
  // 复制数值（无分隔符）, for the yuan's field 复制大写金额 while it has an amount, 复制本页, and
  // 设为常用 or 取消常用. The caller owns it.
  QMenu* fieldMenu(InputField* field);
  bool isFavourite(int unitIndex) const;
  // The 常用 mark beside a unit's field; nullptr for a unit not marked.
  QLabel* favouriteMark(int unitIndex) const { return marks_.value(unitIndex, nullptr); }
  // The built page as tab-separated lines, each unit's name and the text its field shows, in key
  // order; empty for a page not built.
  QString pageText(int category) const;
  // 复制本页: pageText on the clipboard. Nothing for a page not built.
  void copyPage(int category);

  // The line above the page of the currencies' fields: `line` (where the rates come from, their
  // date, what the fetch is doing or why it failed), a warning in its own colour when the rates
  // are old, and as its tool tip why the last answer was refused; at the row's right end a button
  // for `refresh` (刷新汇率), enabled as the action is. Without rates the page's fields are
  // disabled, so that none can pass for a rate.
  void showRatesStatus(int category, const RatesStatus& status, const QString& line,
                       QAction* refresh);
  // The category shows no currencies (any more): no rates line, button or chart on its page.
  void hideRatesStatus(int category);
  // The hint of an empty page, the rates line, its warning and the refresh button; nullptr
  // while not made.
  QLabel* emptyHint(int category) const;
  QLabel* ratesLine() const { return ratesLine_; }
  QLabel* ratesWarning() const { return ratesWarning_; }
  QPushButton* refreshButton() const { return refreshButton_; }
  // The category whose page shows the rates line; 0 for none.
  int ratesPage() const { return ratesPage_; }

  // The yuan field's amount (on the page of the rates line) in financial uppercase, first in its
  // tool tip and for 复制大写金额; empty for none.
  void setYuanInWords(const QString& upper);
  const QString& yuanInWords() const { return yuanInWords_; }
  // The chart of a currency's trend, right of the fields of the page of the rates line where they
  // leave room for it; an empty trend hides it. Made by its first showing.
  void showTrend(const Trend& trend, const QString& name);
  TrendChart* trendChart() const { return trendChart_; }

 private:
  std::array<InputField*, kCategoryCount> templateFields_{};
  std::array<TransparentLabel*, kCategoryCount> templateCaptions_{};
  std::array<Category, kCategoryCount> categories_{};
  std::array<QString, kCategoryCount> captionTexts_{};
  QHash<int, InputField*> fields_;
  QHash<int, TransparentLabel*> captions_;
  QHash<int, QLabel*> marks_;
  std::array<std::vector<int>, kCategoryCount> order_{};  // unit indices as the page shows them
  std::array<std::vector<int>, kCategoryCount> favourites_{};
  std::array<QLabel*, kCategoryCount> hints_{};
  QLabel* ratesLine_ = nullptr;
  QLabel* ratesWarning_ = nullptr;
  QPushButton* refreshButton_ = nullptr;
  TrendChart* trendChart_ = nullptr;
  QString yuanInWords_;
  int ratesPage_ = 0;  // the category whose page shows the rates line; 0 for none

 signals:
  // The text of a field changed, by typing or by a result written into it.
  void fieldTextChanged(InputField* field);
  // The user changed a field's text (typing, pasting, deleting).
  void fieldEdited(InputField* field);
  // Enter in a field, or the focus left it.
  void fieldEditingFinished(InputField* field);
  // 设为常用 or 取消常用 was chosen in the unit's field menu.
  void favouriteToggled(int unitIndex);

 private:
  // The page's template field 编辑框N and caption 透明标签N, hidden; made once.
  void makeTemplates(int category);
  void buildUnit(const Category& category, const Unit& unit, int n, const UnitLayout& layout);
  void showEmptyHint(int category, bool shown);
  void nameField(InputField* field, const Unit& unit, int category);
  // The yuan's field on the currency page; nullptr while none is shown.
  InputField* yuanField() const;
  // Ctrl+Tab and Ctrl+PgDn would switch pages behind the category buttons' back.
  void keyPressEvent(QKeyEvent* event) override;
  // The tab control's frame, as the style draws it, one rectangle of the region at a time: through
  // a clip of any other shape Qt draws its long lines in bands spread over a pool of threads that
  // it starts for them.
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace varnomel::ui
