// The instant calculator: keys at the caret, live results, memories and the clipboard.
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <optional>

#include "tests/support/guifixture.h"
#include "ui/calculatorwindow.h"

using varnomel::ui::CalculatorWindow;
using varnomel::ui::InsertKey;

class CalculatorTest : public QObject {
  Q_OBJECT

 private:
  std::optional<varnomel::ui::testing::GuiFixture> fixture_;
  QPointer<CalculatorWindow> window_;

  CalculatorWindow* open() {
    window_ = new CalculatorWindow(fixture_->config());
    window_->show();
    return window_;
  }
  QPlainTextEdit* expression() const { return window_->findChild<QPlainTextEdit*>("编辑框1"); }
  QLineEdit* result() const { return window_->findChild<QLineEdit*>("编辑框2"); }
  void press(const QString& key) {
    auto* button = window_->findChild<QAbstractButton*>(key);
    QVERIFY2(button, qPrintable(key));
    button->click();
  }
  // Sets the expression and puts the caret at `caret` with `selected` characters selected after it.
  void setExpression(const QString& text, int caret, int selected = 0) {
    expression()->setPlainText(text);
    QTextCursor cursor = expression()->textCursor();
    cursor.setPosition(caret);
    if (selected) cursor.setPosition(caret + selected, QTextCursor::KeepAnchor);
    expression()->setTextCursor(cursor);
  }
  int caret() const { return expression()->textCursor().position(); }
  void store(int memory) {
    const QList<QAction*> items = window_->storeMenu()->actions();
    QCOMPARE(items.size(), 4);
    items[memory]->trigger();
  }

 private slots:
  void init() {
    fixture_.emplace();
    for (int i = 0; i < CalculatorWindow::kMemoryCount; ++i) CalculatorWindow::setMemory(i, {});
  }
  void cleanup() {
    delete window_;
    fixture_->verifyNothingLeft();
    fixture_.reset();
  }

  void insertKeyPutsTheTextAtTheCaret_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("advance");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");
    QTest::newRow("into the empty text") << "" << 0 << "sin()" << 4 << "sin()" << 4;
    QTest::newRow("in the middle") << "123" << 2 << "+" << 1 << "12+3" << 3;
    QTest::newRow("at the start") << "5" << 0 << "(" << 1 << "(5" << 1;
    QTest::newRow("an empty key inserts nothing") << "12" << 1 << "" << 0 << "12" << 1;
    QTest::newRow("a caret past the end counts as the end") << "12" << 9 << "3" << 1 << "123" << 3;
  }
  void insertKeyPutsTheTextAtTheCaret() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, key);
    QFETCH(int, advance);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    const varnomel::ui::KeyInsertion next = InsertKey(text, caret, key, advance);
    QCOMPARE(next.text, expected);
    QCOMPARE(next.caret, expectedCaret);
  }

  void everyKeyInsertsItsText_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("inserts");
    QTest::addColumn<int>("advance");
    const struct {
      const char* key;
      const char* inserts;
      int advance;
    } keys[] = {{"壹", "1", 1},
                {"贰", "2", 1},
                {"叁", "3", 1},
                {"括号", "()", 1},
                {"加", "+", 1},
                {"sin", "sin()", 4},
                {"log", "log()", 4},
                {"肆", "4", 1},
                {"伍", "5", 1},
                {"陆", "6", 1},
                {"减", "-", 1},
                {"COS", "cos()", 4},
                {"次方", "^", 1},
                {"ln", "ln()", 3},
                {"柒", "7", 1},
                {"捌", "8", 1},
                {"玖", "9", 1},
                {"乘", "*", 1},
                {"tan", "tan()", 4},
                {"零", "0", 1},
                {"点", ".", 1},
                {"除", "/", 1},
                {"ctg", "ctg()", 4},
                {"e", "e()", 2},
                {"PI", "3.1415926535897932384626433832795", 33}};
    for (const auto& key : keys)
      QTest::newRow(key.key) << QString::fromUtf8(key.key) << QString::fromUtf8(key.inserts)
                             << key.advance;
  }
  void everyKeyInsertsItsText() {
    QFETCH(QString, key);
    QFETCH(QString, inserts);
    QFETCH(int, advance);
    open();
    setExpression(QStringLiteral("xy"), 1);
    press(key);
    QCOMPARE(expression()->toPlainText(), QStringLiteral("x") + inserts + QStringLiteral("y"));
    QCOMPARE(caret(), 1 + advance);
  }

  void keysFollowTheCaretRules() {
    open();
    QCOMPARE(window_->size(), QSize(648, 278));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Instant Calculator"));
    press(QStringLiteral("sin"));
    QCOMPARE(expression()->toPlainText(), QStringLiteral("sin()"));
    QCOMPARE(caret(), 4);
    QCOMPARE(result()->text(), QString());  // an empty argument is invalid
    QTest::keyClicks(expression(), QStringLiteral("90"));
    QCOMPARE(expression()->toPlainText(), QStringLiteral("sin(90)"));
    QCOMPARE(result()->text(), QStringLiteral("1"));

    setExpression(QStringLiteral("123"), 2);
    press(QStringLiteral("加"));
    QCOMPARE(expression()->toPlainText(), QStringLiteral("12+3"));
    QCOMPARE(caret(), 3);
    result()->clear();
    press(QStringLiteral("等于"));
    QCOMPARE(result()->text(), QStringLiteral("15"));

    setExpression(QStringLiteral("123"), 1, 2);  // 23 selected
    press(QStringLiteral("零"));
    QCOMPARE(expression()->toPlainText(), QStringLiteral("1023"));
    QCOMPARE(result()->text(), QStringLiteral("1023"));

    setExpression(QStringLiteral("2"), 1);
    press(QStringLiteral("PI"));
    QCOMPARE(expression()->toPlainText(), QStringLiteral("23.1415926535897932384626433832795"));
    QCOMPARE(caret(), 34);
  }

  void resultFollowsTyping() {
    open();
    QTest::keyClicks(expression(), QStringLiteral("2^10"));
    QCOMPARE(result()->text(), QStringLiteral("1024"));
    QTest::keyClicks(expression(), QStringLiteral("/0"));
    QCOMPARE(result()->text(), QString());
    press(QStringLiteral("清空"));
    QCOMPARE(expression()->toPlainText(), QString());
    QCOMPARE(result()->text(), QString());
  }

  void memoriesLastAcrossOpenings() {
    open();
    setExpression(QStringLiteral("2+3"), 3);
    QCOMPARE(result()->text(), QStringLiteral("5"));
    store(1);  // B
    press(QStringLiteral("清空"));
    press(QStringLiteral("B"));
    QCOMPARE(expression()->toPlainText(), QStringLiteral("5"));
    QCOMPARE(caret(), 1);
    press(QStringLiteral("等于"));
    QCOMPARE(result()->text(), QStringLiteral("5"));

    window_->close();
    QTRY_VERIFY(!window_);  // destroyed when closed
    open();
    QCOMPARE(expression()->toPlainText(), QString());
    QCOMPARE(result()->text(), QString());
    setExpression(QStringLiteral("7"), 0);
    press(QStringLiteral("B"));
    QCOMPARE(expression()->toPlainText(), QStringLiteral("57"));
    QCOMPARE(caret(), 1);

    // Storing an empty result empties the memory; its key then inserts nothing.
    press(QStringLiteral("清空"));
    store(1);
    QCOMPARE(CalculatorWindow::memory(1), QString());
    setExpression(QStringLiteral("9"), 1);
    press(QStringLiteral("B"));
    QCOMPARE(expression()->toPlainText(), QStringLiteral("9"));
    QCOMPARE(caret(), 1);
    QCOMPARE(CalculatorWindow::memory(0), QString());
  }

  void storeMenuOffersTheFourMemories() {
    open();
    QMenu* menu = window_->storeMenu();
    QCOMPARE(menu->title(), QStringLiteral("保存到"));
    QStringList items;
    for (QAction* item : menu->actions()) items << item->text();
    QCOMPARE(items, (QStringList{"A", "B", "C", "D"}));
    setExpression(QStringLiteral("6*7"), 3);
    store(3);
    QCOMPARE(CalculatorWindow::memory(3), QStringLiteral("42"));
    window_->findChild<QAbstractButton*>("存储到")->click();
    QTRY_VERIFY(menu->isVisible());
    menu->close();
  }

  void copyPutsTheResultOnTheClipboard() {
    open();
    setExpression(QStringLiteral("1+2*3"), 0, 3);
    press(QStringLiteral("复制计算结果"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("7"));
    QVERIFY(!expression()->textCursor().hasSelection());
    setExpression(QStringLiteral("(1+2"), 4);
    press(QStringLiteral("复制计算结果"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
  }
};

QTEST_MAIN(CalculatorTest)
#include "calculator_test.moc"
