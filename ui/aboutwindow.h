#pragma once
// The About box: product name and version, logo, the registered owner and the product link. Its
// controls are in aboutwindow.ui.
#include <QDialog>
#include <QString>

namespace varnomel {
class ConfigFile;
}

namespace varnomel::ui {

class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  explicit AboutWindow(const ConfigFile& config, QWidget* parent = nullptr);
};

}  // namespace varnomel::ui
