#pragma once
// The Mandarin readings of the Han characters of GBK, without tone marks and with ü written v
// (绿 lv), as pinyin keyboards take them.
#include <cstdint>
#include <span>
#include <string_view>

namespace varnomel {

// The readings of a character as syllable numbers, its customary reading first; every reading of
// a polyphonic character is there (长: chang, zhang). Empty for a character that is not a Han
// character of GBK.
std::span<const std::uint16_t> PinyinReadings(char32_t c);

// The spelling of a syllable number, such as "zhang"; empty for a number out of range.
std::string_view PinyinSyllable(std::uint16_t syllable);

}  // namespace varnomel
