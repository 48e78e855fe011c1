// The options dialog: what it shows, what Apply writes and keeps in memory, and when it writes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <optional>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "tests/support/guifixture.h"
#include "ui/optionsdialog.h"

using varnomel::ConfigFile;
using varnomel::GeneralSettings;
using varnomel::kGeneralSection;
using varnomel::ui::OptionsDialog;
using varnomel::ui::testing::Message;

class OptionsTest : public QObject {
  Q_OBJECT

 private:
  std::optional<varnomel::ui::testing::GuiFixture> fixture_;
  GeneralSettings settings_;
  QPointer<OptionsDialog> dialog_;
  int applied_ = 0;
  std::string skinSeenByApplied_;

  OptionsDialog* open(ConfigFile* config = nullptr) {
    ConfigFile& file = config ? *config : fixture_->config();
    dialog_ = new OptionsDialog(file, settings_, varnomel::ui::testing::MainWindowPage());
    connect(dialog_, &OptionsDialog::settingsApplied, this,
            [this, &file](const GeneralSettings& applied) {
              settings_ = applied;
              ++applied_;
              skinSeenByApplied_ = file.Read(kGeneralSection, varnomel::kKeySkin, "absent");
            });
    dialog_->show();
    return dialog_;
  }
  template <typename T>
  T* child(const char* name) const {
    T* found = dialog_->findChild<T*>(QString::fromUtf8(name));
    if (!found) qWarning("no control %s", name);
    return found;
  }
  // Types into a caption box or a number box as the user does: the old text selected first.
  void type(const char* box, const QString& text) {
    QWidget* edit = child<QWidget>(box);
    QVERIFY(edit);
    dialog_->activateWindow();
    child<QTabWidget>("高级选择夹1")->setCurrentWidget(edit->parentWidget());
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
  int number(const char* box) const { return child<QSpinBox>(box)->value(); }
  QString shown(const char* box) const { return child<QSpinBox>(box)->text(); }
  std::string read(const char* key) const {
    return fixture_->config().Read(kGeneralSection, key, "absent");
  }

 private slots:
  void init() {
    fixture_.emplace();
    settings_ = GeneralSettings{};
    settings_.decimals = 4;
    settings_.thousands = true;
    settings_.remember = 1;
    settings_.span = 190;
    settings_.gap = 26;
    settings_.perColumn = 14;
    applied_ = 0;
    skinSeenByApplied_.clear();
  }
  void cleanup() {
    delete dialog_;
    fixture_->verifyNothingLeft();
    fixture_.reset();
  }

  void showsTheSettingsInMemoryAndTheFileCaptions() {
    QVERIFY(fixture_->config().WriteKeys({{varnomel::kCaptionSection, "unit5", "力"},
                                          {kGeneralSection, varnomel::kKeyDecimals, "9"}}));
    open();
    QCOMPARE(dialog_->windowTitle(), QStringLiteral("Options"));
    QCOMPARE(dialog_->size(), QSize(302, 454));
    QCOMPARE(number("小数保留位数编辑框"), 4);  // memory, not file
    QCOMPARE(number("跨度编辑框"), 190);
    QCOMPARE(number("上下间隔编辑框"), 26);
    QCOMPARE(number("每列个数编辑框"), 14);
    QVERIFY(child<QCheckBox>("选择框1")->isChecked());
    QVERIFY(child<QCheckBox>("选择框2")->isChecked());
    QCOMPARE(child<QLineEdit>("unit5")->text(), QStringLiteral("力"));
    QCOMPARE(child<QLineEdit>("unit6")->text(), QString());
    // 界面风格 absent: style 1 with its preview.
    QVERIFY(child<QRadioButton>("单选框1")->isChecked());
    QVERIFY(!child<QLabel>("预览框")->pixmap().isNull());
    auto* tabs = child<QTabWidget>("高级选择夹1");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("常规"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("单位类名"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("高级"));
    for (int n = 1; n <= 32; ++n) {
      QLineEdit* box = child<QLineEdit>(("unit" + std::to_string(n)).c_str());
      QCOMPARE(box->property("tag").toString(), QString::number(10000 + n));
      // Placed in the coordinates of the whole tab control, as designed.
      QCOMPARE(
          QRect(box->mapTo(tabs, QPoint(0, 0)), box->size()),
          n <= 16 ? QRect(8, 32 + 16 * (n - 1), 100, 16) : QRect(134, 32 + 16 * (n - 17), 100, 16));
    }
    QCOMPARE(child<QWidget>("每列个数编辑框")->property("tag").toString(),
             QStringLiteral("10035"));
    // The page 常规 holds four more check boxes, the display mode and the line that says why a
    // number of decimals cannot be used: every control stands whole on the page and none covers
    // another.
    QWidget* general = tabs->widget(0);
    const QList<QWidget*> controls = general->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), 16);
    for (QWidget* a : controls) {
      QVERIFY2(general->rect().contains(a->geometry()), qPrintable(a->objectName()));
      for (QWidget* b : controls)
        QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                 qPrintable(a->objectName() + QStringLiteral(" covers ") + b->objectName()));
    }
  }

  void displayModeAndOnlineSwitchesShowAndApply_data() {
    QTest::addColumn<QByteArray>("stored");  // lines of 通用设置
    QTest::addColumn<int>("mode");           // the combo box's index shown
    QTest::addColumn<bool>("messages");
    QTest::addColumn<bool>("rates");
    QTest::newRow("a file from before the keys: fixed decimals, both switches on")
        << QByteArray() << 0 << true << true;
    QTest::newRow("the shipped significant digits, messages off")
        << QByteArray("数值显示方式=有效数字\n显示在线消息=0\n") << 1 << false << true;
    QTest::newRow("rates off") << QByteArray("获取汇率=0\n") << 0 << true << false;
  }
  void displayModeAndOnlineSwitchesShowAndApply() {
    QFETCH(QByteArray, stored);
    QFETCH(int, mode);
    QFETCH(bool, messages);
    QFETCH(bool, rates);
    fixture_->writeSettings(stored);
    settings_ = varnomel::ReadGeneralSettings(fixture_->config().Load());
    open();
    auto* display = child<QComboBox>("数值显示方式框");
    QCOMPARE(display->count(), 2);
    QCOMPARE(display->itemText(0), QStringLiteral("固定小数位"));
    QCOMPARE(display->itemText(1), QStringLiteral("有效数字"));
    QCOMPARE(display->currentIndex(), mode);
    QCOMPARE(child<QCheckBox>("选择框3")->text(), QStringLiteral("显示在线消息"));
    QCOMPARE(child<QCheckBox>("选择框4")->text(), QStringLiteral("获取汇率"));
    QCOMPARE(child<QCheckBox>("选择框3")->isChecked(), messages);
    QCOMPARE(child<QCheckBox>("选择框4")->isChecked(), rates);
    // An Apply that changes nothing keeps every one of them, the shipped 有效数字 included.
    QVERIFY(dialog_->apply());
    QCOMPARE(read(varnomel::kKeyDisplayMode), std::string(mode == 1 ? "有效数字" : "固定小数位"));
    QCOMPARE(read(varnomel::kKeyOnlineMessages), std::string(messages ? "1" : "0"));
    QCOMPARE(read(varnomel::kKeyFetchRates), std::string(rates ? "1" : "0"));
    // Each control changes its own setting, in the file and in memory.
    display->setCurrentIndex(1 - mode);
    child<QCheckBox>("选择框3")->click();
    child<QCheckBox>("选择框4")->click();
    QVERIFY(dialog_->apply());
    QCOMPARE(settings_.display, mode == 1 ? varnomel::DisplayMode::kFixedDecimals
                                          : varnomel::DisplayMode::kSignificantDigits);
    QCOMPARE(settings_.onlineMessages, !messages);
    QCOMPARE(settings_.fetchRates, !rates);
    const GeneralSettings reread = varnomel::ReadGeneralSettings(fixture_->config().Load());
    QCOMPARE(reread.display, settings_.display);
    QCOMPARE(reread.onlineMessages, !messages);
    QCOMPARE(reread.fetchRates, !rates);
  }

  void opensWithTheFocusInItsFirstControlAndClosesOnEscape() {
    open();
    QVERIFY(QTest::qWaitForWindowActive(dialog_));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QCheckBox>("选择框1")));
    // Tab follows the page from top to bottom.
    QStringList order;
    for (int i = 0; i < 8; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"选择框5", "选择框2", "选择框3", "选择框4", "选择框6",
                                 "小数保留位数编辑框", "数值显示方式框", "单选框1"}));
    const QByteArray before = fixture_->fileBytes();
    child<QCheckBox>("选择框1")->click();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(dialog_.isNull() || !dialog_->isVisible());
    QCOMPARE(fixture_->fileBytes(), before);
    QCOMPARE(applied_, 0);
  }

  void labelsNameTheirBoxesAndTheHintsSayAtOnce() {
    open();
    const struct {
      const char* label;
      const char* box;
    } pairs[] = {{"透明标签2", "选择框1"},
                 {"透明标签4", "选择框2"},
                 {"透明标签3", "小数保留位数编辑框"},
                 {"透明标签7", "跨度编辑框"},
                 {"透明标签8", "上下间隔编辑框"},
                 {"透明标签1", "每列个数编辑框"}};
    for (const auto& pair : pairs)
      QCOMPARE(child<QLabel>(pair.label)->buddy(), child<QWidget>(pair.box));
    for (const QCheckBox* box : dialog_->findChildren<QCheckBox*>())
      QVERIFY2(!box->text().isEmpty(), qPrintable(box->objectName()));
    QCOMPARE(child<QLabel>("透明标签20")->text(), QStringLiteral("设置在点击应用后立即生效！"));
    QVERIFY(child<QLabel>("透明标签9")
                ->text()
                .endsWith(QStringLiteral("（所有设置点击应用后立即生效）")));
    QVERIFY(!child<QLabel>("透明标签9")->text().contains(QStringLiteral("重启")));
  }

  void optionBoxesShowTheirTextWhole() {
    open();
    auto* box = child<QLineEdit>("unit1");
    QCOMPARE(box->height(), 16);
    for (const QString& text : {QStringLiteral("88"), QStringLiteral("长度")}) {
      box->setText(text);
      // The ink stays clear of the border lines, about as much room above as below, and starts
      // clear of the left border.
      const QImage picture = box->grab().toImage();
      int top = -1, bottom = -1, left = -1;
      for (int y = 1; y < picture.height() - 1; ++y)
        for (int x = 1; x < picture.width() - 1; ++x)
          if (qGray(picture.pixel(x, y)) < 100) {
            if (top < 0) top = y;
            bottom = y;
            if (left < 0 || x < left) left = x;
          }
      const QString where = QStringLiteral("%1: ink rows %2 ... %3").arg(text).arg(top).arg(bottom);
      QVERIFY2(top > 1 && bottom < picture.height() - 2, qPrintable(where));
      QVERIFY2(std::abs((top - 1) - (picture.height() - 2 - bottom)) <= 2, qPrintable(where));
      QVERIFY2(left >= 3, qPrintable(where));
    }
  }

  void thePlainLookSelectsNoSkinAndApplyKeepsIt() {
    QVERIFY(fixture_->config().Write(kGeneralSection, varnomel::kKeySkin, "0"));
    open();
    for (const char* name : {"单选框1", "单选框2", "单选框3"})
      QVERIFY(!child<QRadioButton>(name)->isChecked());
    QVERIFY(child<QLabel>("预览框")->pixmap().isNull());
    QVERIFY(dialog_->apply());
    QCOMPARE(read(varnomel::kKeySkin), std::string("0"));
  }

  // A typed number the program cannot use: said beside its box, and neither 确定, 应用 nor Enter
  // saves anything until it is one it can use.
  void numbersOutsideTheirRangeAreRefusedWithAReason_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("otherBox");  // a box whose value then cannot be used either
    QTest::newRow("99 decimals") << "小数保留位数编辑框"
                                 << "99"
                                 << "须在 0 到 15 之间" << QString();
    QTest::newRow("a negative number of decimals") << "小数保留位数编辑框"
                                                   << "-1"
                                                   << "须在 0 到 15 之间" << QString();
    // The page is 756 x 380 pixels; 49 units at 190 pixels from column to column need 13 rows.
    QTest::newRow("no units per column") << "每列个数编辑框"
                                         << "0"
                                         << "须在 13 到 14 之间" << QString();
    QTest::newRow("more rows than the page holds at that distance")
        << "每列个数编辑框"
        << "20"
        << "须在 13 到 14 之间"
        << "上下间隔编辑框";
    QTest::newRow("rows too far apart for the page") << "上下间隔编辑框"
                                                     << "40"
                                                     << "须在 16 到 26 之间"
                                                     << "每列个数编辑框";
    QTest::newRow("no vertical distance") << "上下间隔编辑框"
                                          << "0"
                                          << "须在 16 到 26 之间"
                                          << "每列个数编辑框";
    QTest::newRow("columns beyond the page") << "跨度编辑框"
                                             << "400"
                                             << "须在 152 到 196 之间"
                                             << "每列个数编辑框";
    QTest::newRow("an empty box") << "跨度编辑框" << ""
                                  << "须是一个整数" << QString();
  }
  void numbersOutsideTheirRangeAreRefusedWithAReason() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    QFETCH(QString, otherBox);
    const QByteArray before = fixture_->fileBytes();
    open();
    QVERIFY(QTest::qWaitForWindowActive(dialog_));
    for (const char* name : {"小数保留位数编辑框", "跨度编辑框", "上下间隔编辑框", "每列个数编辑框"})
      QCOMPARE(dialog_->reason(QString::fromUtf8(name)), QString());
    type(box.toUtf8().constData(), typed);
    QCOMPARE(child<QSpinBox>(box.toUtf8().constData())->text(), typed);  // kept as typed
    QCOMPARE(dialog_->reason(box), reason);
    auto* label = child<QLabel>((box.left(box.size() - 3) + QStringLiteral("原因")).toUtf8());
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), reason);
    if (!otherBox.isEmpty()) QVERIFY(!dialog_->reason(otherBox).isEmpty());
    QVERIFY(!child<QPushButton>("确认")->isEnabled());
    QVERIFY(!child<QPushButton>("应用")->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog_ && dialog_->isVisible());
    QVERIFY(!dialog_->apply());
    QCOMPARE(applied_, 0);
    QCOMPARE(fixture_->fileBytes(), before);
  }

  // The joint layout check follows the other boxes: a count that needs less room between rows
  // becomes usable when the distance is made smaller.
  void aLayoutBecomesUsableWhenTheOtherValueMakesRoom() {
    open();
    QVERIFY(QTest::qWaitForWindowActive(dialog_));
    type("每列个数编辑框", QStringLiteral("20"));
    QVERIFY(!child<QPushButton>("确认")->isEnabled());
    type("上下间隔编辑框", QStringLiteral("17"));
    QCOMPARE(dialog_->reason(QStringLiteral("每列个数编辑框")), QString());
    QCOMPARE(dialog_->reason(QStringLiteral("上下间隔编辑框")), QString());
    QVERIFY(child<QPushButton>("确认")->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!dialog_);
    QCOMPARE(read(varnomel::kKeyPerColumn), std::string("20"));
    QCOMPARE(read(varnomel::kKeyGap), std::string("17"));
    QCOMPARE(settings_.perColumn, 20);
    QCOMPARE(settings_.gap, 17);
  }

  // Values a hand-edited file holds that the program cannot use are shown as the nearest ones it
  // can, a line says so, and only saving writes them back.
  void outOfRangeValuesOfTheFileAreShownAsReadAndSaidSo() {
    fixture_->writeSettings("小数保留位数=99\n每列个数=5\n跨度=245\n上下间隔=20\n界面风格=7\n");
    const varnomel::PageRoom page = varnomel::ui::testing::MainWindowPage();
    settings_ = varnomel::ReadGeneralSettings(fixture_->config().Load(), &page);
    const QByteArray before = fixture_->fileBytes();
    open();
    QCOMPARE(number("小数保留位数编辑框"), 15);
    QCOMPARE(number("每列个数编辑框"), 13);
    QCOMPARE(number("跨度编辑框"), 196);
    QVERIFY(child<QRadioButton>("单选框3")->isChecked());
    for (const char* name : {"小数保留位数编辑框", "每列个数编辑框", "跨度编辑框"})
      QCOMPARE(dialog_->reason(QString::fromUtf8(name)), QString());
    auto* note = child<QLabel>("设置范围提示");
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("4 项设置超出可用范围，已按最接近的值读取"));
    QCOMPARE(note->toolTip(), QStringLiteral("小数保留位数=99 不在 0 到 15 之间，按 15 使用\n"
                                             "跨度=245 不在 152 到 196 之间，按 196 使用\n"
                                             "每列个数=5 不在 13 到 22 之间，按 13 使用\n"
                                             "界面风格=7 不在 0 到 3 之间，按 3 使用\n"
                                             "点击“应用”或“确定”后写回 config.dat。"));
    QVERIFY(child<QPushButton>("确认")->isEnabled());
    QCOMPARE(fixture_->fileBytes(), before);  // reading and showing write nothing
    child<QPushButton>("应用")->click();
    QCOMPARE(read(varnomel::kKeyDecimals), std::string("15"));
    QCOMPARE(read(varnomel::kKeyPerColumn), std::string("13"));
    QCOMPARE(read(varnomel::kKeySpan), std::string("196"));
    QCOMPARE(read(varnomel::kKeySkin), std::string("3"));
    QVERIFY(!note->isVisible());
    QVERIFY(settings_.adjusted.empty());
  }

  // Enter presses 确定 wherever the focus is that does not take Enter itself; Esc is 取消.
  void enterPressesOkFromEveryKindOfControl_data() {
    QTest::addColumn<QString>("focused");
    QTest::newRow("a check box") << "选择框2";
    QTest::newRow("a number box") << "小数保留位数编辑框";
    QTest::newRow("a caption box") << "unit3";
    QTest::newRow("the display mode") << "数值显示方式框";
    QTest::newRow("a skin") << "单选框2";
  }
  void enterPressesOkFromEveryKindOfControl() {
    QFETCH(QString, focused);
    open();
    QVERIFY(QTest::qWaitForWindowActive(dialog_));
    child<QCheckBox>("选择框5")->setChecked(true);
    QWidget* control = child<QWidget>(focused.toUtf8().constData());
    child<QTabWidget>("高级选择夹1")->setCurrentWidget(control->parentWidget());
    control->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(control->hasFocus());
    QTest::keyClick(control, Qt::Key_Return);
    QTRY_VERIFY(!dialog_);
    QCOMPARE(applied_, 1);
    QCOMPARE(read(varnomel::kKeyWan), std::string("1"));
    QVERIFY(settings_.wan);
  }

  void applyWritesFlagsSkinAndCaptions() {
    open();
    child<QCheckBox>("选择框1")->setChecked(false);
    child<QCheckBox>("选择框2")->setChecked(false);
    child<QRadioButton>("单选框2")->click();
    child<QLineEdit>("unit3")->setText(QStringLiteral("体积"));
    child<QPushButton>("应用")->click();
    QCOMPARE(read(varnomel::kKeyThousands), std::string("0"));
    QCOMPARE(read(varnomel::kKeyRemember), std::string("0"));
    QCOMPARE(read(varnomel::kKeySkin), std::string("2"));
    QVERIFY(!settings_.thousands);
    QCOMPARE(settings_.remember, 0);
    // The main window is re-skinned after 界面风格 reached the file.
    QCOMPARE(skinSeenByApplied_, std::string("2"));
    QCOMPARE(fixture_->config().Read(varnomel::kCaptionSection, "unit3"), std::string("体积"));
    // A cleared caption box writes an empty value, not an absent key.
    QCOMPARE(fixture_->config().Read(varnomel::kCaptionSection, "unit5", "absent"), std::string());

    child<QCheckBox>("选择框1")->setChecked(true);
    child<QCheckBox>("选择框2")->setChecked(true);
    child<QPushButton>("应用")->click();
    QCOMPARE(read(varnomel::kKeyThousands), std::string("1"));
    QCOMPARE(read(varnomel::kKeyRemember), std::string("1"));
    QVERIFY(settings_.thousands);
    QCOMPARE(settings_.remember, 1);
    QCOMPARE(applied_, 2);
  }

  void previewAndCancelWriteNothing() {
    QVERIFY(fixture_->config().Write(kGeneralSection, varnomel::kKeySkin, "1"));
    const QByteArray before = fixture_->fileBytes();
    open();
    const QImage first = child<QLabel>("预览框")->pixmap().toImage();
    child<QRadioButton>("单选框3")->click();
    QVERIFY(child<QLabel>("预览框")->pixmap().toImage() != first);
    type("小数保留位数编辑框", QStringLiteral("8"));
    child<QPushButton>("取消")->click();
    QTRY_VERIFY(!dialog_);  // closed and destroyed
    QCOMPARE(fixture_->fileBytes(), before);
    QCOMPARE(applied_, 0);
    QCOMPARE(settings_.decimals, 4);
  }

  void closeButtonWritesNothing() {
    const QByteArray before = fixture_->fileBytes();
    open();
    type("跨度编辑框", QStringLiteral("1"));
    child<QAbstractButton>("控件_图形按钮_关闭")->click();
    QTRY_VERIFY(!dialog_);
    QCOMPARE(fixture_->fileBytes(), before);
    QCOMPARE(settings_.span, 190);
  }

  void okAppliesAndCloses() {
    open();
    type("每列个数编辑框", QStringLiteral("16"));
    type("上下间隔编辑框", QStringLiteral("22"));
    child<QPushButton>("确认")->click();
    QTRY_VERIFY(!dialog_);
    QCOMPARE(read(varnomel::kKeyPerColumn), std::string("16"));
    QCOMPARE(read(varnomel::kKeyGap), std::string("22"));
    QCOMPARE(read(varnomel::kKeySpan), std::string("190"));
    QCOMPARE(read(varnomel::kKeyDecimals), std::string("4"));
    QCOMPARE(settings_.perColumn, 16);
    QCOMPARE(settings_.gap, 22);
    QCOMPARE(applied_, 1);
  }

  void reopeningShowsTheAppliedValues() {
    open();
    type("小数保留位数编辑框", QStringLiteral("2"));
    child<QRadioButton>("单选框3")->click();
    child<QPushButton>("确认")->click();
    QTRY_VERIFY(!dialog_);
    open();
    QCOMPARE(number("小数保留位数编辑框"), 2);
    QVERIFY(child<QRadioButton>("单选框3")->isChecked());
    type("小数保留位数编辑框", QStringLiteral("6"));
    child<QPushButton>("取消")->click();
    QTRY_VERIFY(!dialog_);
    open();
    QCOMPARE(number("小数保留位数编辑框"), 2);
  }

  void editBoxesAreWhiteOnlyWhileFocused() {
    open();
    dialog_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog_));
    const QList<QWidget*> boxes = dialog_->findChildren<QWidget*>();
    QList<QWidget*> tagged;
    for (QWidget* box : boxes)
      if (box->property("tag").isValid()) tagged << box;
    QCOMPARE(tagged.size(), 36);
    const QColor grey(236, 236, 236);
    auto* tabs = child<QTabWidget>("高级选择夹1");
    for (QWidget* box : tagged) {
      tabs->setCurrentWidget(box->parentWidget());
      box->setFocus(Qt::TabFocusReason);
      QTRY_VERIFY(box->hasFocus());
      for (QWidget* other : tagged) {
        QCOMPARE(other->palette().color(QPalette::Base), other == box ? QColor(Qt::white) : grey);
      }
    }
  }

  void aFailedWriteIsReportedOnceAndOkStaysOpen() {
    varnomel::ui::testing::BreakableConfig store(fixture_->dirPath());
    QVERIFY(store.config().Write(kGeneralSection, varnomel::kKeyDecimals, "4"));
    open(&store.config());
    const QString aside = store.breakWrites();
    QVERIFY(!aside.isEmpty());
    QVERIFY(!ConfigFile(store.path().toStdString()).Write("probe", "k", "v"));
    type("小数保留位数编辑框", QStringLiteral("5"));
    child<QPushButton>("确认")->click();
    const QList<Message> shown = fixture_->takeMessages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("失败")), qPrintable(shown[0].text));
    QVERIFY(dialog_);  // still open, nothing typed is lost
    QCOMPARE(number("小数保留位数编辑框"), 5);
    QCOMPARE(settings_.decimals, 5);
    QCOMPARE(ConfigFile(aside.toStdString()).Read(kGeneralSection, varnomel::kKeyDecimals),
             std::string("4"));
    delete dialog_;  // before `store`, which it refers to
  }
};

QTEST_MAIN(OptionsTest)
#include "options_test.moc"
