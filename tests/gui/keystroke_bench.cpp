// One keystroke in a category of 49 units, through the real main window: the key event reaches
// the focused field, the category converts and the 48 other fields get their new texts. And one
// keystroke in the find box.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "tests/support/guifixture.h"
#include "ui/findbox.h"

using namespace varnomel::ui;

namespace {

QByteArray FortyNineUnits() {
  QByteArray text =
      "[通用设置]\n小数保留位数=6\n是否千位分隔=1\n每列个数=14\n跨度=190\n上下间隔=24\n"
      "[unit1]\n";
  for (int k = 2; k <= 50; ++k) {
    text += QByteArray::number(k) + "=单位" + QByteArray::number(k) + "," +
            QByteArray::number(1.0 + (k - 2) * 0.37, 'g', 12) + "\n";
  }
  return text;
}

struct Window {
  testing::GuiFixture fixture;
  std::unique_ptr<MainWindow> window;
  QLineEdit* field = nullptr;
  Window() {
    fixture.writeConfig(FortyNineUnits());
    window = fixture.start();
    window->showCategory(1);
    field = window->fieldForUnit(2);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("1234.5"));
  }
};

// Made in main after the application object and gone before it, as widgets must be.
Window* shared = nullptr;
Window& Shared() { return *shared; }

// Types a digit and takes it back again, so the text keeps its length: two keystrokes a round.
void BM_Keystroke(benchmark::State& state) {
  Window& w = Shared();
  for (auto _ : state) {
    QTest::keyClick(w.field, Qt::Key_7);
    QTest::keyClick(w.field, Qt::Key_Backspace);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  if (w.window->fieldForUnit(50)->text().isEmpty()) state.SkipWithError("no result");
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

// The same until the changed fields are painted again, as the user sees them.
void BM_KeystrokeAndPaint(benchmark::State& state) {
  Window& w = Shared();
  for (auto _ : state) {
    QTest::keyClick(w.field, Qt::Key_7);
    QCoreApplication::processEvents();
    QTest::keyClick(w.field, Qt::Key_Backspace);
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeystrokeAndPaint)->Unit(benchmark::kMicrosecond);

// A keystroke in the find box over the shipped catalogue, until its list shows the new rows: a
// key typed after `typed`, then taken back. After "ying" the matches; after a question, its answer
// row and the matches.
void BM_FindKeystroke(benchmark::State& state, const char* typed, Qt::Key key) {
  testing::GuiFixture fixture;
  fixture.copyConfig(QStringLiteral(VARNOMEL_SHIPPED_CONFIG));
  const std::unique_ptr<MainWindow> window = fixture.start();
  FindBox* box = window->findBox();
  box->activate();
  QTest::keyClicks(box, QString::fromUtf8(typed));
  for (auto _ : state) {
    QTest::keyClick(box, key);
    QTest::keyClick(box, Qt::Key_Backspace);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  if (box->matchList()->count() == 0) state.SkipWithError("no rows");
}
BENCHMARK_CAPTURE(BM_FindKeystroke, ying, "ying", Qt::Key_C)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindKeystroke, question, "5 ft 11 in to c", Qt::Key_M)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::UseProductLook();
  benchmark::Initialize(&argc, argv);
  auto window = std::make_unique<Window>();
  shared = window.get();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  shared = nullptr;
  return 0;
}
