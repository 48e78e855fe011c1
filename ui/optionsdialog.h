#pragma once
// The options dialog: number format, remembering the last page, skin, layout and the captions of
// the 32 category buttons, written to config.dat by Apply. Its controls are in optionsdialog.ui.
// Every number is checked against what the program can use; the layout against the page of the
// main window it lays out.
#include <QDialog>
#include <array>

#include "core/config/settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace varnomel {
class ConfigFile;
}

namespace varnomel::ui {

class OptionSpinBox;
class TransparentLabel;

class OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows `settings` (the main window's, in memory, with the notes of values it read as others)
  // and the captions and skin of `config`; `page` is where the layout must fit.
  OptionsDialog(ConfigFile& config, GeneralSettings settings, const PageRoom& page,
                QWidget* parent = nullptr);

  // Apply; false when a value cannot be used (nothing is written) or config.dat could not be
  // written (the user has been told).
  bool apply();
  // Apply, then close; stays open when nothing was saved, so nothing typed is lost.
  void accept() override;
  void showPreview(int style);
  // Why the value typed into a number box cannot be used; empty when it can.
  QString reason(const QString& box) const;

 signals:
  // After every Apply, once the file has been written or has failed to be: the settings in
  // memory as they now are (they change either way). The skin is read from the file.
  void settingsApplied(const varnomel::GeneralSettings& settings);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct NumberBox {
    OptionSpinBox* box = nullptr;
    TransparentLabel* reason = nullptr;
  };
  void connectControls();
  void fill(int skinStyle);
  // Says beside each number box why its value cannot be used, and enables 确定 and 应用 only
  // when every one can. True when all can.
  bool check();
  void showAdjustments();
  GeneralSettings shownSettings() const;

  ConfigFile& config_;
  GeneralSettings settings_;
  PageRoom page_;

  QCheckBox* thousands_ = nullptr;
  QCheckBox* wan_ = nullptr;
  QCheckBox* remember_ = nullptr;
  QCheckBox* onlineMessages_ = nullptr;
  QCheckBox* fetchRates_ = nullptr;
  QCheckBox* history_ = nullptr;
  QComboBox* display_ = nullptr;  // 固定小数位, 有效数字
  NumberBox decimals_, span_, gap_, perColumn_;
  std::array<QRadioButton*, 3> skins_{};
  std::array<QLineEdit*, kCategoryCount> captions_{};
  QLabel* preview_ = nullptr;
  TransparentLabel* adjustments_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* apply_ = nullptr;
};

}  // namespace varnomel::ui
