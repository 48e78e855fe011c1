#include "ui/unitmanager.h"

#include <QLabel>

#include "core/catalogue.h"
#include "core/configfile.h"
#include "core/settings.h"
#include "runtime/messagebox.h"
#include "runtime/qtext.h"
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
  connectButtons();
}

void UnitManager::connectButtons() {
  const struct {
    const char* name;
    void (UnitManager::*operation)();
  } editButtons[] = {
      {"应用", &UnitManager::applyChanges},   {"加入新单位", &UnitManager::addUnit},
      {"删除单位", &UnitManager::deleteUnit}, {"上移", &UnitManager::moveUp},
      {"下移", &UnitManager::moveDown},
  };
  const QPixmap picture(QStringLiteral(":/buttons/category.png"));
  for (std::size_t i = 0; i < editButtons_.size(); ++i) {
    editButtons_[i] = FindControl<PictureButton>(this, editButtons[i].name);
    connect(editButtons_[i], &QAbstractButton::clicked, this, editButtons[i].operation);
  }

  const ConfigSnapshot file = config_.Load();
  for (int n = 1; n <= kCategoryCount; ++n) {
    auto* button = FindControl<PictureButton>(this, UnitSectionName(n).c_str());
    // A caption is the user's text: an "&" in it is shown, never taken as a shortcut.
    button->setPlainCaption(ToQString(ReadCategoryCaption(file, n)));
    // The category buttons share one handler, which tells them apart by their tag (the section).
    connect(button, &QAbstractButton::clicked, this,
            [this, button] { chooseCategory(button->property("tag").toString().mid(4).toInt()); });
  }
  for (PictureButton* button : findChildren<PictureButton*>()) button->setPicture(picture);
}

void UnitManager::chooseCategory(int category) {
  if (ConvertsByFormulas(category)) {
    ShowInformation(this, QStringLiteral("由于换算不规则，温度单位不能被修改！"),
                    QStringLiteral("很遗憾！"));
    return;
  }
  if (category < 1 || category > kCategoryCount) return;
  category_ = category;
  loadCategory();
  for (PictureButton* button : editButtons_) button->setEnabled(true);
}

void UnitManager::loadCategory() {
  if (category_ == 0) return;
  grid_->commitEdit();
  grid_->load(UnitRows(LoadCategory(config_.Load(), category_)), CategoryStart(category_));
}

void UnitManager::addUnit() {
  if (category_ == 0) return;  // the editing buttons are disabled until a category is loaded
  grid_->commitEdit();
  if (grid_->add(CategoryStart(category_)) == UnitGrid::Outcome::Full) {
    ShowInformation(this, QStringLiteral("每个类别最多只能有 49 个单位，不能再加入新单位！"),
                    QStringLiteral("注意"));
  }
}

void UnitManager::deleteUnit() {
  if (category_ == 0) return;  // the editing buttons are disabled until a category is loaded
  grid_->commitEdit();
  grid_->removeCurrent(CategoryStart(category_));
}

void UnitManager::moveUp() {
  if (category_ == 0) return;  // the editing buttons are disabled until a category is loaded
  grid_->commitEdit();
  switch (grid_->moveUp(CategoryStart(category_))) {
    case UnitGrid::Outcome::NoSelection:
      ShowInformation(this, QStringLiteral("请选择要移动的单位！"), QStringLiteral("注意"));
      break;
    case UnitGrid::Outcome::AtTop:
      ShowInformation(this, QStringLiteral("已经是最顶端！"));
      break;
    default:
      break;
  }
}

void UnitManager::moveDown() {
  if (category_ == 0) return;  // the editing buttons are disabled until a category is loaded
  grid_->commitEdit();
  switch (grid_->moveDown(CategoryStart(category_))) {
    case UnitGrid::Outcome::NoSelection:
      ShowInformation(this, QStringLiteral("请选择要移动的单位！"), QStringLiteral("注意！"));
      break;
    case UnitGrid::Outcome::AtBottom:
      ShowInformation(this, QStringLiteral("已经是最底端!"));
      break;
    default:
      break;
  }
}

void UnitManager::applyChanges() {
  if (category_ == 0) return;  // the editing buttons are disabled until a category is loaded
  grid_->commitEdit();
  // A comma would split the name from its factor at a different place at the next load.
  if (const int row = grid_->firstRowWithCommaInName(); row != -1) {
    ShowInformation(this,
                    QStringLiteral("第 %1 行（序号 %2）的单位名称含有逗号“,”，无法保存！"
                                   "请修改名称后再点击应用。")
                        .arg(row)
                        .arg(grid_->cellText(row, UnitGrid::kNumberColumn)),
                    QStringLiteral("注意"));
    return;
  }
  // One replace of the file: a failure leaves the old section whole.
  const SaveResult saved = SaveUnits(config_, category_, grid_->units());
  if (!saved) {
    // The grid keeps the user's edits so that nothing typed is lost; they can retry.
    ShowInformation(this, QStringLiteral("数据保存失败！") + ToQString(SaveFailureText(saved)),
                    QStringLiteral("保存失败"));
    return;
  }
  ShowInformation(this, QStringLiteral("数据保存成功！") + ToQString(SaveNoticeText(saved)),
                  QStringLiteral("成功!"));
  loadCategory();
}

}  // namespace varnomel::ui
