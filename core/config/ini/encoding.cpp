#include "core/config/ini/encoding.h"

#include "core/text/gbk.h"

namespace varnomel::ini {

Encoding Detect(std::string_view bytes) {
  Encoding e;
  e.utf8 = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
  e.body = e.utf8 ? bytes.substr(kByteOrderMark.size()) : bytes;
  return e;
}

bool Encode(std::string_view utf8, bool fileIsUtf8, std::string* out) {
  if (fileIsUtf8) {
    out->assign(utf8);
    return IsValidUtf8(utf8);
  }
  return Utf8ToGbk(utf8, out);
}

std::string Decode(std::string_view bytes, bool fileIsUtf8) {
  return fileIsUtf8 ? std::string(bytes) : GbkToUtf8(bytes);
}

}  // namespace varnomel::ini
