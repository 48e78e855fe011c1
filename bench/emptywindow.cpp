// The floor that bench/startup.sh holds the program against: an empty Qt Widgets window of the
// main window's size, built with the same compiler, flags and Qt as the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("empty"));
  window.resize(946, 493);
  window.show();
  return app.exec();
}
