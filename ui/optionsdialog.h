#pragma once
// The options dialog: number format, remembering the last page, skin, layout and the captions of
// the 32 category buttons, written to config.dat by Apply.
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace varnomel {
class ConfigFile;
struct GeneralSettings;
}  // namespace varnomel

namespace varnomel::ui {

class OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // `applied` runs after every Apply, once the file has been written: it re-skins the main window
  // and re-formats its visible page.
  OptionsDialog(ConfigFile& config, GeneralSettings& settings, std::function<void()> applied,
                QWidget* parent = nullptr);

  // Apply; false when config.dat could not be written (the user has been told).
  bool apply();
  // Apply, then close; stays open when the write failed, so nothing typed is lost.
  void accept() override;
  void showPreview(int style);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  void fill(int skinStyle);
  QLineEdit* addEditBox(const char* name, int tag, QWidget* page, const QRect& geometry);

  ConfigFile& config_;
  GeneralSettings& settings_;
  std::function<void()> applied_;

  QTabWidget* tabs_ = nullptr;
  QCheckBox* thousands_ = nullptr;
  QCheckBox* remember_ = nullptr;
  QLineEdit* decimals_ = nullptr;
  QLineEdit* span_ = nullptr;
  QLineEdit* gap_ = nullptr;
  QLineEdit* perColumn_ = nullptr;
  std::array<QRadioButton*, 3> skins_{};
  std::array<QLineEdit*, 32> captions_{};
  QLabel* preview_ = nullptr;
  bool pagesPlaced_ = false;
};

}  // namespace varnomel::ui
