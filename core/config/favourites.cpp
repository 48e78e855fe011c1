#include "core/config/favourites.h"

#include <algorithm>
#include <string_view>

#include "core/config/configfile.h"
#include "core/text/textops.h"

namespace varnomel {

namespace {

// A unit's key in the list: its index, or a currency's code (the units of config.dat have none),
// since the day's rates decide where a currency stands.
std::string KeyOf(const Unit& unit) {
  return unit.symbol.empty() ? std::to_string(unit.index) : unit.symbol;
}

std::string JoinKeys(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) {
    if (!text.empty()) text += ',';
    text += key;
  }
  return text;
}

SaveResult WriteKeys(ConfigFile& config, int category, const std::vector<std::string>& keys) {
  return config.Write(kFavouriteSection, UnitSectionName(category), JoinKeys(keys));
}

}  // namespace

std::vector<int> ReadFavourites(const ConfigSnapshot& config, const Category& category) {
  std::vector<int> units;
  if (category.number < 1 || category.number > kCategoryCount) return units;
  const std::string text = config.Read(kFavouriteSection, UnitSectionName(category.number));
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string_view key =
        text::TrimBlanks(std::string_view(text).substr(start, comma - start));
    start = comma + 1;
    if (key.empty()) continue;
    for (const Unit& unit : category.units) {
      if (KeyOf(unit) != key) continue;
      if (std::find(units.begin(), units.end(), unit.index) == units.end())
        units.push_back(unit.index);
      break;
    }
  }
  return units;
}

SaveResult SaveFavourites(ConfigFile& config, const Category& category,
                          const std::vector<int>& units) {
  std::vector<std::string> keys;
  for (const int index : units)
    if (const Unit* unit = category.unit(index)) keys.push_back(KeyOf(*unit));
  return WriteKeys(config, category.number, keys);
}

std::vector<int> ToggleFavourite(std::vector<int> units, int unitIndex) {
  const auto marked = std::find(units.begin(), units.end(), unitIndex);
  if (marked != units.end())
    units.erase(marked);
  else
    units.push_back(unitIndex);
  return units;
}

std::vector<int> PageOrder(const Category& category, const std::vector<int>& favourites) {
  std::vector<int> order;
  order.reserve(category.units.size());
  for (const int index : favourites)
    if (category.unit(index)) order.push_back(index);
  for (const Unit& unit : category.units)
    if (std::find(favourites.begin(), favourites.end(), unit.index) == favourites.end())
      order.push_back(unit.index);
  return order;
}

std::vector<std::string> FavouriteNames(const ConfigSnapshot& config, int category) {
  std::vector<std::string> names;
  const Category units = LoadCategory(config, category);
  for (const int index : ReadFavourites(config, units)) names.push_back(units.unit(index)->name);
  return names;
}

SaveResult RenumberFavourites(ConfigFile& config, int category,
                              const std::vector<std::string>& marked,
                              const std::vector<UnitRow>& saved) {
  if (marked.empty()) return SaveResult{};
  std::vector<std::string> keys;
  for (const std::string& name : marked) {
    const auto at = std::find_if(saved.begin(), saved.end(),
                                 [&name](const UnitRow& row) { return row.name == name; });
    if (at != saved.end())
      keys.push_back(std::to_string(CategoryStart(category) + 1 + (at - saved.begin())));
  }
  return WriteKeys(config, category, keys);
}

}  // namespace varnomel
