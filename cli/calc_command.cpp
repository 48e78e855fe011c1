#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "core/evaluator.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace varnomel::cli {

namespace {

constexpr size_t kChunk = 1 << 20;
// The longest line that calc - evaluates (its text without the line ending), so that no input
// can take more memory than a few times this. The usage text in main.cpp gives it.
constexpr size_t kMaxCalcLine = 16 << 20;

// Reads what standard input has, up to `size` bytes, without waiting for more than one line of a
// terminal or pipe. Returns 0 at the end, -1 on an error.
long ReadInput(char* buffer, size_t size) {
  for (;;) {
#if defined(_WIN32)
    const long n = _read(0, buffer, static_cast<unsigned>(size));
#else
    const long n = static_cast<long>(::read(0, buffer, size));
#endif
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool InputIsRegularFile() {
#if defined(_WIN32)
  _setmode(0, _O_BINARY);
  struct _stat64 st;
  return _fstat64(0, &st) == 0 && (st.st_mode & _S_IFREG) != 0;
#else
  struct stat st;
  return ::fstat(0, &st) == 0 && S_ISREG(st.st_mode);
#endif
}

// Collects the output lines and writes them in large blocks; a line as long as a block is
// written as it is.
class LineWriter {
 public:
  void add(const std::string& line) {
    if (line.size() >= kChunk) {
      flush();
      std::fwrite(line.data(), 1, line.size(), stdout);
      buffer_.push_back('\n');
      return;
    }
    buffer_ += line;
    buffer_.push_back('\n');
    if (buffer_.size() >= kChunk) flush();
  }
  void flush() {
    if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
    buffer_.clear();
    std::fflush(stdout);
  }

 private:
  std::string buffer_;
};

// One expression per line of standard input; a CR before the LF is part of the line ending.
// Only the current line is kept, so any number of lines runs in constant memory; a line longer
// than kMaxCalcLine is answered as invalid without being kept. From a file the answers go out in
// large blocks; from a terminal or a pipe each one as soon as its line has been read, so that
// the command can answer a person or another program line by line.
int RunLines() {
  const bool answerEachLine = !InputIsRegularFile();
  // Not zero-filled: only the bytes read are ever touched.
  const std::unique_ptr<char[]> chunk(new char[kChunk]);
  std::string line;
  bool tooLong = false;
  LineWriter out;
  auto finish = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.add(tooLong || line.size() > kMaxCalcLine ? std::string() : EvaluateExpression(line));
    line.clear();
    tooLong = false;
  };
  auto keep = [&](const char* piece, size_t n) {
    // One byte past the bound: room for the CR of a line that is exactly at it.
    if (tooLong || line.size() + n > kMaxCalcLine + 1) {
      tooLong = true;
      std::string().swap(line);
      return;
    }
    line.append(piece, n);
  };
  bool pending = false;  // a last line without LF
  long n;
  while ((n = ReadInput(chunk.get(), kChunk)) > 0) {
    const char* data = chunk.get();
    size_t start = 0;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
      if (data[i] != '\n') continue;
      keep(data + start, i - start);
      finish();
      start = i + 1;
    }
    keep(data + start, static_cast<size_t>(n) - start);
    pending = tooLong || !line.empty();
    if (answerEachLine) out.flush();
  }
  if (pending) finish();
  out.flush();
  return n < 0 ? 1 : 0;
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
