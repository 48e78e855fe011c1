#include "cli/lines.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "core/platform/standardinput.h"

namespace varnomel::cli {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

// Reads what standard input has, up to `size` bytes, without waiting for more than one line of a
// terminal or pipe. Returns 0 at the end, -1 on an error.
long ReadInput(char* buffer, std::size_t size) {
  for (;;) {
    const long n = platform::ReadStandardInput(buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

}  // namespace

bool ForEachInputLine(const std::function<void(std::optional<std::string_view>)>& line,
                      const std::function<void()>& afterRead) {
  const bool eachRead = afterRead && !platform::StandardInputIsRegularFile();
  // Not zero-filled: only the bytes read are ever touched.
  const std::unique_ptr<char[]> chunk(new char[kChunk]);
  std::string current;
  bool tooLong = false;
  auto finish = [&] {
    if (!current.empty() && current.back() == '\r') current.pop_back();
    if (tooLong || current.size() > kMaxInputLine)
      line(std::nullopt);
    else
      line(current);
    current.clear();
    tooLong = false;
  };
  auto keep = [&](const char* piece, std::size_t n) {
    // One byte past the bound: room for the CR of a line that is exactly at it.
    if (tooLong || current.size() + n > kMaxInputLine + 1) {
      tooLong = true;
      std::string().swap(current);
      return;
    }
    current.append(piece, n);
  };
  bool pending = false;  // a last line without LF
  long n;
  while ((n = ReadInput(chunk.get(), kChunk)) > 0) {
    const char* data = chunk.get();
    std::size_t start = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
      if (data[i] != '\n') continue;
      keep(data + start, i - start);
      finish();
      start = i + 1;
    }
    keep(data + start, static_cast<std::size_t>(n) - start);
    pending = tooLong || !current.empty();
    if (eachRead) afterRead();
  }
  if (pending) finish();
  return n == 0;
}

void LineWriter::add(std::string_view line) {
  if (line.size() >= kChunk) {
    // As long as a block: written as it is, not copied.
    flush();
    std::fwrite(line.data(), 1, line.size(), stdout);
    buffer_.push_back('\n');
    return;
  }
  buffer_ += line;
  buffer_.push_back('\n');
  if (buffer_.size() >= kChunk) flush();
}

void LineWriter::flush() {
  if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
  buffer_.clear();
  std::fflush(stdout);
}

}  // namespace varnomel::cli
