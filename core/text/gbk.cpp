// The parts of the codec that need no conversion tables: UTF-8 checks, shared by both
// implementations (gbk_iconv.cpp, gbk_win32.cpp).
#include "core/text/gbk.h"

#include "core/text/utf8.h"

namespace varnomel {

std::string FirstCharacterOutsideGbk(std::string_view utf8) {
  std::string scratch;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    NextCodePoint(utf8, &i);
    const std::string_view character = utf8.substr(start, i - start);
    if (!Utf8ToGbk(character, &scratch)) return std::string(character);
  }
  return {};
}

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    unsigned int cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

}  // namespace varnomel
