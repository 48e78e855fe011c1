#pragma once
// The options dialog: number format, remembering the last page, skin, layout and the captions of
// the 32 category buttons, written to config.dat by Apply. Its controls are in optionsdialog.ui.
#include <QDialog>
#include <array>

#include "core/config/settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace varnomel {
class ConfigFile;
}

namespace varnomel::ui {

class OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows `settings` (the main window's, in memory) and the captions and skin of `config`.
  OptionsDialog(ConfigFile& config, GeneralSettings settings, QWidget* parent = nullptr);

  // Apply; false when config.dat could not be written (the user has been told).
  bool apply();
  // Apply, then close; stays open when the write failed, so nothing typed is lost.
  void accept() override;
  void showPreview(int style);

 signals:
  // After every Apply, once the file has been written or has failed to be: the settings in
  // memory as they now are (they change either way). The skin is read from the file.
  void settingsApplied(const varnomel::GeneralSettings& settings);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void connectControls();
  void fill(int skinStyle);

  ConfigFile& config_;
  GeneralSettings settings_;

  QCheckBox* thousands_ = nullptr;
  QCheckBox* remember_ = nullptr;
  QCheckBox* onlineMessages_ = nullptr;
  QCheckBox* fetchRates_ = nullptr;
  QCheckBox* history_ = nullptr;
  QComboBox* display_ = nullptr;  // 固定小数位, 有效数字
  QLineEdit* decimals_ = nullptr;
  QLineEdit* span_ = nullptr;
  QLineEdit* gap_ = nullptr;
  QLineEdit* perColumn_ = nullptr;
  std::array<QRadioButton*, 3> skins_{};
  std::array<QLineEdit*, kCategoryCount> captions_{};
  QLabel* preview_ = nullptr;
};

}  // namespace varnomel::ui
