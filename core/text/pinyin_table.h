#pragma once
// The arrays of core/text/pinyin_table.cpp, which data/make_pinyin.py writes; core/text/pinyin.h reads them.
#include <cstdint>
#include <span>

namespace varnomel::pinyin_table {

inline constexpr std::size_t kSyllableSize = 7;  // the longest syllable, zhuang, and its NUL

struct Character {
  char16_t codePoint;          // GBK holds only characters of the Basic Multilingual Plane
  std::uint16_t firstReading;  // into kReadings; the readings run up to the next character's
};

// The toneless syllables, in alphabetical order.
extern const std::span<const char[kSyllableSize]> kSyllables;
// In code point order, ending with a character 0xFFFF that only closes the last one's readings.
extern const std::span<const Character> kCharacters;
// Syllable numbers, into kSyllables.
extern const std::span<const std::uint16_t> kReadings;

}  // namespace varnomel::pinyin_table
