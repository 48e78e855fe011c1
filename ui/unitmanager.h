#pragma once
// The unit manager: edits the units of one category in a grid and writes them back to config.dat.
// Its controls are in unitmanager.ui.
#include <QDialog>
#include <array>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "ui/unitgrid.h"

namespace varnomel {
class ConfigFile;
}

namespace varnomel::ui {

class ButtonBlock;
class PictureButton;
class TransparentLabel;

class UnitManager : public QDialog {
  Q_OBJECT

 public:
  explicit UnitManager(ConfigFile& config, QWidget* parent = nullptr);

  UnitGrid* grid() const { return grid_; }
  // 0 while no category is loaded.
  int currentCategory() const { return category_; }
  // The grid differs from what the category held when it was last loaded or saved.
  bool hasEdits() const;

  void chooseCategory(int category);
  void loadCategory();
  void addUnit();
  void deleteUnit();
  void moveUp();
  void moveDown();
  // Puts the units the category ships with into the grid; nothing is saved until 应用.
  void restoreDefaults();
  // 应用. False when nothing was saved: a row was refused or the file could not be written (the
  // user has been told and the grid keeps the edits).
  bool applyChanges();
  // 确定 (the default button, pressed by Enter): saves the edits, if any, and closes; stays open
  // when they could not be saved.
  void accept() override;

  // 取消, Esc and the close button: with edits not yet applied, asks whether to save them.
  void reject() override;

  // The line under the grid: what the current row's factor means against the category's first
  // unit ("1 英尺 = 0.3048 米"), following what is typed into the row.
  QString factorMeaning() const;

 signals:
  // The category's units were saved; the main window shows them at once.
  void unitsSaved(int category);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void moveUnit(UnitGrid::Outcome (UnitGrid::*step)(int), const QString& noSelectionTitle,
                UnitGrid::Outcome atEnd, const QString& endText);
  void connectButtons();
  // Whether the window may close now, asking the user when there are edits.
  bool mayClose();
  // With edits, asks whether to save them before they are left: 保存 saves them (true when that
  // worked), 放弃 drops them (true), 取消 keeps them (false). Without edits, true.
  bool mayLeaveEdits();
  // `typed` stands for the text of (`typedRow`, `typedColumn`) while it is being typed.
  void showFactorMeaning(int typedRow = -1, int typedColumn = -1, const QString& typed = {});

  ConfigFile& config_;
  UnitGrid* grid_ = nullptr;
  ButtonBlock* categoryButtons_ = nullptr;
  TransparentLabel* factorLine_ = nullptr;
  // 应用, 加入新单位, 删除单位, 上移, 下移, 恢复默认
  std::array<PictureButton*, 6> editButtons_{};
  int category_ = 0;
  std::vector<UnitRow> loaded_;  // the rows as last loaded or saved
  bool closeAgreed_ = false;     // the user has answered the close question for this closing
};

}  // namespace varnomel::ui
