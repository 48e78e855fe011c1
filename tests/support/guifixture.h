#pragma once
// What every window test needs: a temporary directory with the test's own config.dat, the real
// windows on the offscreen platform, a recorder that takes every information box instead of
// showing it, and a guard that closes and records a modal window that the test did not expect.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "core/config/configfile.h"
#include "runtime/messagebox.h"
#include "ui/chrome.h"
#include "ui/categorypages.h"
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

// An information box as shown, or a modal window the guard closed (its name after
// "modal window: ", no title).
struct Message {
  QString text;
  QString title;
  bool operator==(const Message& other) const { return text == other.text && title == other.title; }
};

inline char* toString(const Message& message) {
  return QTest::toString(QStringLiteral("\"%1\" titled \"%2\"").arg(message.text, message.title));
}

class GuiFixture {
 public:
  // LeaveToTest for a test that opens modal windows itself and closes them.
  enum class ModalWindows { CloseAndRecord, LeaveToTest };

  explicit GuiFixture(ModalWindows modalWindows = ModalWindows::CloseAndRecord)
      : config_(configPath().toStdString()) {
    QVERIFY(dir_.isValid());
    // The offscreen platform cannot cut window regions; that is expected here and only noise.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
          if (text.contains(QLatin1String("does not support setting window masks"))) return;
          if (previous) previous(type, context, text);
        });
    SetMessageBoxHandler([this](const QString& text, const QString& title) {
      boxes_.append({text, title});
    });
    // A question is recorded like a box, and answered by the next queued answer; with none
    // queued, by its last choice (cancel).
    SetChoiceHandler([this](const QString& text, const QString& title, const QStringList& choices) {
      boxes_.append({text, title});
      questionChoices_ = choices;
      if (answers_.isEmpty()) return static_cast<int>(choices.size()) - 1;
      return static_cast<int>(choices.indexOf(answers_.takeFirst()));
    });
    if (modalWindows == ModalWindows::LeaveToTest) return;
    modalGuard_.setInterval(50);
    QObject::connect(&modalGuard_, &QTimer::timeout, &modalGuard_, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        boxes_.append({QStringLiteral("modal window: ") + modal->objectName(), {}});
        modal->close();
      }
    });
    modalGuard_.start();
  }
  ~GuiFixture() {
    SetMessageBoxHandler({});
    SetChoiceHandler({});
  }
  GuiFixture(const GuiFixture&) = delete;
  GuiFixture& operator=(const GuiFixture&) = delete;

  QString dirPath() const { return dir_.path(); }
  QString configPath() const { return dir_.filePath(QStringLiteral("config.dat")); }
  ConfigFile& config() { return config_; }
  const ConfigFile& config() const { return config_; }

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

  QByteArray fileBytes() const { return fileBytes(configPath()); }
  static QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The main window on this directory's config.dat, without tickers and without a rates fetch.
  MainWindowOptions options(bool assumeTray = false) const {
    MainWindowOptions options;
    options.config = config_;
    options.messages = {};
    options.adverts = {};
    options.startTickers = false;
    options.fetchRates = false;
    options.ratesFetchDelay = std::chrono::milliseconds{0};
    options.assumeTray = assumeTray;
    options.skinCacheFolder = {};  // nothing of the tests in the user's cache folder
    return options;
  }

  std::unique_ptr<MainWindow> start(bool assumeTray = false) {
    auto window = std::make_unique<MainWindow>(options(assumeTray));
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) qWarning("main window did not become active");
    return window;
  }

  // The button text that answers the next question.
  void answerNextQuestion(const QString& choice) { answers_.append(choice); }
  // The choices the last question offered.
  const QStringList& lastQuestionChoices() const { return questionChoices_; }

  // Lets the real message boxes show for the rest of the test (the guard closes them and records
  // "modal window: " and the box's name), to see what a real box does to the focus.
  void showRealBoxes() { SetMessageBoxHandler({}); }

  // The boxes and modal windows seen so far; a test that expects none checks it is empty.
  const QList<Message>& boxes() const { return boxes_; }
  // The same, and forgets them.
  QList<Message> takeMessages() {
    QList<Message> taken = boxes_;
    boxes_.clear();
    return taken;
  }

  // For a test's cleanup: fails on every box that the test did not take and on a modal window
  // left open.
  void verifyNothingLeft() {
    const QList<Message> left = takeMessages();
    for (const Message& message : left)
      QFAIL(qPrintable(QStringLiteral("unexpected message box \"%1\" titled \"%2\"")
                           .arg(message.text, message.title)));
    QVERIFY2(!QApplication::activeModalWidget(), "a modal window was left open");
  }

 private:
  QTemporaryDir dir_;
  ConfigFile config_;
  QList<Message> boxes_;
  QStringList answers_;
  QStringList questionChoices_;
  QTimer modalGuard_;
};

// A config.dat in a directory of its own, which can later be replaced by a regular file so that
// every write fails (for root too; permission bits would not stop root).
class BreakableConfig {
 public:
  explicit BreakableConfig(const QString& parent)
      : parent_(parent), dir_(parent + QStringLiteral("/store")) {
    QDir().mkpath(dir_);
    config_ = std::make_unique<ConfigFile>((dir_ + QStringLiteral("/config.dat")).toStdString());
  }
  ConfigFile& config() { return *config_; }
  QString path() const { return dir_ + QStringLiteral("/config.dat"); }
  // Moves the directory aside and puts a regular file in its place; returns where the file went.
  QString breakWrites() {
    const QString aside = parent_ + QStringLiteral("/store-aside");
    if (!QDir().rename(dir_, aside)) return {};
    QFile blocker(dir_);
    if (!blocker.open(QIODevice::WriteOnly)) return {};
    blocker.write("not a directory");
    return aside + QStringLiteral("/config.dat");
  }

 private:
  QString parent_;
  QString dir_;
  std::unique_ptr<ConfigFile> config_;
};

// Where the main window's pages lay their fields out, as the options dialog checks the layout
// against it: measured once on a real main window.
inline PageRoom MainWindowPage() {
  static const PageRoom page = [] {
    GuiFixture fixture;
    MainWindow main(fixture.options());
    return main.pages()->room();
  }();
  return page;
}

// The program's own look, as its main() sets it.
inline void UseProductLook() { SetUpApplicationLook(); }

// Key by key, as a keyboard types them; a character no key names comes as a key event with that
// text, as a keyboard layout of its own gives it.
inline void TypeKeys(QWidget* field, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
      QTest::keyClick(field, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace varnomel::ui::testing
