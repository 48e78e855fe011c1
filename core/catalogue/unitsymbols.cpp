#include "core/catalogue/unitsymbols.h"

#include <algorithm>
#include <tuple>

namespace varnomel {

std::vector<std::string_view> ShippedUnitSymbols(int category, std::string_view name) {
  const auto key = [](const UnitSymbols& u) { return std::tie(u.category, u.name); };
  const UnitSymbols wanted{category, name, {}};
  const auto at = std::lower_bound(
      kShippedUnitSymbols.begin(), kShippedUnitSymbols.end(), wanted,
      [&key](const UnitSymbols& a, const UnitSymbols& b) { return key(a) < key(b); });
  std::vector<std::string_view> symbols;
  if (at == kShippedUnitSymbols.end() || key(*at) != key(wanted)) return symbols;
  std::string_view rest = at->symbols;
  while (!rest.empty()) {
    const std::size_t bar = rest.find('|');
    symbols.push_back(rest.substr(0, bar));
    rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
  }
  return symbols;
}

}  // namespace varnomel
