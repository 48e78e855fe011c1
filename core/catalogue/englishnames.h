#pragma once
// The English names of the shipped units and category captions, for windows that speak English.
// They are not in config.dat: data/make_catalogue.py writes them beside it, into
// data/unit_english.cpp. A name the user wrote (a unit added or renamed, a caption changed) has
// none and shows as written.
#include <span>
#include <string_view>

namespace varnomel {

struct EnglishName {
  int category;              // 0 for a caption
  std::string_view name;     // the name in config.dat, UTF-8
  std::string_view english;
};

// Sorted by category, then by the bytes of the name.
extern const std::span<const EnglishName> kShippedEnglishUnitNames;
// Sorted by the bytes of the caption.
extern const std::span<const EnglishName> kShippedEnglishCaptions;

// The English name of the shipped unit of that name in that category, or, where the category has
// none of that name, of the one shipped unit of that name in any category (a unit moved to another
// category); the currencies' English names among the currencies' names. Empty for a name of the
// user's.
std::string_view ShippedEnglishUnitName(int category, std::string_view name);

// The English caption of a shipped caption ("长度": "Length"); empty for any other text.
std::string_view ShippedEnglishCaption(std::string_view caption);

}  // namespace varnomel
