#include "core/text/pinyin.h"

#include <algorithm>

#include "core/text/pinyin_table.h"

namespace varnomel {

std::span<const std::uint16_t> PinyinReadings(char32_t c) {
  using pinyin_table::kCharacters;
  if (c >= 0xFFFF || kCharacters.size() < 2) return {};
  const auto last = kCharacters.end() - 1;  // the closing entry is no character
  const auto at = std::lower_bound(kCharacters.begin(), last, c,
                                   [](const pinyin_table::Character& entry, char32_t wanted) {
                                     return entry.codePoint < wanted;
                                   });
  if (at == last || at->codePoint != c) return {};
  return pinyin_table::kReadings.subspan(at->firstReading,
                                         (at + 1)->firstReading - at->firstReading);
}

std::string_view PinyinSyllable(std::uint16_t syllable) {
  if (syllable >= pinyin_table::kSyllables.size()) return {};
  return pinyin_table::kSyllables[syllable];
}

}  // namespace varnomel
