#pragma once
// The unit manager: edits the units of one category in a grid and writes them back to config.dat.
// Its controls are in unitmanager.ui.
#include <QDialog>
#include <array>

namespace varnomel {
class ConfigFile;
}

namespace varnomel::ui {

class PictureButton;
class UnitGrid;

class UnitManager : public QDialog {
  Q_OBJECT

 public:
  explicit UnitManager(ConfigFile& config, QWidget* parent = nullptr);

  UnitGrid* grid() const { return grid_; }
  // 0 while no category is loaded.
  int currentCategory() const { return category_; }

  void chooseCategory(int category);
  void loadCategory();
  void addUnit();
  void deleteUnit();
  void moveUp();
  void moveDown();
  void applyChanges();

 private:
  void connectButtons();

  ConfigFile& config_;
  UnitGrid* grid_ = nullptr;
  std::array<PictureButton*, 5> editButtons_{};  // 应用, 加入新单位, 删除单位, 上移, 下移
  int category_ = 0;
};

}  // namespace varnomel::ui
