// The program: one main window and the event loop.
#include <QApplication>
#include <cstdlib>

#include "core/config/configfile.h"
#include "core/config/language.h"
#include "core/platform/process.h"
#include "net/httprequest.h"
#include "productconfig.h"
#include "runtime/translation.h"
#include "ui/chrome.h"
#include "ui/mainwindow.h"

int main(int argc, char** argv) {
  varnomel::platform::KeepRunningPastFileSizeLimit();
  QApplication app(argc, argv);
  // Lets the desktop (Wayland in particular) match the window to its entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(VARNOMEL_APP_ID));
  varnomel::ui::SetUpApplicationLook();
  // The windows speak the system's language (English for an English locale, else Chinese)
  // unless the option 界面语言 names one; Qt's own texts follow.
  const varnomel::ConfigFile config;
  varnomel::UseLanguage(varnomel::ChosenLanguage(varnomel::ReadLanguageChoice(config.Load())));
  // The run ends with the main window, also while a calculator window it owns is still open.
  QApplication::setQuitOnLastWindowClosed(false);

  auto* window = new varnomel::ui::MainWindow;
  window->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(window, &QObject::destroyed, &app, &QCoreApplication::quit);
  app.exec();
  // Nothing may still be fetching while the process is torn down: the feeds' transfers are cut
  // off and their threads waited for, a short while. Should one not end in time, the process
  // ends here, without the clean-up it could meet halfway.
  if (!varnomel::net::StopHttpRequests()) std::_Exit(0);
  return 0;
}
