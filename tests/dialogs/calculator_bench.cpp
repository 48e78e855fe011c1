// Long text in the real calculator window (Google Benchmark, offscreen; not a test): a paste of a
// million characters, refused at once or taken back, a paste up to the bound until its result is
// shown, and a keystroke in a box holding that much, with its evaluation and repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/config/configfile.h"
#include "runtime/messagebox.h"
#include "ui/calculatorwindow.h"

using varnomel::ui::CalculatorWindow;
using varnomel::ui::kMaxExpressionLength;

namespace {

// Typical expressions joined by "+", cut to `length` characters at a "+".
QString LongExpression(int length) {
  const QString piece = QStringLiteral("(12.5+7.25)*3-4/2+sin(30)*2-tan(45)+2^10/3+");
  QString text;
  while (text.size() + piece.size() <= length) text += piece;
  while (text.size() < length) text += QLatin1Char('1');
  return text;
}

struct Calculator {
  QTemporaryDir dir;
  varnomel::ConfigFile config{dir.filePath(QStringLiteral("config.dat")).toStdString()};
  std::unique_ptr<CalculatorWindow> window;
  QPlainTextEdit* expression = nullptr;
  QLineEdit* result = nullptr;
  int refusals = 0;

  Calculator() {
    varnomel::SetMessageBoxHandler([this](const QString&, const QString&) { ++refusals; });
    window = std::make_unique<CalculatorWindow>(config);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    QCoreApplication::processEvents();
    expression = window->expressionBox();
    result = window->resultBox();
  }
  ~Calculator() { varnomel::SetMessageBoxHandler({}); }

  // Until every event is handled and the window painted, as the user sees it.
  void settle() {
    QCoreApplication::processEvents();
    window->repaint();
  }
};

Calculator* shared = nullptr;

void BM_PasteOfAMillionRefused(benchmark::State& state) {
  Calculator& c = *shared;
  c.window->clearAll();
  QGuiApplication::clipboard()->setText(LongExpression(1000000));
  const int before = c.refusals;
  for (auto _ : state) {
    QTest::keyClick(c.expression, Qt::Key_V, Qt::ControlModifier);
    c.settle();
  }
  if (c.refusals - before != state.iterations()) state.SkipWithError("not refused");
}
BENCHMARK(BM_PasteOfAMillionRefused)->Unit(benchmark::kMillisecond);

// The way the context menu and drag and drop paste: in first, then taken back.
void BM_PasteOfAMillionTakenBack(benchmark::State& state) {
  Calculator& c = *shared;
  c.window->clearAll();
  QGuiApplication::clipboard()->setText(LongExpression(1000000));
  for (auto _ : state) {
    c.expression->paste();
    c.settle();
  }
  if (!c.expression->toPlainText().isEmpty()) state.SkipWithError("not taken back");
}
BENCHMARK(BM_PasteOfAMillionTakenBack)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PasteUpToTheBound(benchmark::State& state) {
  Calculator& c = *shared;
  QGuiApplication::clipboard()->setText(LongExpression(kMaxExpressionLength));
  for (auto _ : state) {
    state.PauseTiming();
    c.window->clearAll();
    c.settle();
    state.ResumeTiming();
    QTest::keyClick(c.expression, Qt::Key_V, Qt::ControlModifier);
    c.settle();
  }
  if (c.result->text().isEmpty()) state.SkipWithError("no result");
}
BENCHMARK(BM_PasteUpToTheBound)->Unit(benchmark::kMillisecond);

// A digit typed and taken back at the end of a box holding the bound less one: two keystrokes a
// round, each evaluated and painted.
void BM_KeystrokeNearTheBound(benchmark::State& state) {
  Calculator& c = *shared;
  c.window->clearAll();
  QGuiApplication::clipboard()->setText(LongExpression(kMaxExpressionLength - 1));
  QTest::keyClick(c.expression, Qt::Key_V, Qt::ControlModifier);
  c.settle();
  for (auto _ : state) {
    QTest::keyClick(c.expression, Qt::Key_7);
    c.settle();
    QTest::keyClick(c.expression, Qt::Key_Backspace);
    c.settle();
  }
  state.SetItemsProcessed(state.iterations() * 2);
  if (c.result->text().isEmpty()) state.SkipWithError("no result");
}
BENCHMARK(BM_KeystrokeNearTheBound)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  benchmark::Initialize(&argc, argv);
  auto calculator = std::make_unique<Calculator>();
  shared = calculator.get();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  shared = nullptr;
  return 0;
}
