#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"
#include "core/evaluator.h"

namespace varnomel::cli {

namespace {

// One expression per line of standard input.
int RunLines() {
  LineWriter out;
  const bool read =
      ForEachInputLine([&](std::string_view line) { out.add(EvaluateExpression(line)); });
  out.flush();
  std::fflush(stdout);
  return read ? 0 : 1;
}

}  // namespace

int RunCalc(const Args& args) {
  if (args.empty()) {
    std::fputs("usage: varnomel-cli calc EXPR | varnomel-cli calc -\n", stderr);
    return 2;
  }
  if (args.size() == 1 && args[0] == "-") return RunLines();
  // Several words are one expression (blanks do not count in it anyway).
  std::string expression;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i != 0) expression.push_back(' ');
    expression += args[i];
  }
  const std::string result = EvaluateExpression(expression) + "\n";
  std::fwrite(result.data(), 1, result.size(), stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace varnomel::cli
