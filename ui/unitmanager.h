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

  // Closing the window with edits not yet applied asks whether to apply them; Esc does the same.
  void reject() override;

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

  ConfigFile& config_;
  UnitGrid* grid_ = nullptr;
  ButtonBlock* categoryButtons_ = nullptr;
  // 应用, 加入新单位, 删除单位, 上移, 下移, 恢复默认
  std::array<PictureButton*, 6> editButtons_{};
  int category_ = 0;
  std::vector<UnitRow> loaded_;  // the rows as last loaded or saved
  bool closeAgreed_ = false;     // the user has answered the close question for this closing
};

}  // namespace varnomel::ui
