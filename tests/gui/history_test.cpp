// What the main window remembers: a conversion enters the history when its field's editing
// finishes, the history window types an entry back, and the 常用 units stand first on their page.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "core/config/favourites.h"
#include "core/config/history.h"
#include "core/config/settings.h"
#include "tests/support/guifixture.h"
#include "ui/categorypages.h"
#include "ui/findbox.h"
#include "ui/historywindow.h"
#include "ui/inputfield.h"

using namespace varnomel;
using namespace varnomel::ui;
using varnomel::ui::testing::GuiFixture;
using varnomel::ui::testing::Message;
using varnomel::ui::testing::TypeKeys;

namespace {

constexpr int kMetre = 2, kCentimetre = 3, kKilometre = 4, kMillimetre = 5, kFoot = 6, kChi = 14;
// Longer than any test runs: the pause fires only when a test drives it.
constexpr std::chrono::hours kNoPause{1};

InputField* Field(MainWindow& window, int unit) {
  return static_cast<InputField*>(window.fieldForUnit(unit));
}

void Focus(QLineEdit* field) {
  QTest::mouseClick(field, Qt::LeftButton);
  QVERIFY(field->hasFocus());
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
}

// Runs `open`, and once its modal window is up, `drive` on it; the window is closed in the end
// whatever `drive` did, so that a failing check cannot leave the test in the modal loop.
void RunModal(const std::function<void()>& open, const std::function<void(QWidget*)>& drive) {
  QTimer::singleShot(0, [drive] {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    QVERIFY(modal);
    drive(modal);
    if (modal) modal->close();
  });
  open();
}

QString Today(const QDateTime& when) { return HistoryTimeText(when, QDateTime::currentDateTime()); }

}  // namespace

class HistoryTest : public QObject {
  Q_OBJECT

  std::unique_ptr<GuiFixture> fixture_;
  std::unique_ptr<MainWindow> window_;

  MainWindow& start(const QByteArray& general = "跨度=245\n上下间隔=20\n每列个数=17\n",
                    const QByteArray& more = {}) {
    fixture_->writeSettings(general);
    if (!more.isEmpty()) {
      QFile file(fixture_->configPath());
      if (file.open(QIODevice::Append)) file.write(more);
    }
    return open(kNoPause);
  }
  MainWindow& shipped(std::chrono::milliseconds pause = kNoPause) {
    fixture_->copyConfig(QStringLiteral(VARNOMEL_SHIPPED_CONFIG));
    return open(pause);
  }
  MainWindow& open(std::chrono::milliseconds pause) {
    MainWindowOptions options = fixture_->options();
    options.editPause = pause;
    window_ = std::make_unique<MainWindow>(options);
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) qWarning("main window did not become active");
    window_->showCategory(1);
    return *window_;
  }
  QString historyFile() const { return fixture_->dirPath() + QStringLiteral("/history.txt"); }

 private slots:
  void initTestCase() { testing::UseProductLook(); }
  void init() { fixture_ = std::make_unique<GuiFixture>(GuiFixture::ModalWindows::LeaveToTest); }
  void cleanup() {
    window_.reset();
    fixture_->verifyNothingLeft();
    fixture_.reset();
  }

  void anEntryIsRecordedWhenEditingFinishesNotOnEachKeystroke_data() {
    QTest::addColumn<QString>("finish");
    QTest::newRow("by Enter") << "enter";
    QTest::newRow("by the focus leaving the field") << "leave";
    QTest::newRow("by two seconds without a keystroke") << "pause";
  }
  void anEntryIsRecordedWhenEditingFinishesNotOnEachKeystroke() {
    QFETCH(QString, finish);
    MainWindow& window = shipped(finish == "pause" ? std::chrono::milliseconds(2000) : kNoPause);
    InputField* chi = Field(window, kChi);
    Focus(chi);
    if (finish == "pause") {
      // One commit of an input method: no event loop runs before the checks below.
      QInputMethodEvent commit;
      commit.setCommitString(QStringLiteral("5尺3寸"));
      QApplication::sendEvent(chi, &commit);
    } else {
      TypeKeys(chi, QStringLiteral("5尺3寸"));
    }
    QCOMPARE(Field(window, kMetre)->text(), QStringLiteral("1.76667"));
    QVERIFY(window.history().entries().empty());

    if (finish == "enter") {
      QTest::keyClick(chi, Qt::Key_Return);
    } else if (finish == "leave") {
      QTest::keyClick(chi, Qt::Key_Tab);
      QVERIFY(!chi->hasFocus());
    } else {
      auto* pause = window.findChild<QTimer*>(QStringLiteral("编辑停顿"));
      QVERIFY(pause && pause->isActive());
      QCOMPARE(pause->interval(), 2000);
      // The pause, driven rather than waited for.
      pause->setInterval(0);
      pause->start();
      QTRY_COMPARE(window.history().entries().size(), std::size_t{1});
      QVERIFY(chi->hasFocus());
    }
    const std::vector<HistoryEntry> entries = window.history().entries();
    QCOMPARE(entries.size(), std::size_t{1});
    QCOMPARE(entries[0].category, 1);
    QCOMPARE(entries[0].unit, kChi);
    QCOMPARE(QString::fromStdString(entries[0].unitName), QStringLiteral("市尺"));
    QCOMPARE(QString::fromStdString(entries[0].text), QStringLiteral("5尺3寸"));
    QVERIFY(qAbs(entries[0].time - QDateTime::currentSecsSinceEpoch()) < 3600);
    // Written beside config.dat for the next start.
    QCOMPARE(GuiFixture::fileBytes(historyFile()),
             QByteArray::fromStdString(HistoryFileText(entries)));

    // Finishing again without typing, or typing the same again, adds nothing.
    QTest::mouseClick(chi, Qt::LeftButton);
    QTest::keyClick(chi, Qt::Key_Return);
    chi->selectAll();
    TypeKeys(chi, QStringLiteral("5尺3寸"));
    QTest::keyClick(chi, Qt::Key_Tab);
    QCOMPARE(window.history().entries().size(), std::size_t{1});
  }

  void aTextThatDoesNotReadIsNoEntry_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("refused") << "5，5";
    QTest::newRow("the beginning of a quantity") << "5尺+";
    QTest::newRow("nothing") << "";
  }
  void aTextThatDoesNotReadIsNoEntry() {
    QFETCH(QString, typed);
    MainWindow& window = shipped();
    InputField* chi = Field(window, kChi);
    Focus(chi);
    TypeKeys(chi, typed.isEmpty() ? QStringLiteral("1") : typed);
    if (typed.isEmpty()) QTest::keyClick(chi, Qt::Key_Backspace);
    QTest::keyClick(chi, Qt::Key_Tab);
    QVERIFY(window.history().entries().empty());
    QVERIFY(!QFile::exists(historyFile()));
  }

  void theHistoryTypesAnAmountBackIntoItsField() {
    MainWindow& window = shipped();
    InputField* chi = Field(window, kChi);
    Focus(chi);
    TypeKeys(chi, QStringLiteral("5尺3寸"));
    QTest::keyClick(chi, Qt::Key_Tab);
    InputField* metre = Field(window, kMetre);
    Focus(metre);
    TypeKeys(metre, QStringLiteral("2"));
    QTest::keyClick(metre, Qt::Key_Return);
    QCOMPARE(chi->text(), QStringLiteral("6"));  // 2 米 shown in 市尺
    window.showCategory(5);

    QStringList rows;
    RunModal([&] { QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier); },
             [&](QWidget* modal) {
               QCOMPARE(modal->objectName(), QStringLiteral("历史"));
               auto* history = qobject_cast<HistoryWindow*>(modal);
               QVERIFY(history);
               rows = history->shownRows();
               auto* list = modal->findChild<QListWidget*>(QStringLiteral("历史列表"));
               QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
               QTest::keyClick(list, Qt::Key_Down);
               QTest::keyClick(list, Qt::Key_Return);
             });
    const QDateTime now = QDateTime::currentDateTime();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0], QStringLiteral("2 米 → 长度 · ") + Today(now));
    QCOMPARE(rows[1], QStringLiteral("5尺3寸 市尺 → 长度 · ") + Today(now));
    // The page of 长度, with the amount in 市尺 again and every other field from it.
    QCOMPARE(window.shownPage(), 0);
    QCOMPARE(chi->text(), QStringLiteral("5尺3寸"));
    QCOMPARE(metre->text(), QStringLiteral("1.76667"));
    QTRY_VERIFY(chi->hasFocus());
    QVERIFY(!chi->isRefused());
    // Typed back is no new conversion.
    QTest::keyClick(chi, Qt::Key_Tab);
    QCOMPARE(window.history().entries().size(), std::size_t{2});
  }

  void theListFiltersRemovesAndEmpties() {
    MainWindow& window = start();
    History& history = window.history();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    history.add({now - 60, 1, kMetre, "米", "3米20厘米"});
    history.add({now - 30, 1, kFoot, "英尺(ft)", "5'11\""});
    history.add({now, 4, 152, "摄氏度", "36.6"});
    HistoryWindow shown(fixture_->config(), history, window.categoryCaptions(), true);
    shown.show();
    QVERIFY(QTest::qWaitForWindowActive(&shown));
    QCOMPARE(shown.shownRows().size(), 3);
    auto* list = shown.findChild<QListWidget*>(QStringLiteral("历史列表"));
    auto* filter = shown.findChild<QLineEdit*>(QStringLiteral("历史筛选框"));
    // Typing in the list goes into the filter box; letter case and full width do not count.
    QTest::keyClick(list, Qt::Key_F);
    QCOMPARE(filter->text(), QStringLiteral("f"));
    QCOMPARE(shown.shownRows(), QStringList{QStringLiteral("5'11\" 英尺(ft) → 长度 · ") +
                                            Today(QDateTime::fromSecsSinceEpoch(now - 30))});
    filter->setText(QStringLiteral("长度"));
    QCOMPARE(shown.shownRows().size(), 2);
    filter->setText(QStringLiteral("斤"));
    QVERIFY(list->isHidden());
    auto* hint = shown.findChild<QLabel*>(QStringLiteral("历史提示"));
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("没有与“斤”相符的记录。"));
    filter->clear();

    // Delete removes the current entry, from the file too.
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(shown.shownRows().size(), 2);
    QCOMPARE(history.entries().back().text, std::string("5'11\""));
    History reread(history.path());
    reread.load();
    QCOMPARE(reread.entries().size(), std::size_t{2});

    // 清除历史 asks first; cancelled, nothing goes.
    auto* clear = shown.findChild<QAbstractButton*>(QStringLiteral("清除历史"));
    clear->click();
    QCOMPARE(fixture_->takeMessages(),
             (QList<Message>{{QStringLiteral("清除全部 2 条历史记录？清除后不能恢复。"),
                              QStringLiteral("历史")}}));
    QCOMPARE(history.entries().size(), std::size_t{2});
    fixture_->answerNextQuestion(QStringLiteral("清除"));
    clear->click();
    fixture_->takeMessages();
    QVERIFY(history.entries().empty());
    QVERIFY(!QFile::exists(historyFile()));
    QVERIFY(list->isHidden());
    QVERIFY2(hint->text().startsWith(QStringLiteral("还没有历史记录。")), qPrintable(hint->text()));
  }

  void anEntryIsChosenByDoubleClickOrByEnterInTheFilter_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("a double-click on its row") << true;
    QTest::newRow("Enter in the filter box, on the first row left") << false;
  }
  void anEntryIsChosenByDoubleClickOrByEnterInTheFilter() {
    QFETCH(bool, doubleClick);
    MainWindow& window = start();
    History& history = window.history();
    history.add({100, 1, kMetre, "米(m)", "3米20厘米"});
    history.add({200, 4, 152, "摄氏度", "36.6"});
    auto* shown = new HistoryWindow(fixture_->config(), history, window.categoryCaptions(), true);
    QPointer<HistoryWindow> alive = shown;
    std::optional<HistoryEntry> chosen;
    connect(shown, &HistoryWindow::entryChosen, this, [&](const HistoryEntry& e) { chosen = e; });
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    auto* list = shown->findChild<QListWidget*>(QStringLiteral("历史列表"));
    if (doubleClick) {
      // As a mouse gives it: a click, then the second press that makes it a double-click.
      const QPoint row = list->visualItemRect(list->item(1)).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    } else {
      auto* filter = shown->findChild<QLineEdit*>(QStringLiteral("历史筛选框"));
      filter->setFocus();
      QTest::keyClicks(filter, QStringLiteral("cm"));  // 厘米(cm) is not in the rows: nothing
      QVERIFY(list->isHidden());
      QTest::keyClick(filter, Qt::Key_Return);
      QVERIFY(!chosen);
      filter->setText(QStringLiteral("米"));
      QTest::keyClick(filter, Qt::Key_Return);
    }
    QVERIFY(chosen);
    QCOMPARE(chosen->text, std::string("3米20厘米"));
    QTRY_VERIFY(!alive || !alive->isVisible());
  }

  void theFirstStartSaysHowAnEntryGetsThere_data() {
    QTest::addColumn<bool>("recording");
    QTest::addColumn<QString>("begins");
    QTest::newRow("recording") << true << "还没有历史记录。\n\n在任一单位的输入框中输入数值后";
    QTest::newRow("recording off") << false << "记录历史已关闭，不会记下换算。";
  }
  void theFirstStartSaysHowAnEntryGetsThere() {
    QFETCH(bool, recording);
    QFETCH(QString, begins);
    MainWindow& window = start();
    HistoryWindow shown(fixture_->config(), window.history(), window.categoryCaptions(), recording);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QVERIFY(shown.findChild<QListWidget*>(QStringLiteral("历史列表"))->isHidden());
    auto* hint = shown.findChild<QLabel*>(QStringLiteral("历史提示"));
    QVERIFY(hint->isVisible());
    QVERIFY2(hint->text().startsWith(begins), qPrintable(hint->text()));
    QVERIFY(!shown.findChild<QAbstractButton*>(QStringLiteral("清除历史"))->isEnabled());
  }

  // Two notes at once (recording off, damaged lines) show whole: the list gives up the room.
  void aLongNoteShowsWholeAboveTheButtons() {
    MainWindow& window = start();
    QFile file(historyFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(HistoryFileText(
                   {{1700000000, 1, kMetre, "米", "2"}, {1700000100, 1, kMetre, "米", "3"}})) +
               "damaged\nalso\tdamaged\n");
    file.close();
    window.history().load();
    HistoryWindow shown(fixture_->config(), window.history(), window.categoryCaptions(), false);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    auto* note = shown.findChild<QLabel*>(QStringLiteral("历史说明"));
    auto* list = shown.findChild<QListWidget*>(QStringLiteral("历史列表"));
    auto* clear = shown.findChild<QWidget*>(QStringLiteral("清除历史"));
    QVERIFY(note->text().contains(QStringLiteral("记录历史已关闭")));
    QVERIFY2(note->text().contains(QStringLiteral("2 行已损坏")), qPrintable(note->text()));
    QVERIFY(note->heightForWidth(note->width()) <= note->height());
    QVERIFY(!note->geometry().intersects(list->geometry()));
    QVERIFY(note->geometry().bottom() < clear->geometry().top());
    QCOMPARE(list->count(), 2);
  }

  void offNothingIsRecordedAndTheFileGoesAfterAsking() {
    MainWindow& window = start();
    InputField* metre = Field(window, kMetre);
    Focus(metre);
    TypeKeys(metre, QStringLiteral("2"));
    QTest::keyClick(metre, Qt::Key_Return);
    QVERIFY(QFile::exists(historyFile()));

    // Turned off and the entries kept: the file stays, and nothing more is written to it.
    GeneralSettings off = window.settings();
    off.history = false;
    fixture_->answerNextQuestion(QStringLiteral("保留"));
    window.takeSettings(off);
    QCOMPARE(fixture_->takeMessages(),
             (QList<Message>{{QStringLiteral("记录历史已关闭。已记下的 1 条历史是否一并删除？"),
                              QStringLiteral("历史")}}));
    const QByteArray kept = GuiFixture::fileBytes(historyFile());
    Focus(metre);
    TypeKeys(metre, QStringLiteral("3"));
    QTest::keyClick(metre, Qt::Key_Return);
    QCOMPARE(GuiFixture::fileBytes(historyFile()), kept);
    QCOMPARE(window.history().entries().size(), std::size_t{1});

    // On and off again, answered 删除: the file is removed.
    GeneralSettings on = off;
    on.history = true;
    window.takeSettings(on);
    fixture_->answerNextQuestion(QStringLiteral("删除"));
    window.takeSettings(off);
    fixture_->takeMessages();
    QVERIFY(!QFile::exists(historyFile()));
    QVERIFY(window.history().entries().empty());
  }

  void offFromTheFileAtStart() {
    MainWindow& window = start("跨度=245\n上下间隔=20\n每列个数=17\n记录历史=0\n");
    InputField* metre = Field(window, kMetre);
    Focus(metre);
    TypeKeys(metre, QStringLiteral("2"));
    QTest::keyClick(metre, Qt::Key_Tab);
    QVERIFY(window.history().entries().empty());
    QVERIFY(!QFile::exists(historyFile()));
  }

  void withoutAConfigDatTheHistoryIsKeptInMemory() {
    MainWindow& window = start();
    QVERIFY(QFile::remove(fixture_->configPath()));
    InputField* metre = Field(window, kMetre);
    Focus(metre);
    TypeKeys(metre, QStringLiteral("2"));
    QTest::keyClick(metre, Qt::Key_Return);
    QCOMPARE(window.history().entries().size(), std::size_t{1});
    QVERIFY(window.history().path().empty());
    QVERIFY(!QFile::exists(historyFile()));
  }

  // The units of the history and the 常用 ones come before the others the find box matches as
  // well.
  void theFindBoxPutsTheUsersUnitsFirst() {
    MainWindow& window = shipped();
    FindBox* box = window.findBox();
    const auto rows = [&] {
      box->activate();
      box->selectAll();
      TypeKeys(box, QStringLiteral("英"));
      QStringList texts;
      for (int i = 0; i < box->matchList()->count(); ++i) texts << box->matchList()->item(i)->text();
      box->clear();
      return texts;
    };
    const auto place = [](const QStringList& texts, const QString& unit) {
      for (int i = 0; i < texts.size(); ++i)
        if (texts[i].startsWith(unit + QStringLiteral(" — "))) return i;
      return -1;
    };
    const QStringList before = rows();
    const int fathom = place(before, QStringLiteral("英寻")), stone = place(before, QStringLiteral("英石"));
    QVERIFY2(fathom > 1 && stone > 1, qPrintable(before.join(QLatin1Char('|'))));

    // 10 英寻 converted: the history brings 英寻 forward.
    const Category& length = window.pages()->category(1);
    int fathomUnit = 0;
    for (const Unit& unit : length.units)
      if (unit.name == "英寻") fathomUnit = unit.index;
    Focus(Field(window, fathomUnit));
    TypeKeys(Field(window, fathomUnit), QStringLiteral("10"));
    QTest::keyClick(Field(window, fathomUnit), Qt::Key_Return);
    QCOMPARE(window.history().entries().size(), std::size_t{1});
    const QStringList afterHistory = rows();
    QCOMPARE(afterHistory.size(), before.size());
    QVERIFY2(place(afterHistory, QStringLiteral("英寻")) < fathom, qPrintable(afterHistory.join('|')));

    // Marked 常用 on the 质量 page, 英石 comes forward too.
    window.showCategory(5);
    int stoneUnit = 0;
    for (const Unit& unit : window.pages()->category(5).units)
      if (unit.name == "英石") stoneUnit = unit.index;
    {
      // Gone before the page is built again with its fields.
      std::unique_ptr<QMenu> menu(window.pages()->fieldMenu(Field(window, stoneUnit)));
      for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("设为常用")) a->trigger();
    }
    QTRY_VERIFY(window.pages()->isFavourite(stoneUnit));
    QVERIFY(place(rows(), QStringLiteral("英石")) < stone);
  }

  void favouritesStandFirstInTheOrderMarked() {
    MainWindow& window = start("跨度=245\n上下间隔=20\n每列个数=17\n", "[常用单位]\nunit1=5,3\n");
    const auto placeOf = [&](int unit) { return (Field(window, unit)->pos().y() - 20) / 20; };
    QCOMPARE((QList<int>{placeOf(kMillimetre), placeOf(kCentimetre), placeOf(kMetre),
                         placeOf(kKilometre), placeOf(kFoot)}),
             (QList<int>{0, 1, 2, 3, 4}));
    CategoryPages* pages = window.pages();
    QVERIFY(pages->favouriteMark(kMillimetre) && pages->favouriteMark(kMillimetre)->isVisible());
    QVERIFY(pages->favouriteMark(kCentimetre));
    QVERIFY(!pages->favouriteMark(kMetre));
    QCOMPARE(Field(window, kMillimetre)->accessibleName(),
             QStringLiteral("毫米(mm)（长度，常用）"));
    // The first field is the first 常用 one, and Tab goes down the page as it stands.
    QCOMPARE(pages->firstField(1), Field(window, kMillimetre));
    Field(window, kMillimetre)->setFocus();
    QTRY_VERIFY(Field(window, kMillimetre)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Field(window, kCentimetre)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Field(window, kMetre)));

    // Marked from its menu, 英尺 comes after the other two; unmarked, 毫米 goes back to its key.
    const auto choose = [&](int unit, const QString& item) {
      std::unique_ptr<QMenu> menu(pages->fieldMenu(Field(window, unit)));
      QAction* action = nullptr;
      for (QAction* a : menu->actions())
        if (a->text() == item) action = a;
      QVERIFY2(action, qPrintable(item));
      action->trigger();
    };
    choose(kFoot, QStringLiteral("设为常用"));
    QTRY_VERIFY(pages->isFavourite(kFoot));
    QCOMPARE(placeOf(kFoot), 2);
    QCOMPARE(ConfigFile(fixture_->configPath().toStdString()).Read(kFavouriteSection, "unit1"),
             std::string("5,3,6"));
    choose(kMillimetre, QStringLiteral("取消常用"));
    QTRY_VERIFY(!pages->isFavourite(kMillimetre));
    QCOMPARE((QList<int>{placeOf(kCentimetre), placeOf(kFoot), placeOf(kMetre), placeOf(kKilometre),
                         placeOf(kMillimetre)}),
             (QList<int>{0, 1, 2, 3, 4}));
    QVERIFY(!pages->favouriteMark(kMillimetre));

    // The unit manager deletes 厘米: it leaves the list, and 英尺 keeps its mark at its new key.
    QVERIFY(SaveUnits(fixture_->config(), 1,
                      {{"米(m)", "1"},
                       {"千米(km)", "0.001"},
                       {"毫米(mm)", "1000"},
                       {"英尺(ft)", "3.2808398950131"}}));
    window.rebuildCategory(1);
    const int foot = 5;  // 英尺's key now
    QCOMPARE(QString::fromStdString(window.pages()->category(1).unit(foot)->name),
             QStringLiteral("英尺(ft)"));
    QVERIFY(pages->isFavourite(foot));
    QCOMPARE(placeOf(foot), 0);
    QVERIFY(pages->favouriteMark(foot));
    QCOMPARE(placeOf(kMetre), 1);
  }
};

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
