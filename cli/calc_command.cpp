#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "cli/lines.h"
#include "core/calc/evaluator.h"

namespace varnomel::cli {

namespace {

// One expression per line of standard input; a line over the bound is answered as invalid. From a
// terminal or a pipe each answer goes out as soon as its line has been read, so that the command
// can answer a person or another program line by line.
int RunLines() {
  LineWriter out;
  const bool read = ForEachInputLine(
      [&](std::optional<std::string_view> line) {
        out.add(line ? EvaluateExpression(*line) : std::string());
      },
      [&] { out.flush(); });
  out.flush();
  return read ? 0 : 1;
}

}  // namespace

int RunCalc(const Args& args) {
  if (args.empty()) {
    std::fputs("usage: varnomel-cli calc EXPR | varnomel-cli calc -\n", stderr);
    return 2;
  }
  if (args.size() == 1 && args[0] == "-") return RunLines();
  // Several words are one expression (blanks do not count in it anyway); a first "--" only
  // says that the words after it are the expression, even one such as "-h".
  const size_t first = args[0] == "--" ? 1 : 0;
  std::string expression;
  for (size_t i = first; i < args.size(); ++i) {
    if (i != first) expression.push_back(' ');
    expression += args[i];
  }
  const std::string result = EvaluateExpression(expression) + "\n";
  std::fwrite(result.data(), 1, result.size(), stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace varnomel::cli
