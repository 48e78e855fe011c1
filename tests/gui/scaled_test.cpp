// The main window at a fractional scale factor (the test runs with QT_SCALE_FACTOR=1.5): every
// input field keeps all four of its one-pixel border lines in every column of a page.
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "tests/support/guifixture.h"
#include "ui/mainwindow.h"

using varnomel::ui::testing::GuiFixture;

namespace {
const QColor kBorder{127, 157, 185};

bool IsBorder(const QColor& colour) {
  return std::abs(colour.red() - kBorder.red()) < 24 &&
         std::abs(colour.green() - kBorder.green()) < 24 &&
         std::abs(colour.blue() - kBorder.blue()) < 24;
}
}  // namespace

class ScaledTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { varnomel::ui::testing::UseProductLook(); }

  void everyFieldKeepsItsBorder() {
    QVERIFY2(qgetenv("QT_SCALE_FACTOR") == "1.5", "run with QT_SCALE_FACTOR=1.5");
    GuiFixture fixture;
    // Two units per column, so that fields stand in three columns at odd pixel places.
    fixture.writeSettings("每列个数=2\n跨度=301\n上下间隔=23\n");
    auto window = fixture.start();
    window->showCategory(1);
    const QImage picture = window->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    QCOMPARE(ratio, 1.5);
    int checked = 0;
    for (int unit = 2; unit <= 6; ++unit) {
      QLineEdit* field = window->fieldForUnit(unit);
      QVERIFY(field);
      const QRect logical(field->mapTo(window.get(), QPoint()), field->size());
      // The device pixels the field covers, and a column and a row through its middle.
      const QRect device(qCeil(logical.left() * ratio), qCeil(logical.top() * ratio),
                         qFloor(logical.width() * ratio) - 1, qFloor(logical.height() * ratio) - 1);
      const int midY = device.center().y(), midX = device.center().x();
      const auto edgeFound = [&](int x0, int x1, int y0, int y1) {
        for (int x = x0; x <= x1; ++x)
          for (int y = y0; y <= y1; ++y)
            if (IsBorder(picture.pixelColor(x, y))) return true;
        return false;
      };
      const QString where = QStringLiteral("unit %1 at %2").arg(unit).arg(logical.left());
      QVERIFY2(edgeFound(device.left() - 1, device.left() + 1, midY, midY),
               qPrintable(where + " left"));
      QVERIFY2(edgeFound(device.right() - 1, device.right() + 1, midY, midY),
               qPrintable(where + " right"));
      QVERIFY2(edgeFound(midX, midX, device.top() - 1, device.top() + 1),
               qPrintable(where + " top"));
      QVERIFY2(edgeFound(midX, midX, device.bottom() - 1, device.bottom() + 1),
               qPrintable(where + " bottom"));
      ++checked;
    }
    QCOMPARE(checked, 5);
  }
};

QTEST_MAIN(ScaledTest)
#include "scaled_test.moc"
