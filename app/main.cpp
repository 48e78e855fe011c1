// The program: one main window and the event loop.
#include <QApplication>
#include <QStyleFactory>

#include "ui/chrome.h"
#include "ui/mainwindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setFont(varnomel::ui::UiFont(12));
  QApplication::setWindowIcon(varnomel::ui::ProgramIcon());
  // The run ends with the main window, also while a calculator window it owns is still open.
  QApplication::setQuitOnLastWindowClosed(false);

  auto* window = new varnomel::ui::MainWindow;
  window->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(window, &QObject::destroyed, &app, &QCoreApplication::quit);
  app.exec();
  return 0;
}
