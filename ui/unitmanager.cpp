#include "ui/unitmanager.h"

#include <QCloseEvent>
#include <QLabel>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/categorysource.h"
#include "core/catalogue/shippedcatalogue.h"
#include "core/catalogue/unittexts.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "messages/savetext.h"
#include "runtime/messagebox.h"
#include "runtime/qtext.h"
#include "runtime/translation.h"
#include "ui/buttonblock.h"
#include "ui/chrome.h"
#include "ui/savemessages.h"
#include "ui/unitgrid.h"
#include "ui/widgets.h"
#include "ui/windowparts.h"
#include "ui_unitmanager.h"

namespace varnomel::ui {

UnitManager::UnitManager(ConfigFile& config, QWidget* parent) : QDialog(parent), config_(config) {
  Ui::UnitManager().setupUi(this);
  SetUpSecondaryWindow(this, config_, 592, "透明标签4");
  FitLines(FindControl<QLabel>(this, "透明标签3"), 2);
  grid_ = FindControl<UnitGrid>(this, "高级表格1");
  factorLine_ = FindControl<TransparentLabel>(this, "倍率含义");
  connectButtons();
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { showFactorMeaning(); });
  connect(grid_, &QTableWidget::itemChanged, this, [this] { showFactorMeaning(); });
  connect(grid_, &UnitGrid::cellTyped, this,
          [this](int row, int column, const QString& text) { showFactorMeaning(row, column, text); });
  // An edit given up with Esc leaves the cell as it was, which no change of the cell says.
  connect(grid_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this] { showFactorMeaning(); });
  FocusOnOpen(this, grid_);
}

void UnitManager::connectButtons() {
  const struct {
    const char* name;
    void (UnitManager::*operation)();
  } editButtons[] = {
      {"应用", nullptr},
      {"加入新单位", &UnitManager::addUnit},
      {"删除单位", &UnitManager::deleteUnit},
      {"上移", &UnitManager::moveUp},
      {"下移", &UnitManager::moveDown},
      {"恢复默认", &UnitManager::restoreDefaults},
  };
  const QPixmap picture = Picture(QStringLiteral(":/buttons/category.png"), this);
  for (std::size_t i = 0; i < editButtons_.size(); ++i) {
    editButtons_[i] = FindControl<PictureButton>(this, editButtons[i].name);
    editButtons_[i]->setFocusPolicy(Qt::TabFocus);
    if (editButtons[i].operation)
      connect(editButtons_[i], &QAbstractButton::clicked, this, editButtons[i].operation);
  }
  connect(editButtons_[0], &QAbstractButton::clicked, this, [this] { applyChanges(); });
  auto* ok = FindControl<PictureButton>(this, "确定");
  auto* cancel = FindControl<PictureButton>(this, "取消");
  for (PictureButton* button : {ok, cancel}) button->setFocusPolicy(Qt::TabFocus);
  connect(ok, &QAbstractButton::clicked, this, &UnitManager::accept);
  connect(cancel, &QAbstractButton::clicked, this, &UnitManager::reject);

  const ConfigSnapshot file = config_.Load();
  QList<PictureButton*> categories;
  for (int n = 1; n <= kCategoryCount; ++n) {
    auto* button = FindControl<PictureButton>(this, UnitSectionName(n).c_str());
    // A caption is the user's text: an "&" in it is shown, never taken as a shortcut.
    const std::string stored = ReadCategoryCaption(file, n);
    button->setPlainCaption(ShownCaptionText(stored));
    button->setAccessibleName(ShownCaption(n, stored));
    // The category buttons share one handler, which tells them apart by their tag (the section).
    connect(button, &QAbstractButton::clicked, this,
            [this, button] { chooseCategory(button->property("tag").toString().mid(4).toInt()); });
    categories << button;
  }
  categoryButtons_ = new ButtonBlock(categories, this);
  for (PictureButton* button : findChildren<PictureButton*>()) button->setPicture(picture);

  // Tab goes from the grid through the editing buttons to the category block.
  QWidget* previous = grid_;
  for (const int i : {1, 2, 3, 4, 5, 0}) {
    QWidget* next = editButtons_[i];
    setTabOrder(previous, next);
    previous = next;
  }
  setTabOrder(previous, categoryButtons_->tabStop());
  setTabOrder(categoryButtons_->tabStop(), ok);
  setTabOrder(ok, cancel);
}

void UnitManager::chooseCategory(int category) {
  switch (CategorySource(config_.Load()).origin(category)) {
    case UnitOrigin::kScales:
      ShowInformation(this, tr("由于换算不规则，温度单位不能被修改！"),
                      tr("很遗憾！"));
      return;
    case UnitOrigin::kRates:
      ShowInformation(this, tr("货币的单位来自每日汇率，不能在这里修改！"),
                      tr("很遗憾！"));
      return;
    case UnitOrigin::kFile:
      break;
  }
  if (category < 1 || category > kCategoryCount) return;
  // Another category (or this one again, from the file) would drop what was not yet applied.
  if (!mayLeaveEdits()) return;
  category_ = category;
  loadCategory();
  categoryButtons_->select(FindControl<PictureButton>(this, UnitSectionName(category).c_str()));
  for (PictureButton* button : editButtons_) button->setEnabled(true);
}

void UnitManager::loadCategory() {
  if (category_ == 0) return;
  grid_->commitEdit();
  loaded_ = UnitRows(LoadCategory(config_.Load(), category_));
  grid_->load(loaded_, CategoryStart(category_));
  showFactorMeaning();
}

bool UnitManager::hasEdits() const { return category_ != 0 && grid_->units() != loaded_; }

void UnitManager::addUnit() {
  if (category_ == 0) return;  // the editing buttons are disabled until a category is loaded
  grid_->commitEdit();
  if (grid_->add(CategoryStart(category_)) == UnitGrid::Outcome::Full) {
    ShowInformation(this, tr("每个类别最多只能有 49 个单位，不能再加入新单位！"),
                    tr("注意"));
  }
}

void UnitManager::deleteUnit() {
  if (category_ == 0) return;  // the editing buttons are disabled until a category is loaded
  grid_->commitEdit();
  grid_->removeCurrent(CategoryStart(category_));
}

// Moves the current unit one row by `step` and says why nothing moved: no row chosen (under
// `noSelectionTitle`), or the row already at the end the move goes to.
void UnitManager::moveUnit(UnitGrid::Outcome (UnitGrid::*step)(int),
                           const QString& noSelectionTitle, UnitGrid::Outcome atEnd,
                           const QString& endText) {
  if (category_ == 0) return;  // the editing buttons are disabled until a category is loaded
  grid_->commitEdit();
  const UnitGrid::Outcome outcome = (grid_->*step)(CategoryStart(category_));
  if (outcome == UnitGrid::Outcome::NoSelection)
    ShowInformation(this, tr("请选择要移动的单位！"), noSelectionTitle);
  else if (outcome == atEnd)
    ShowInformation(this, endText);
}

void UnitManager::moveUp() {
  moveUnit(&UnitGrid::moveUp, tr("注意"), UnitGrid::Outcome::AtTop,
           tr("已经是最顶端！"));
}

void UnitManager::moveDown() {
  moveUnit(&UnitGrid::moveDown, tr("注意！"), UnitGrid::Outcome::AtBottom,
           tr("已经是最底端!"));
}

void UnitManager::restoreDefaults() {
  if (category_ == 0) return;  // the editing buttons are disabled until a category is loaded
  grid_->commitEdit();
  grid_->load(ShippedUnitRows(category_), CategoryStart(category_));
  showFactorMeaning();
}

bool UnitManager::applyChanges() {
  if (category_ == 0) return false;  // the editing buttons are disabled until a category is loaded
  grid_->commitEdit();
  const std::vector<UnitRow> rows = grid_->units();
  // A row that would not read back as it stands, or that the main window could not convert with,
  // is refused before anything is written; the grid keeps every edit.
  if (const UnitRowCheck check = CheckUnitRows(rows); check.fault != UnitRowFault::kNone) {
    ShowInformation(this, RowRefusalText(check, CategoryStart(category_)), tr("注意"));
    return false;
  }
  // One replace of the file: a failure leaves the old section whole.
  const SaveResult saved = SaveUnits(config_, category_, rows);
  if (!saved) {
    // The grid keeps the user's edits so that nothing typed is lost; they can retry.
    ShowInformation(this, SaveFailureMessage(tr("数据"), saved),
                    tr("保存失败"));
    return false;
  }
  if (const std::string notice = messages::SaveNoticeText(saved); !notice.empty())
    ShowInformation(this, ToQString(notice), tr("注意"));
  ShowInformation(this, tr("数据保存成功！"), tr("成功!"));
  loadCategory();
  emit unitsSaved(category_);
  return true;
}

bool UnitManager::mayLeaveEdits() {
  grid_->commitEdit();
  if (!hasEdits()) return true;
  QString caption =
      FindControl<PictureButton>(this, UnitSectionName(category_).c_str())->plainCaption();
  if (caption.isEmpty()) caption = ShownCaption(category_, {});
  const int answer =
      AskChoice(this, tr("“%1”的单位已修改，尚未保存。是否保存这些修改？").arg(caption),
                tr("单位管理器"), {tr("保存"), tr("放弃"), tr("取消")});
  if (answer == 0) return applyChanges();
  return answer == 1;
}

bool UnitManager::mayClose() {
  if (!closeAgreed_) closeAgreed_ = mayLeaveEdits();
  return closeAgreed_;
}

void UnitManager::accept() {
  grid_->commitEdit();
  if (hasEdits() && !applyChanges()) return;
  closeAgreed_ = true;
  QDialog::accept();
}

QString UnitManager::factorMeaning() const { return factorLine_->wholeText(); }

void UnitManager::showFactorMeaning(int typedRow, int typedColumn, const QString& typed) {
  const int row = grid_->currentGridRow();
  const auto text = [&](int r, int column) {
    return r == typedRow && column == typedColumn ? typed : grid_->cellText(r, column);
  };
  QString line;
  if (category_ != 0 && row >= 1) {
    const std::string first = ToUtf8(text(1, UnitGrid::kFactorColumn));
    const std::string own = ToUtf8(text(row, UnitGrid::kFactorColumn));
    const QString firstName = text(1, UnitGrid::kNameColumn);
    if (!IsUsableFactor(own)) {
      line = tr("转换倍率须是大于 0 的数");
    } else if (row == 1) {
      line = tr("其他单位都按“%1”换算").arg(firstName);
    } else if (!IsUsableFactor(first)) {
      line = tr("第一个单位“%1”的转换倍率须是大于 0 的数").arg(firstName);
    } else {
      // The definition the main window's tool tips give, from the two rows as they now read.
      // A factor or a rule ("=235.214583/x"), each read as the main window reads it.
      Category rows;
      const std::pair<std::string, std::string> texts[] = {
          {ToUtf8(firstName), first}, {ToUtf8(text(row, UnitGrid::kNameColumn)), own}};
      for (const auto& [name, factor] : texts) {
        Unit& unit = rows.units.emplace_back();
        unit.index = static_cast<int>(rows.units.size());
        unit.name = name;
        unit.factor = FactorValue(factor);
        unit.factorText = factor;
        unit.rule = UnitRule(name, factor, false);
      }
      line = ToQString(UnitDefinition(rows, 2));
    }
  }
  factorLine_->setElidedText(line);
}

void UnitManager::reject() {
  if (mayClose()) QDialog::reject();
}

void UnitManager::closeEvent(QCloseEvent* event) {
  if (!mayClose()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace varnomel::ui
