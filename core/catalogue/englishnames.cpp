#include "core/catalogue/englishnames.h"

#include <algorithm>
#include <tuple>

#include "core/money/currencies.h"

namespace varnomel {

std::string_view ShippedEnglishUnitName(int category, std::string_view name) {
  const auto key = [](const EnglishName& n) { return std::tie(n.category, n.name); };
  const EnglishName wanted{category, name, {}};
  const auto at = std::lower_bound(
      kShippedEnglishUnitNames.begin(), kShippedEnglishUnitNames.end(), wanted,
      [&key](const EnglishName& a, const EnglishName& b) { return key(a) < key(b); });
  if (at != kShippedEnglishUnitNames.end() && key(*at) == key(wanted)) return at->english;
  std::string_view found;
  for (const EnglishName& n : kShippedEnglishUnitNames) {
    if (n.name != name) continue;
    if (!found.empty() && found != n.english) return {};  // two units of that name: whose?
    found = n.english;
  }
  if (!found.empty()) return found;
  return CurrencyEnglishName(name);
}

std::string_view ShippedEnglishCaption(std::string_view caption) {
  const auto at = std::lower_bound(
      kShippedEnglishCaptions.begin(), kShippedEnglishCaptions.end(), caption,
      [](const EnglishName& a, std::string_view b) { return a.name < b; });
  return at != kShippedEnglishCaptions.end() && at->name == caption ? at->english
                                                                     : std::string_view{};
}

}  // namespace varnomel
