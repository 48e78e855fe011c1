#pragma once
// config.dat is GBK unless it begins with a UTF-8 byte-order mark. Names and values cross between
// the file's encoding and the program's UTF-8 here and nowhere else.
#include <string>
#include <string_view>

namespace varnomel::ini {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Encoding {
  bool utf8 = false;      // the bytes began with a UTF-8 byte-order mark
  std::string_view body;  // the bytes after the mark
};

Encoding Detect(std::string_view bytes);

// The program's UTF-8 text in the file's encoding; false when the file's encoding cannot hold it.
bool Encode(std::string_view utf8, bool fileIsUtf8, std::string* out);

// The file's bytes as UTF-8; bytes that are not GBK in a GBK file become U+FFFD.
std::string Decode(std::string_view bytes, bool fileIsUtf8);

}  // namespace varnomel::ini
