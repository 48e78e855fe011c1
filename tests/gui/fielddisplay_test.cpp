// What the fields of a page show: a result too wide for its field in a form that fits and keeps
// its magnitude, counts of 万 and 亿, what the copy actions take and what editing a shown result
// starts from.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <cmath>

#include "core/text/numbertext.h"
#include "runtime/qtext.h"
#include "tests/support/guifixture.h"
#include "ui/categorypages.h"
#include "ui/inputfield.h"
#include "ui/mainwindow.h"

using varnomel::ui::InputField;
using varnomel::ui::testing::GuiFixture;

namespace {

const char* const kUnits =
    "[unit1]\n"
    "2=米,1\n"
    "3=厘米,100\n"
    "4=千米,0.001\n"
    "5=皮米,1000000000000\n"
    "6=光年,0.000000000000000105700083402462\n";

// The number a shown text stands for: its digits read as the field reads an edited result.
double Read(const QString& shown) {
  const varnomel::FieldEdit edit = varnomel::EditableFieldText(varnomel::ToUtf8(shown), 0);
  double value = std::nan("");
  varnomel::ReadFieldNumber(edit.text, &value);
  return value;
}

int Room(const QLineEdit* field) {
  const QMargins margins = field->textMargins();
  return field->contentsRect().width() - margins.left() - margins.right() - 4;
}

}  // namespace

class FieldDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { varnomel::ui::testing::UseProductLook(); }

  // Never the leading digits of a text that does not fit: a form that fits, of the same value.
  void aWideResultShowsAFormThatFitsAndKeepsItsMagnitude_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("typed");  // into 米
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("whole");
    QTest::newRow("fixed decimals, grouped")
        << QByteArray("小数保留位数=3\n是否千位分隔=1\n") << "1234567.891" << 5
        << "1,234,567,891,000,000,000";
    QTest::newRow("fixed decimals, a long fraction")
        << QByteArray("小数保留位数=15\n是否千位分隔=1\n") << "-12345678.9012345" << 3
        << "-1,234,567,890.12345";
    QTest::newRow("fifteen significant digits in E notation")
        << QByteArray("小数保留位数=15\n数值显示方式=有效数字\n") << "-123456789.012345" << 6
        << "-1.3049392895205E-8";
    QTest::newRow("a negative value")
        << QByteArray("小数保留位数=2\n是否千位分隔=1\n") << "-98765432109.87" << 5
        << "-98,765,432,109,870,000,000,000";
    QTest::newRow("a count of 亿")
        << QByteArray("小数保留位数=15\n是否千位分隔=1\n数值显示方式=有效数字\n大数用万亿=1\n")
        << "1234567.89012345" << 3 << "1.23456789012345亿";
  }
  void aWideResultShowsAFormThatFitsAndKeepsItsMagnitude() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, typed);
    QFETCH(int, unit);
    QFETCH(QString, whole);
    GuiFixture fixture;
    fixture.writeConfig("[通用设置]\n" + settings + kUnits);
    auto window = fixture.start();
    window->showCategory(1);
    window->fieldForUnit(2)->setFocus();
    QTest::keyClicks(window->fieldForUnit(2), typed);
    auto* field = static_cast<InputField*>(window->fieldForUnit(unit));
    QCOMPARE(field->wholeResult(), whole);
    const QString shown = field->text();
    QVERIFY2(field->fontMetrics().horizontalAdvance(whole) > Room(field), "the case needs a wide text");
    QVERIFY2(field->fontMetrics().horizontalAdvance(shown) <= Room(field), qPrintable(shown));
    QVERIFY2(!shown.contains(QChar(0x2026)), qPrintable(shown));
    // The same value to fewer digits, with at least six of them: the field is wide enough.
    const double ratio = Read(shown) / Read(whole);
    QVERIFY2(std::abs(ratio - 1) < 1e-5, qPrintable(shown + QStringLiteral(" for ") + whole));
    QCOMPARE(field->cursorPosition(), 0);
    QVERIFY2(field->toolTip().startsWith(whole + QLatin1Char('\n')), qPrintable(field->toolTip()));
  }

  // Values of 10,000 and more as counts of 万 and 亿; the copies take what is shown, or the plain
  // number, which is never a count and never writes a rounded-away digit as 0.
  void countsOfWanAndYiInFieldsAndCopies() {
    GuiFixture fixture;
    fixture.writeConfig(
        "[通用设置]\n小数保留位数=6\n是否千位分隔=1\n数值显示方式=有效数字\n大数用万亿=1\n" +
        QByteArray(kUnits));
    auto window = fixture.start();
    window->showCategory(1);
    window->fieldForUnit(2)->setFocus();
    QTest::keyClicks(window->fieldForUnit(2), QStringLiteral("123456789"));
    auto* centimetres = static_cast<InputField*>(window->fieldForUnit(3));
    auto* kilometres = static_cast<InputField*>(window->fieldForUnit(4));
    QCOMPARE(centimetres->text(), QStringLiteral("123.457亿"));
    QCOMPARE(kilometres->text(), QStringLiteral("12.3457万"));
    QCOMPARE(centimetres->plainText(), QStringLiteral("1.23457E+10"));
    QCOMPARE(kilometres->plainText(), QStringLiteral("123457"));
    // The field typed into copies its own text without separators.
    QCOMPARE(static_cast<InputField*>(window->fieldForUnit(2))->plainText(),
             QStringLiteral("123456789"));
    QVERIFY(window->pages()->pageText(1).contains(QStringLiteral("厘米\t123.457亿\n")));
    // Taken into editing, a count is written out as the digits it showed; nothing converts.
    centimetres->setFocus(Qt::TabFocusReason);
    QCOMPARE(centimetres->text(), QStringLiteral("12345700000"));
    QCOMPARE(kilometres->text(), QStringLiteral("12.3457万"));
    QTest::keyClick(centimetres, Qt::Key_End);
    QTest::keyClicks(centimetres, QStringLiteral("0"));
    QCOMPARE(kilometres->text(), QStringLiteral("123.457万"));
    QCOMPARE(window->fieldForUnit(2)->text(), QStringLiteral("12.3457亿"));
  }

  // A shorter form shown for want of room is edited as the whole result.
  void editingAShortenedResultStartsFromTheWholeOne() {
    GuiFixture fixture;
    fixture.writeConfig("[通用设置]\n小数保留位数=3\n是否千位分隔=1\n" + QByteArray(kUnits));
    auto window = fixture.start();
    window->showCategory(1);
    window->fieldForUnit(2)->setFocus();
    QTest::keyClicks(window->fieldForUnit(2), QStringLiteral("1234567.891"));
    auto* picometres = static_cast<InputField*>(window->fieldForUnit(5));
    QVERIFY(picometres->text() != picometres->wholeResult());
    const QString metres = window->fieldForUnit(2)->text();
    picometres->setFocus(Qt::TabFocusReason);
    QCOMPARE(picometres->text(), QStringLiteral("1234567891000000000"));
    QCOMPARE(picometres->cursorPosition(), 19);
    QCOMPARE(window->fieldForUnit(2)->text(), metres);  // nothing converted again
    QTest::keyClick(picometres, Qt::Key_End);
    QTest::keyClick(picometres, Qt::Key_Backspace);
    QCOMPARE(window->fieldForUnit(2)->text(), QStringLiteral("123,456.789"));
    QVERIFY(picometres->wholeResult().isEmpty());  // typed: no result any more
  }
};

QTEST_MAIN(FieldDisplayTest)
#include "fielddisplay_test.moc"
