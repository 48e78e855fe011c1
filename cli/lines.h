#pragma once
// Standard input line by line and standard output in blocks, for the commands that read a
// column of values or expressions (convert CATEGORY - UNIT, calc -).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace varnomel::cli {

// The longest line read (its text without the line ending): no input can make a command hold
// more than a few times this. The usage text gives it.
inline constexpr std::size_t kMaxInputLine = std::size_t{16} << 20;

// Calls `line` with each line of standard input, without its line ending (LF or CR LF); a last
// line without LF counts too. A line longer than kMaxInputLine is given as nullopt, without being
// held whole. Only the current line is kept, so any number of lines runs in constant memory.
// From a terminal or a pipe `afterRead` runs after each read, so that the answers to what has
// arrived can go out before more is waited for. False when standard input could not be read.
bool ForEachInputLine(const std::function<void(std::optional<std::string_view>)>& line,
                      const std::function<void()>& afterRead = {});

// Collects output lines and writes them to standard output in large blocks.
class LineWriter {
 public:
  void add(std::string_view line);
  // Writes what is collected and flushes standard output.
  void flush();

 private:
  std::string buffer_;
};

}  // namespace varnomel::cli
