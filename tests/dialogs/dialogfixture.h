#pragma once
// Shared set-up of the window tests: a fresh directory holding the test's config.dat, and a guard
// that records every information box instead of showing it and fails the test on one that the
// test did not take.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

#include "core/configfile.h"
#include "runtime/messagebox.h"

namespace varnomel::testing {

struct Message {
  QString text;
  QString title;
  bool operator==(const Message& other) const { return text == other.text && title == other.title; }
};

inline char* toString(const Message& message) {
  return QTest::toString(QStringLiteral("\"%1\" titled \"%2\"").arg(message.text, message.title));
}

class DialogFixture {
 public:
  // Call from init().
  void setUp() {
    // The offscreen platform cannot cut window regions; that is expected here and only noise.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
          if (text.contains(QLatin1String("does not support setting window masks"))) return;
          if (previous) previous(type, context, text);
        });
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    config_ = std::make_unique<ConfigFile>(configPath().toStdString());
    messages_.clear();
    SetMessageBoxHandler([this](const QString& text, const QString& title) {
      messages_.append({text, title});
    });
  }

  // Call from cleanup(): every box shown must have been taken by the test.
  void tearDown() {
    SetMessageBoxHandler({});
    const QList<Message> left = messages_;
    messages_.clear();
    config_.reset();
    dir_.reset();
    for (const Message& message : left)
      QFAIL(qPrintable(QStringLiteral("unexpected message box \"%1\" titled \"%2\"")
                           .arg(message.text, message.title)));
    QVERIFY2(!QApplication::activeModalWidget(), "a modal window was left open");
  }

  QString dirPath() const { return dir_->path(); }
  QString configPath() const { return dir_->filePath(QStringLiteral("config.dat")); }
  ConfigFile& config() { return *config_; }
  const ConfigFile& config() const { return *config_; }

  // The boxes shown since the last call, in order.
  QList<Message> takeMessages() {
    QList<Message> taken = messages_;
    messages_.clear();
    return taken;
  }

  QByteArray fileBytes() const { return fileBytes(configPath()); }
  static QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ConfigFile> config_;
  QList<Message> messages_;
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

}  // namespace varnomel::testing
