// The fields read quantities as people type them: a compound amount converts, the beginning of one
// waits, a text that cannot read is marked and says why while the other fields keep their values,
// and the program's own results paste back as what they were.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/shippedcatalogue.h"
#include "tests/support/guifixture.h"
#include "ui/inputfield.h"

using namespace varnomel;
using namespace varnomel::ui;
using varnomel::ui::testing::GuiFixture;
using varnomel::ui::testing::TypeKeys;

namespace {

constexpr int kMetre = 2, kKilometre = 3, kCentimetre = 5, kChi = 14;

// A shipped unit's index, found by its name: the scales are known by their names, not their keys.
int ShippedUnit(int category, std::string_view name) {
  for (const Unit& unit : LoadCategory(ShippedCatalogue(), category).units)
    if (unit.name == name) return unit.index;
  return 0;
}

InputField* Field(MainWindow& window, int unit) {
  return static_cast<InputField*>(window.fieldForUnit(unit));
}

void Focus(QLineEdit* field) {
  QTest::mouseClick(field, Qt::LeftButton);
  QVERIFY(field->hasFocus());
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
}

// What an input method hands the field when the user picks a candidate.
void Commit(QLineEdit* field, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(field, &event);
}

// WCAG's contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
           0.0722 * channel(c.blueF());
  };
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

}  // namespace

class QuantityFieldsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<GuiFixture> fixture_;
  std::unique_ptr<MainWindow> window_;

  MainWindow& shipped(int category) {
    fixture_ = std::make_unique<GuiFixture>();
    fixture_->copyConfig(QStringLiteral(VARNOMEL_SHIPPED_CONFIG));
    window_ = fixture_->start();
    window_->showCategory(category);
    return *window_;
  }

 private slots:
  void initTestCase() { testing::UseProductLook(); }
  void cleanup() {
    window_.reset();
    fixture_.reset();
  }

  void aCompoundAmountConvertsAndSaysHowItRead() {
    MainWindow& window = shipped(1);
    InputField* chi = Field(window, kChi);
    Focus(chi);
    TypeKeys(chi, QStringLiteral("5尺3寸"));
    QCOMPARE(chi->text(), QStringLiteral("5尺3寸"));
    QCOMPARE(Field(window, kMetre)->text(), QStringLiteral("1.76667"));
    QCOMPARE(Field(window, kCentimetre)->text(), QStringLiteral("176.667"));
    QVERIFY(!chi->isRefused());
    QVERIFY2(chi->toolTip().startsWith(QStringLiteral("5尺3寸 = 5.3 市尺")), qPrintable(chi->toolTip()));
    QCOMPARE(chi->accessibleDescription(), QStringLiteral("5尺3寸 = 5.3 市尺"));
  }

  void theBeginningOfAQuantityWaits_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("an operator") << "+";
    QTest::newRow("an open bracket") << "*(";
    QTest::newRow("an exponent") << "e";
    QTest::newRow("a group of thousands") << ",";
  }
  void theBeginningOfAQuantityWaits() {
    QFETCH(QString, then);
    MainWindow& window = shipped(1);
    InputField* metre = Field(window, kMetre);
    Focus(metre);
    TypeKeys(metre, QStringLiteral("2"));
    QCOMPARE(Field(window, kCentimetre)->text(), QStringLiteral("200"));
    TypeKeys(metre, then);
    QCOMPARE(Field(window, kCentimetre)->text(), QStringLiteral("200"));
    QVERIFY(!metre->isRefused());
  }

  void aRefusalIsMarkedAndTheOtherFieldsKeepTheirValues() {
    MainWindow& window = shipped(1);
    InputField* metre = Field(window, kMetre);
    Focus(metre);
    TypeKeys(metre, QStringLiteral("5"));
    QCOMPARE(Field(window, kCentimetre)->text(), QStringLiteral("500"));
    TypeKeys(metre, QStringLiteral("，5"));
    QCOMPARE(metre->text(), QStringLiteral("5，5"));
    QVERIFY(metre->isRefused());
    QCOMPARE(Field(window, kCentimetre)->text(), QStringLiteral("500"));
    QCOMPARE(metre->accessibleDescription(), QStringLiteral("第 2 个字符：逗号只用作千位分隔"));
    QVERIFY(metre->toolTip().contains(QStringLiteral("逗号只用作千位分隔")));
    // The mark is drawn round the field and stands out from its background.
    const QImage painted = metre->grab().toImage();
    const QColor edge = painted.pixelColor(0, painted.height() / 2);
    QCOMPARE(edge, kFieldRefused);
    QVERIFY(Contrast(edge, metre->palette().color(QPalette::Base)) >= 3);
    // Typing on to a text that reads clears the mark and converts.
    QTest::keyClick(metre, Qt::Key_Backspace);
    QTest::keyClick(metre, Qt::Key_Backspace);
    TypeKeys(metre, QStringLiteral("米8"));
    QVERIFY(!metre->isRefused());
    QCOMPARE(Field(window, kCentimetre)->text(), QStringLiteral("580"));
  }

  void aUnitOfAnotherCategoryNamesIt() {
    MainWindow& window = shipped(1);
    InputField* metre = Field(window, kMetre);
    Focus(metre);
    TypeKeys(metre, QStringLiteral("3斤"));
    QVERIFY(metre->isRefused());
    QCOMPARE(metre->accessibleDescription(), QStringLiteral("第 2 个字符：“斤”是质量的单位"));
  }

  void theMarkShowsUnderADarkTheme() {
    const QPalette before = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    MainWindow& window = shipped(1);
    InputField* metre = Field(window, kMetre);
    Focus(metre);
    TypeKeys(metre, QStringLiteral("1..2"));
    QVERIFY(metre->isRefused());
    const QImage painted = metre->grab().toImage();
    const QColor edge = painted.pixelColor(1, painted.height() / 2);
    const QColor inside = painted.pixelColor(painted.width() - 4, painted.height() / 2);
    QApplication::setPalette(before);
    QCOMPARE(edge, kFieldRefused);
    QVERIFY2(Contrast(edge, inside) >= 3, qPrintable(inside.name()));
  }

  void inputMethodCommitsRead_data() {
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("centimetres");
    QTest::newRow("full-width digits") << "１２３" << "12,300";
    QTest::newRow("the ideographic full stop as a point") << "1。5" << "150";
    QTest::newRow("a full-width minus") << "－2" << "-200";
    QTest::newRow("a comma grouping thousands") << "1，000" << "100,000";
  }
  void inputMethodCommitsRead() {
    QFETCH(QString, committed);
    QFETCH(QString, centimetres);
    MainWindow& window = shipped(1);
    InputField* metre = Field(window, kMetre);
    Focus(metre);
    Commit(metre, committed);
    QCOMPARE(metre->text(), committed);
    QCOMPARE(Field(window, kCentimetre)->text(), centimetres);
    QVERIFY(!metre->isRefused());
  }

  void theProgramsOwnOutputPastesBack_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("other");
    QTest::addColumn<QString>("shown");
    QTest::newRow("grouped digits") << 1 << kMetre << "1,234.5" << kCentimetre << "123,450";
    QTest::newRow("E notation") << 1 << kMetre << "1.5E-3" << kCentimetre << "0.15";
    QTest::newRow("blanks around") << 1 << kMetre << " 36.6 " << kCentimetre << "3,660";
    QTest::newRow("a result with its unit") << 1 << kMetre << "12,345.7 厘米" << kCentimetre
                                            << "12,345.7";
    QTest::newRow("a temperature with its mark")
        << 4 << ShippedUnit(4, "华氏度") << "36.6℃" << ShippedUnit(4, "摄氏度") << "36.6";
    QTest::newRow("the ten-thousands form") << 1 << kMetre << "12.3457万" << kKilometre
                                            << "123.457";
  }
  void theProgramsOwnOutputPastesBack() {
    QFETCH(int, category);
    QFETCH(int, unit);
    QFETCH(QString, pasted);
    QFETCH(int, other);
    QFETCH(QString, shown);
    MainWindow& window = shipped(category);
    InputField* field = Field(window, unit);
    Focus(field);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), pasted);
    QVERIFY(!field->isRefused());
    QCOMPARE(Field(window, other)->text(), shown);
  }

  void aTypedTextIsNotRewrittenWhenTheFocusComesBack() {
    MainWindow& window = shipped(1);
    InputField* metre = Field(window, kMetre);
    Focus(metre);
    TypeKeys(metre, QStringLiteral("1,234.5e1"));
    Field(window, kCentimetre)->setFocus();
    metre->setFocus();
    QCOMPARE(metre->text(), QStringLiteral("1,234.5e1"));
  }
};

QTEST_MAIN(QuantityFieldsTest)
#include "quantityfields_test.moc"
