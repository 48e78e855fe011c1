#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/evaluator.h"

namespace varnomel::cli {

namespace {

constexpr size_t kChunk = 1 << 20;

// Collects the output lines and writes them in large blocks.
class LineWriter {
 public:
  void add(const std::string& line) {
    buffer_ += line;
    buffer_.push_back('\n');
    if (buffer_.size() >= kChunk) flush();
  }
  void flush() {
    if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
    buffer_.clear();
  }

 private:
  std::string buffer_;
};

// One expression per line of standard input; a CR before the LF is part of the line ending.
// Only the current line is kept, so any number of lines runs in constant memory.
int RunLines() {
  std::vector<char> chunk(kChunk);
  std::string line;
  LineWriter out;
  auto finish = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.add(EvaluateExpression(line));
    line.clear();
  };
  bool pending = false;  // a last line without LF
  for (;;) {
    const size_t n = std::fread(chunk.data(), 1, chunk.size(), stdin);
    if (n == 0) break;
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
      if (chunk[i] != '\n') continue;
      line.append(chunk.data() + start, i - start);
      finish();
      start = i + 1;
    }
    line.append(chunk.data() + start, n - start);
    pending = !line.empty();
  }
  if (pending) finish();
  out.flush();
  std::fflush(stdout);
  return std::ferror(stdin) ? 1 : 0;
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
