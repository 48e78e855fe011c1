// The instant calculator: keys at the caret, live results, memories and the clipboard.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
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
using varnomel::ui::kMaxExpressionLength;

namespace {

const QString kPi = QStringLiteral("3.1415926535897932384626433832795");
const QString kTwoPi = QStringLiteral("6.28318530717959");

// A sum of ones of exactly `length` characters: "1+1+...+11".
QString SumOfLength(int length) {
  QString text;
  text.reserve(length);
  while (text.size() + 2 < length) text += QStringLiteral("1+");
  while (text.size() < length) text += QLatin1Char('1');
  return text;
}

}  // namespace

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
  // Types text that no key code stands for (QTest::keyClicks takes ASCII only), as a keyboard
  // layout hands characters over: key events that carry the text.
  void type(const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(expression(), &press);
      QApplication::sendEvent(expression(), &release);
    }
  }
  void activate() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
  }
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
    // A number never runs into the digits of pi: a "*" goes between them.
    QTest::newRow("pi after a digit") << "2" << 1 << kPi << 33 << "2*" + kPi << 35;
    QTest::newRow("pi after a point") << "2." << 2 << kPi << 33 << "2.*" + kPi << 36;
    QTest::newRow("pi after a group") << "(1)" << 3 << kPi << 33 << "(1)*" + kPi << 37;
    QTest::newRow("pi after pi") << kPi << 33 << kPi << 33 << kPi + "*" + kPi << 67;
    QTest::newRow("pi before a digit") << "2" << 0 << kPi << 33 << kPi + "*2" << 33;
    QTest::newRow("a digit after pi") << kPi << 33 << "2" << 1 << kPi + "*2" << 35;
    QTest::newRow("a point after pi") << kPi << 33 << "." << 1 << kPi + "*." << 35;
    QTest::newRow("a digit before pi") << kPi << 0 << "7" << 1 << "7*" + kPi << 1;
    QTest::newRow("a memory after pi") << kPi << 33 << "42" << 2 << kPi + "*42" << 36;
    QTest::newRow("pi after a letter stays") << "a" << 1 << kPi << 33 << "a" + kPi << 34;
    QTest::newRow("pi after an operator stays") << "2+" << 2 << kPi << 33 << "2+" + kPi << 35;
    QTest::newRow("an operator after pi stays") << kPi << 33 << "+" << 1 << kPi + "+" << 34;
    QTest::newRow("a function after pi stays") << kPi << 33 << "sin()" << 4 << kPi + "sin()" << 37;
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
    QCOMPARE(expression()->toPlainText(), "2*" + kPi);
    QCOMPARE(caret(), 35);
  }

  void twoPiEitherWayRound() {
    open();
    press(QStringLiteral("贰"));
    press(QStringLiteral("PI"));
    QCOMPARE(result()->text(), kTwoPi);
    press(QStringLiteral("清空"));
    press(QStringLiteral("PI"));
    QCOMPARE(result()->text(), kPi);  // no operator: the text as it stands
    press(QStringLiteral("贰"));
    QCOMPARE(expression()->toPlainText(), kPi + "*2");
    QCOMPARE(result()->text(), kTwoPi);
    // Typed on the keyboard, a digit after pi multiplies it too.
    press(QStringLiteral("清空"));
    press(QStringLiteral("PI"));
    QTest::keyClicks(expression(), QStringLiteral("2"));
    QCOMPARE(expression()->toPlainText(), kPi + "*2");
    QCOMPARE(caret(), 35);
    QCOMPARE(result()->text(), kTwoPi);
    QTest::keyClicks(expression(), QStringLiteral("0"));  // away from pi: typed as usual
    QCOMPARE(expression()->toPlainText(), kPi + "*20");
  }

  void enterIsEquals() {
    open();
    QTest::keyClicks(expression(), QStringLiteral("1+2"));
    result()->clear();
    QTest::keyClick(expression(), Qt::Key_Return);
    QCOMPARE(expression()->toPlainText(), QStringLiteral("1+2"));  // no line break
    QCOMPARE(result()->text(), QStringLiteral("3"));
    result()->clear();
    QTest::keyClick(expression(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(expression()->toPlainText(), QStringLiteral("1+2"));
    QCOMPARE(result()->text(), QStringLiteral("3"));
    // Shift+Enter still breaks the line; the evaluator reads past the break.
    QTest::keyClick(expression(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(expression(), QStringLiteral("3"));
    QCOMPARE(expression()->toPlainText(), QStringLiteral("1+2\n3"));
    QCOMPARE(result()->text(), QStringLiteral("24"));
  }

  void escapeCloses() {
    open();
    activate();
    QTest::keyClick(expression(), Qt::Key_Escape);
    QTRY_VERIFY(!window_);  // closed and destroyed
    open();
    activate();
    result()->setFocus();  // from anywhere in the window
    QTest::keyClick(result(), Qt::Key_Escape);
    QTRY_VERIFY(!window_);
  }

  void chineseInputMethodsCharacters() {
    open();
    type(QStringLiteral("1。5+1"));
    QCOMPARE(result()->text(), QStringLiteral("2.5"));
    press(QStringLiteral("清空"));
    // As an input method hands over a finished phrase.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("（1＋2）×3−6÷4"));
    QApplication::sendEvent(expression(), &commit);
    QCOMPARE(expression()->toPlainText(), QStringLiteral("（1＋2）×3−6÷4"));
    QCOMPARE(result()->text(), QStringLiteral("7.5"));
    press(QStringLiteral("清空"));
    type(QStringLiteral("1\u00a0000+1\u2009000"));
    QCOMPARE(result()->text(), QStringLiteral("2000"));
  }

  void aPasteBeyondTheBoundIsRefusedWithAMessage() {
    open();
    setExpression(QStringLiteral("1+1"), 3);
    QGuiApplication::clipboard()->setText(SumOfLength(1000000));
    QTest::keyClick(expression(), Qt::Key_V, Qt::ControlModifier);
    const auto refused = QList<varnomel::ui::testing::Message>{
        {QStringLiteral("计算式最多只能有 100000 个字符，这段内容太长，没有放入。"),
         QStringLiteral("即时计算器")}};
    QCOMPARE(fixture_->takeMessages(), refused);
    QCOMPARE(expression()->toPlainText(), QStringLiteral("1+1"));
    QCOMPARE(result()->text(), QStringLiteral("2"));

    // Pasted some other way (the context menu does this), it is taken back once it is in.
    expression()->paste();
    QTRY_COMPARE(expression()->toPlainText(), QStringLiteral("1+1"));
    QCOMPARE(fixture_->takeMessages(), refused);
    QCOMPARE(result()->text(), QStringLiteral("2"));
    // Over a selection, the selection comes back too.
    setExpression(QStringLiteral("1+1"), 0, 3);
    expression()->paste();
    QTRY_COMPARE(expression()->toPlainText(), QStringLiteral("1+1"));
    QCOMPARE(fixture_->takeMessages(), refused);

    // Up to the bound is fine, and evaluated.
    press(QStringLiteral("清空"));
    QGuiApplication::clipboard()->setText(SumOfLength(kMaxExpressionLength));
    QTest::keyClick(expression(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(expression()->toPlainText().size(), kMaxExpressionLength);
    QCOMPARE(result()->text(), QStringLiteral("50010"));
    QCOMPARE(fixture_->takeMessages(), QList<varnomel::ui::testing::Message>{});
    // One character more, typed, is taken back.
    QTest::keyClicks(expression(), QStringLiteral("1"));
    QTRY_COMPARE(expression()->toPlainText().size(), kMaxExpressionLength);
    QCOMPARE(fixture_->takeMessages(), refused);
  }

  void aWideResultShowsItsLeadingDigits() {
    open();
    QTest::keyClicks(expression(), QStringLiteral("2^200"));
    const QString whole =
        QStringLiteral("1606938044258990000000000000000000000000000000000000000000000");
    QCOMPARE(result()->text(), whole);  // the whole number, copied as it is
    QCOMPARE(result()->cursorPosition(), 0);
    QCOMPARE(result()->toolTip(), whole);
    press(QStringLiteral("清空"));
    QTest::keyClicks(expression(), QStringLiteral("2^10"));
    QCOMPARE(result()->toolTip(), QString());  // fits: no tool tip
  }

  void storingGivesTheFocusBackToTheExpression() {
    open();
    activate();
    setExpression(QStringLiteral("12+3"), 2);
    result()->setFocus();  // the menu had it
    store(0);
    QCOMPARE(CalculatorWindow::memory(0), QStringLiteral("15"));
    QVERIFY(expression()->hasFocus());
    QCOMPARE(caret(), 2);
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
