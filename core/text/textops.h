#pragma once
// The text operations used alike by the evaluator, the INI code and the HTTP client.
// Positions are 1-based and count bytes; a missing position is -1.
#include <string>
#include <string_view>

namespace varnomel::text {

std::string_view Left(std::string_view t, long n);
std::string_view Right(std::string_view t, long n);
std::string_view Middle(std::string_view t, long p, long n);
long Find(std::string_view t, std::string_view s);
long FindLast(std::string_view t, std::string_view s);
// ASCII-only case handling: bytes >= 0x80 (multi-byte characters) are never touched.
inline char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string ToLowerAscii(std::string_view t);
std::string ToUpperAscii(std::string_view t);
long FindNoCase(std::string_view t, std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
// True when the text holds only spaces, tabs, CR and LF (or nothing).
bool IsBlank(std::string_view t);
std::string_view TrimBlanks(std::string_view t);

}  // namespace varnomel::text
