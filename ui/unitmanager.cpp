#include "ui/unitmanager.h"

#include <QFrame>
#include <QGroupBox>

#include "core/catalogue.h"
#include "core/configfile.h"
#include "core/settings.h"
#include "runtime/messagebox.h"
#include "runtime/qtext.h"
#include "ui/chrome.h"
#include "ui/unitgrid.h"
#include "ui/widgets.h"
#include "ui/windowmover.h"
#include "ui/windowparts.h"

namespace varnomel::ui {

namespace {

// Window coordinates of category button N: 4 columns by 8 rows, unit1 ... unit16 filling the
// left two columns row by row, unit17 ... unit32 the right two.
QPoint CategoryButtonPosition(int category) {
  const int half = (category - 1) / 16;
  const int inHalf = (category - 1) % 16;
  return {344 + 72 * (2 * half + inHalf % 2), 192 + 24 * (inHalf / 2)};
}

}  // namespace

UnitManager::UnitManager(ConfigFile& config, QWidget* parent) : QDialog(parent), config_(config) {
  PrepareWindow(this, "单位管理器", QStringLiteral("Unit-Manager"), 667, 465);
  build();
  ShapeWindow(this);
  WindowMover::Install(this);
  const int style = ApplySkin(this, config_);
  MakeTitle(this, "透明标签4", QStringLiteral("单位管理器"), {32, 0, 64, 24}, style);
}

void UnitManager::build() {
  auto* close = new ImageButton(QStringLiteral(":/buttons/close"), this);
  close->setObjectName(QStringLiteral("控件_图形按钮_关闭"));
  close->setGeometry(592, 0, 44, 18);
  connect(close, &QAbstractButton::clicked, this, &QWidget::close);

  QWidget* board = MakeBoard(this, "画板1", {24, 24, 624, 424});

  grid_ = new UnitGrid(board);
  grid_->setObjectName(QStringLiteral("高级表格1"));
  grid_->setGeometry(8, 8, 296, 368);

  auto* buttonsFrame = new QGroupBox(board);
  buttonsFrame->setObjectName(QStringLiteral("分组框1"));
  buttonsFrame->setGeometry(312, 0, 304, 152);
  MakeShapeFrame(buttonsFrame, "外形框1", {96, 96, 120, 40});

  auto* categoriesFrame = new QGroupBox(board);
  categoriesFrame->setObjectName(QStringLiteral("分组框2"));
  categoriesFrame->setGeometry(312, 152, 304, 218);

  auto* hint = new TransparentLabel(
      QStringLiteral("每一项修改后请不要忘记点击应用按钮！\n所有设置在重启程序后生效！"), board);
  hint->setObjectName(QStringLiteral("透明标签3"));
  hint->setGeometry(0, 387, 640, 24);
  hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FitLines(hint, 2);

  struct EditButton {
    const char* name;
    QRect geometry;
    void (UnitManager::*operation)();
  };
  const EditButton editButtons[] = {
      {"应用", {451, 128, 80, 24}, &UnitManager::applyChanges},
      {"加入新单位", {384, 40, 80, 24}, &UnitManager::addUnit},
      {"删除单位", {528, 40, 80, 24}, &UnitManager::deleteUnit},
      {"上移", {384, 72, 80, 24}, &UnitManager::moveUp},
      {"下移", {528, 72, 80, 24}, &UnitManager::moveDown},
  };
  const QPixmap picture(QStringLiteral(":/buttons/category.png"));
  for (std::size_t i = 0; i < editButtons_.size(); ++i) {
    const EditButton& design = editButtons[i];
    auto* button = new PictureButton(QString::fromUtf8(design.name), this);
    button->setObjectName(QString::fromUtf8(design.name));
    button->setPicture(picture);
    button->setGeometry(design.geometry);
    button->setEnabled(false);
    button->setAutoDefault(false);
    connect(button, &QAbstractButton::clicked, this, design.operation);
    editButtons_[i] = button;
  }

  const ConfigSnapshot file = config_.Load();
  for (int n = 1; n <= kCategoryCount; ++n) {
    const bool onBoard = n >= 17 && n <= 30;
    QPoint position = CategoryButtonPosition(n);
    if (onBoard) position -= QPoint(24, 24);
    const QString name = ToQString(UnitSectionName(n));
    auto* button = new PictureButton({}, onBoard ? board : static_cast<QWidget*>(this));
    // A caption is the user's text: an "&" in it is shown, never taken as a shortcut.
    button->setPlainCaption(ToQString(ReadCategoryCaption(file, n)));
    button->setPicture(picture);
    button->setObjectName(name);
    button->setProperty("tag", name);
    button->setGeometry(QRect(position, QSize(72, 24)));
    button->setAutoDefault(false);
    // Like the design's shared handler, the click is told apart by the button's tag (its section).
    connect(button, &QAbstractButton::clicked, this,
            [this, button] { chooseCategory(button->property("tag").toString().mid(4).toInt()); });
  }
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
  if (!SaveUnits(config_, category_, grid_->units())) {
    // The grid keeps the user's edits so that nothing typed is lost; they can retry.
    ShowInformation(this, QStringLiteral("数据保存失败！请检查 config.dat 是否可写。"),
                    QStringLiteral("保存失败"));
    return;
  }
  ShowInformation(this, QStringLiteral("数据保存成功！"), QStringLiteral("成功!"));
  loadCategory();
}

}  // namespace varnomel::ui
