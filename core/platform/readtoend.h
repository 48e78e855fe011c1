#pragma once
// The read loop that files_posix.cpp and files_win32.cpp share, over their own read calls.
#include <cstddef>
#include <string>

namespace varnomel::platform {

// Reads an open file straight into *out through `read(buffer, room)`, which returns the number
// of bytes read, 0 at the end and a negative number on failure. The size is a hint only: a file
// that grows meanwhile is read to its end. Once the file's size is in, a read that fills less
// than its room has met the end, which saves the call that would return nothing.
template <typename Read>
bool ReadToEnd(std::size_t sizeHint, std::string* out, Read read) {
  out->resize(sizeHint + 1);  // one byte more, to see the end in the first call
  std::size_t have = 0;
  for (;;) {
    const std::size_t room = out->size() - have;
    const auto got = read(out->data() + have, room);
    if (got < 0) return false;
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
    if (have >= sizeHint && static_cast<std::size_t>(got) < room) break;
    if (have == out->size()) out->resize(out->size() * 2);
  }
  out->resize(have);
  return true;
}

}  // namespace varnomel::platform
