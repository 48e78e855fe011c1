#pragma once
// Standard input as bytes, for the command-line tool's line reader. standardinput_posix.cpp and
// standardinput_win32.cpp implement it.
#include <cstddef>

namespace varnomel::platform {

// One read of standard input, up to `size` bytes: what a terminal or a pipe has at once, at most
// one line of a terminal. Returns the bytes read, 0 at the end, -1 on an error (errno says which;
// EINTR: interrupted before a byte came, to be read again).
long ReadStandardInput(char* buffer, std::size_t size);

// True when standard input is a regular file (redirected from one) rather than a terminal or a
// pipe. On Windows it also sets standard input to binary mode: no CR LF turns into LF and no
// Ctrl+Z ends the input.
bool StandardInputIsRegularFile();

}  // namespace varnomel::platform
