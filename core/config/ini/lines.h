#pragma once
// The lines of an INI file, read in the file's own bytes (GBK or UTF-8): a line the program does
// not change is written back byte for byte, whatever it holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace varnomel::ini {

enum class Kind : std::uint8_t { kOther, kBlank, kComment, kSection, kKey };

struct Line {
  std::string_view text;  // without the line end
  std::string_view eol;   // "", "\n" or "\r\n"
  Kind kind = Kind::kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed
};

// The first byte of a two-byte GBK character; its second byte may be any of 0x40 to 0xFE, ASCII
// letters and "[" "]" among them.
inline bool IsLeadByte(unsigned char c, bool gbk) { return gbk && c >= 0x81 && c <= 0xFE; }

// Names match without regard to the case of ASCII letters. In GBK the second byte of a character
// is compared exactly, so two different characters never match.
bool SameName(std::string_view a, std::string_view b, bool gbk);

// Hashing and equality of names as SameName compares them, for tables keyed by name.
struct NameHash {
  bool gbk = false;
  std::size_t operator()(std::string_view name) const;
};
struct NameEqual {
  bool gbk = false;
  bool operator()(std::string_view a, std::string_view b) const { return SameName(a, b, gbk); }
};

// `text` without its line end `eol`.
Line ParseLine(std::string_view text, std::string_view eol, bool gbk);

// Calls `f(line)` for each line of `body`; stops when it returns false.
template <typename F>
void ForEachLine(std::string_view body, bool gbk, F f) {
  const char* p = body.data();
  const char* const end = p + body.size();
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* textEnd = nl ? nl : end;
    if (nl && nl > p && nl[-1] == '\r') --textEnd;
    const std::string_view text(p, static_cast<size_t>(textEnd - p));
    const std::string_view eol(textEnd, nl ? static_cast<size_t>(nl + 1 - textEnd) : 0);
    p = nl ? nl + 1 : end;
    if (!f(ParseLine(text, eol, gbk))) return;
  }
}

}  // namespace varnomel::ini
