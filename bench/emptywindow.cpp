// The floor that bench/startup.sh holds the program against: an empty Qt Widgets window of the
// main window's size, built with the same compiler, flags and Qt as the program. With --text it
// also shows one line of Chinese text in the font the program asks for (the first CJK family
// installed), to tell what text alone costs.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("empty"));
  window.resize(946, 493);
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    auto* label = new QLabel(QStringLiteral("欢迎使用单位换算器"), &window);
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(12);
    label->setFont(font);
    label->move(16, 16);
  }
  window.show();
  return app.exec();
}
