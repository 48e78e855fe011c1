#pragma once
// The About box: product name and version, logo, the registered owner and the product link. Its
// controls are in aboutwindow.ui.
#include <QDialog>
#include <QString>

namespace varnomel {
class ConfigFile;
}

namespace varnomel::ui {

// The name shown after "Licensed to:": the full name of an account record (its GECOS text up to
// the first ","), else the login name.
QString OwnerName(const QString& gecos, const QString& login);
// The registered owner of this system: on Windows the registered owner or the user name, else
// the user's account. Empty when nothing is known.
QString RegisteredOwner();

class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  explicit AboutWindow(const ConfigFile& config, QWidget* parent = nullptr);
};

}  // namespace varnomel::ui
