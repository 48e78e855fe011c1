// The evaluator runs on every keystroke: typical expressions, and long ones to show that the cost
// grows with the length and not with its square.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/calc/evaluator.h"

namespace {

const std::vector<std::string>& Typical() {
  static const std::vector<std::string> expressions = {
      "(12.5+7.25)*3-4/2",
      "sin(30)+cos(60)*2-tan(45)",
      "2^10-1024/3+(5-2)*(7+1)",
      "log(1000)*ln(e(2))+ctg(45)/4",
      "3.14159*2.5^2-(1/3+1/6)*12",
      "(1+2)(3+4)-5*-6/7^2+0.1+0.2",
      "1250.75*0.0254/(3.5-1.25)+ＳＩＮ（９０）",
      "((2.5+3.5)*(4-1))^2/1.5-sin(cos(0))*100",
  };
  return expressions;
}

void BM_TypicalExpression(benchmark::State& state) {
  const std::string& expression = Typical()[static_cast<size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(varnomel::EvaluateExpression(expression));
  state.SetLabel(expression);
}
BENCHMARK(BM_TypicalExpression)->DenseRange(0, 7);

// All the typical expressions, joined by "+" and repeated to the wanted length.
std::string LongExpression(size_t length) {
  std::string s;
  for (size_t i = 0; s.size() < length; ++i) {
    if (!s.empty()) s += '+';
    s += Typical()[i % Typical().size()];
  }
  return s;
}

void BM_LongExpression(benchmark::State& state) {
  const std::string expression = LongExpression(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(varnomel::EvaluateExpression(expression));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(expression.size()));
}
// A million characters: what the calculator window evaluates after such a paste.
BENCHMARK(BM_LongExpression)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

// Long texts of one kind each: a sum of numbers, nested groups, and a chain of powers.
void BM_LongSum(benchmark::State& state) {
  std::string expression;
  while (expression.size() < static_cast<size_t>(state.range(0))) expression += "12.75+";
  expression += "1";
  for (auto _ : state) benchmark::DoNotOptimize(varnomel::EvaluateExpression(expression));
}
BENCHMARK(BM_LongSum)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_NestedGroups(benchmark::State& state) {
  const size_t depth = static_cast<size_t>(state.range(0)) / 4;
  std::string expression;
  for (size_t i = 0; i < depth; ++i) expression += "(1+";
  expression += "1";
  expression += std::string(depth, ')');
  for (auto _ : state) benchmark::DoNotOptimize(varnomel::EvaluateExpression(expression));
}
BENCHMARK(BM_NestedGroups)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PowerChain(benchmark::State& state) {
  std::string expression;
  // 0.5^(0.5^(...)) settles near 0.64, so every power is computed.
  while (expression.size() < static_cast<size_t>(state.range(0))) expression += "0.5^";
  expression += "1";
  for (auto _ : state) benchmark::DoNotOptimize(varnomel::EvaluateExpression(expression));
}
BENCHMARK(BM_PowerChain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ManyFunctions(benchmark::State& state) {
  std::string expression;
  while (expression.size() < static_cast<size_t>(state.range(0))) expression += "sin(cos(30))-";
  expression += "1";
  for (auto _ : state) benchmark::DoNotOptimize(varnomel::EvaluateExpression(expression));
}
BENCHMARK(BM_ManyFunctions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
