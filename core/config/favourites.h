#pragma once
// The 常用 units of each category: the units a user marked to stand first on its page, in the
// order they were marked. Kept in config.dat, section 常用单位, key unitN: the unit keys of the
// category, comma-separated (a currency by its code, since the rates decide where it stands),
// so that they travel with the catalogue.
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/config/saveresult.h"

namespace varnomel {

class ConfigFile;
class ConfigSnapshot;

inline constexpr const char* kFavouriteSection = "常用单位";

// The category's 常用 units by global index, in the order marked: each unit of `category` the key
// names, once. A key that names no unit of it (a unit since deleted, a currency the rates no
// longer list) is passed over.
std::vector<int> ReadFavourites(const ConfigSnapshot& config, const Category& category);
// Stores the list as the category's key, in one write.
SaveResult SaveFavourites(ConfigFile& config, const Category& category,
                          const std::vector<int>& units);
// The list with the unit marked (last) or, when it was marked, unmarked.
std::vector<int> ToggleFavourite(std::vector<int> units, int unitIndex);

// The units of a page in the order it shows them: the 常用 ones in their order, then the others in
// key order. Global indices.
std::vector<int> PageOrder(const Category& category, const std::vector<int>& favourites);

// For SaveUnits: the names of the category's 常用 units before its units are saved, and, once they
// are, the list again with each unit found by its name among the rows saved: a unit deleted
// leaves the list, one moved keeps its mark at its new key. Nothing marked: nothing written.
std::vector<std::string> FavouriteNames(const ConfigSnapshot& config, int category);
SaveResult RenumberFavourites(ConfigFile& config, int category,
                              const std::vector<std::string>& marked,
                              const std::vector<UnitRow>& saved);

}  // namespace varnomel
