#pragma once
// What every main-window test needs: a temporary directory with its own config.dat, the real
// window on the offscreen platform, and a guard that fails the test when a modal box appears.
#include <QApplication>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "runtime/messagebox.h"
#include "ui/mainwindow.h"

namespace varnomel::ui::testing {

// Appended to every fixture file: a category with five units and the temperature scales.
inline const char* const kLengthAndTemperature =
    "[按钮的命名]\n"
    "unit1=长度\n"
    "unit4=温度\n"
    "[unit1]\n"
    "2=米(m),1\n"
    "3=厘米(cm),100\n"
    "4=千米(km),0.001\n"
    "5=毫米(mm),1000\n"
    "6=英尺(ft),3.2808398950131\n"
    "[unit2]\n"
    "52=平方米,1\n"
    "53=平方厘米,10000\n"
    "[unit4]\n"
    "152=摄氏度,1\n"
    "153=开尔文,1\n"
    "154=列氏度,1\n"
    "155=华氏度,1\n"
    "156=兰氏度,1\n";

class GuiFixture {
 public:
  GuiFixture() {
    SetMessageBoxHandler([this](const QString& text, const QString&) { boxes_ << text; });
    modalGuard_.setInterval(50);
    QObject::connect(&modalGuard_, &QTimer::timeout, &modalGuard_, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        boxes_ << QStringLiteral("modal window: ") + modal->objectName();
        modal->close();
      }
    });
    modalGuard_.start();
  }
  ~GuiFixture() { SetMessageBoxHandler({}); }

  QString configPath() const { return dir_.filePath(QStringLiteral("config.dat")); }

  // Writes config.dat (UTF-8 with a byte-order mark) with the given text.
  void writeConfig(const QByteArray& text) {
    QFile file(configPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("\xEF\xBB\xBF");
    file.write(text);
  }
  void writeSettings(const QByteArray& general) {
    writeConfig("[通用设置]\n" + general + kLengthAndTemperature);
  }
  void copyConfig(const QString& from) {
    QFile::remove(configPath());
    QVERIFY(QFile::copy(from, configPath()));
    QFile::setPermissions(configPath(), QFile::ReadOwner | QFile::WriteOwner);
  }

  MainWindowOptions options(bool assumeTray = false) const {
    MainWindowOptions options;
    options.config = ConfigFile(configPath().toStdString());
    options.messages = {};
    options.adverts = {};
    options.startTickers = false;
    options.assumeTray = assumeTray;
    return options;
  }

  std::unique_ptr<MainWindow> start(bool assumeTray = false) {
    auto window = std::make_unique<MainWindow>(options(assumeTray));
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) qWarning("main window did not become active");
    return window;
  }

  // Message boxes and modal windows that appeared; a test that expects none checks it is empty.
  const QStringList& boxes() const { return boxes_; }

 private:
  QTemporaryDir dir_;
  QStringList boxes_;
  QTimer modalGuard_;
};

inline void UseProductLook() {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

}  // namespace varnomel::ui::testing
