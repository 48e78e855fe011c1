// Renders every window of the program into PNG files, under a dark application palette (as a
// dark desktop theme gives) and at whatever QT_SCALE_FACTOR the caller sets: the pictures that
// show the windows keep their own colours and stay sharp. Not a test; docs/screenshots/
// take-dark.sh runs it.
// Usage: render_windows OUT_DIR
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "runtime/messagebox.h"
#include "tests/support/darkpalette.h"
#include "ui/aboutwindow.h"
#include "ui/calculatorwindow.h"
#include "ui/categorypages.h"
#include "ui/chrome.h"
#include "ui/mainwindow.h"
#include "ui/optionsdialog.h"
#include "ui/unitgrid.h"
#include "ui/unitmanager.h"

namespace {

bool Save(QWidget* window, const QString& path) {
  QTest::qWait(50);
  const bool saved = window->grab().save(path);
  std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_windows OUT_DIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  varnomel::ui::SetUpApplicationLook();
  QApplication::setPalette(varnomel::ui::testing::DarkPalette());
  varnomel::SetMessageBoxHandler([](const QString&, const QString&) {});
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
  const QString suffix = QStringLiteral("-dark-x%1.png").arg(scale);

  QTemporaryDir dir;
  const QString configPath = dir.filePath(QStringLiteral("config.dat"));
  bool ok = true;
  for (int skin : {1, 0}) {
    QFile::remove(configPath);
    QFile::copy(QStringLiteral(VARNOMEL_SHIPPED_CONFIG), configPath);
    QFile::setPermissions(configPath, QFile::ReadOwner | QFile::WriteOwner);
    varnomel::ConfigFile config(configPath.toStdString());
    config.WriteKeys({{varnomel::kGeneralSection, varnomel::kKeySkin, std::to_string(skin)},
                      {varnomel::kGeneralSection, varnomel::kKeyRemember, "1"},
                      {varnomel::kGeneralSection, varnomel::kKeyLastPage, "0"}});
    varnomel::ui::MainWindowOptions options;
    options.config = config;
    options.startTickers = false;
    varnomel::ui::MainWindow main(options);
    main.activateWindow();
    ok &= QTest::qWaitForWindowActive(&main);
    QTest::keyClicks(main.fieldForUnit(2), QStringLiteral("1"));
    const QString look = skin == 0 ? QStringLiteral("noskin") : QStringLiteral("skin%1").arg(skin);
    ok &= Save(&main, out + QStringLiteral("/main-") + look + suffix);
    if (skin == 0) continue;

    auto* dialog = new varnomel::ui::OptionsDialog(config, main.settings(), main.pages()->room());
    dialog->show();
    ok &= Save(dialog, out + QStringLiteral("/options") + suffix);
    delete dialog;

    auto* manager = new varnomel::ui::UnitManager(config);
    manager->show();
    manager->chooseCategory(1);
    manager->grid()->setCurrentGridCell(4, 1);
    ok &= Save(manager, out + QStringLiteral("/unitmanager") + suffix);
    delete manager;

    auto* calculator = new varnomel::ui::CalculatorWindow(config);
    calculator->show();
    ok &= QTest::qWaitForWindowActive(calculator);
    QTest::keyClicks(calculator->expressionBox(), QStringLiteral("(1+2)*3^2/4"));
    ok &= Save(calculator, out + QStringLiteral("/calculator") + suffix);
    delete calculator;

    auto* about = new varnomel::ui::AboutWindow(config);
    about->show();
    ok &= Save(about, out + QStringLiteral("/about") + suffix);
    delete about;
  }
  return ok ? 0 : 1;
}
