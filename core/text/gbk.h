#pragma once
// The one GBK (code page 936) codec. The program works in UTF-8; GBK exists only at the edges:
// config.dat and the two feed bodies.
#include <string>
#include <string_view>

namespace varnomel {

// GBK bytes to UTF-8. A byte sequence that is not valid GBK becomes U+FFFD for each bad byte,
// so decoding never fails and never drops the rest of the text.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GBK. Returns false (and leaves out nothing silently: *out is still filled, with "?" for
// each character GBK cannot hold) when the text has such characters or is not valid UTF-8.
bool Utf8ToGbk(std::string_view utf8, std::string* out);

// The first character of the UTF-8 text that GBK cannot hold (or the first byte that is not
// UTF-8), or the empty text.
std::string FirstCharacterOutsideGbk(std::string_view utf8);

// True when the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

}  // namespace varnomel
