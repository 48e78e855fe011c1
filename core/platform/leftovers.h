#pragma once
// The names of a replace's temporary files, which files_posix.cpp and files_win32.cpp share: the
// replaced file's name, ".tmp", the writing process's id, a counter and a clock part. A name of
// this form beside a file is a leftover once its writer has gone.
#include <chrono>
#include <string>
#include <string_view>

namespace varnomel::platform {

// A temporary file older than this is a leftover even when a process of its id is alive: the id
// may have been given to another process since, and no replace takes a minute.
inline constexpr std::chrono::seconds kLeftoverAge{60};

inline std::string TemporaryName(const std::string& path, unsigned long pid, unsigned long counter,
                                 unsigned long clock) {
  return path + ".tmp" + std::to_string(pid) + "_" + std::to_string(counter) + "_" +
         std::to_string(clock);
}

// True when `entry` is a temporary name of the file named `name`; *pid is then its writer.
inline bool IsTemporaryNameOf(std::string_view entry, std::string_view name, unsigned long* pid) {
  const std::string_view tag = ".tmp";
  if (entry.size() <= name.size() + tag.size() || entry.substr(0, name.size()) != name ||
      entry.substr(name.size(), tag.size()) != tag)
    return false;
  entry.remove_prefix(name.size() + tag.size());
  // Three numbers joined by "_".
  int numbers = 0;
  unsigned long first = 0;
  bool digits = false;
  for (const char c : entry) {
    if (c >= '0' && c <= '9') {
      if (numbers == 0) {
        if (first > 1000000000ul) return false;
        first = first * 10 + static_cast<unsigned long>(c - '0');
      }
      digits = true;
    } else if (c == '_' && digits && numbers < 2) {
      ++numbers;
      digits = false;
    } else {
      return false;
    }
  }
  if (numbers != 2 || !digits) return false;
  *pid = first;
  return true;
}

}  // namespace varnomel::platform
