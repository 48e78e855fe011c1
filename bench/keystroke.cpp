// One keystroke in a category of 49 units, through the real main window: the key event reaches
// the focused field, the category converts and the 48 other fields get their new texts. Against
// it, the floor of any such page: the same 49 texts, worked out beforehand, set into 49 plain line
// edits and painted. And one keystroke in the find box.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <array>
#include <vector>

#include "tests/support/guifixture.h"
#include "ui/chrome.h"
#include "ui/findbox.h"

using namespace varnomel::ui;

namespace {

constexpr int kUnits = 49, kPerColumn = 14, kSpan = 190, kGap = 24;

QByteArray FortyNineUnits() {
  QByteArray text = "[通用设置]\n小数保留位数=6\n是否千位分隔=1\n每列个数=" +
                    QByteArray::number(kPerColumn) + "\n跨度=" + QByteArray::number(kSpan) +
                    "\n上下间隔=" + QByteArray::number(kGap) + "\n[unit1]\n";
  for (int k = 2; k < 2 + kUnits; ++k) {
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
    QTest::keyClick(field, Qt::Key_7);
    typed = texts();
    QTest::keyClick(field, Qt::Key_Backspace);
    takenBack = texts();
  }
  // What the page shows after a 7 typed at the end, and after it is taken back.
  std::vector<QString> typed, takenBack;
  // What the page's 49 fields show now, in key order.
  std::vector<QString> texts() const {
    std::vector<QString> shown;
    for (int k = 2; k < 2 + kUnits; ++k) shown.push_back(window->fieldForUnit(k)->text());
    return shown;
  }
};

// Made in main after the application object and gone before it, as widgets must be.
Window* shared = nullptr;
// The shared window, active and with the focus in its field (the find box's benchmark opens a
// window of its own).
Window& Shared() {
  shared->window->activateWindow();
  if (!QTest::qWaitForWindowActive(shared->window.get())) qWarning("main window not active");
  shared->field->setFocus();
  return *shared;
}

// Types a digit and takes it back again, so the text keeps its length: two keystrokes a round.
void BM_Keystroke(benchmark::State& state) {
  Window& w = Shared();
  for (auto _ : state) {
    QTest::keyClick(w.field, Qt::Key_7);
    QTest::keyClick(w.field, Qt::Key_Backspace);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  if (!w.field->hasFocus()) state.SkipWithError("the field lost the focus: nothing converted");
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
  if (!w.field->hasFocus()) state.SkipWithError("the field lost the focus: nothing converted");
}
BENCHMARK(BM_KeystrokeAndPaint)->Unit(benchmark::kMicrosecond);

// The floor of BM_KeystrokeAndPaint: a window of the main window's size with 49 line edits of the
// fields' size, font and places, into which the texts that the real page shows after each of the
// two keystrokes are set, then painted. No conversion, no formatting, no tool tips.
void BM_SetTextsAndPaint(benchmark::State& state) {
  Window& w = Shared();

  QWidget window;
  window.setFixedSize(kMainWidth, kMainHeight);
  // The main window keeps the focus in its field, for the benchmarks that type there.
  window.setAttribute(Qt::WA_ShowWithoutActivating);
  std::array<QLineEdit*, kUnits> edits{};
  for (int n = 0; n < kUnits; ++n) {
    auto* edit = new QLineEdit(&window);
    edit->setFont(UiFont(12));
    edit->setAlignment(Qt::AlignCenter);
    edit->setGeometry(24 + 16 + n / kPerColumn * kSpan, 56 + 20 + n % kPerColumn * kGap, 120, 16);
    edits[n] = edit;
  }
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("not shown");
  const auto setAll = [&edits](const std::vector<QString>& texts) {
    for (int n = 0; n < kUnits; ++n) edits[n]->setText(texts[n]);
  };
  for (auto _ : state) {
    setAll(w.typed);
    QCoreApplication::processEvents();
    setAll(w.takenBack);
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SetTextsAndPaint)->Unit(benchmark::kMicrosecond);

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
