#pragma once
// Walking UTF-8 text one code point at a time.
#include <cstddef>
#include <string>
#include <string_view>

namespace varnomel {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at byte `*pos` of the text; `*pos` moves past it. A byte that starts
// no valid sequence (overlong, surrogate, cut off) reads as U+FFFD and `*pos` moves by one.
char32_t NextCodePoint(std::string_view text, std::size_t* pos);

// Appends the UTF-8 form of a code point (U+FFFD for one that is no character).
void AppendUtf8(char32_t c, std::string* out);

}  // namespace varnomel
