#pragma once
// The symbols and English names of the shipped units ("km", "kilometre" for 千米(公里)). They are
// not in config.dat: data/make_catalogue.py writes them beside it, into data/unit_symbols.cpp.
#include <span>
#include <string_view>
#include <vector>

namespace varnomel {

struct UnitSymbols {
  int category;
  std::string_view name;     // the unit's name in config.dat, UTF-8
  std::string_view symbols;  // separated by "|"
};

// Sorted by category, then by the bytes of the name.
extern const std::span<const UnitSymbols> kShippedUnitSymbols;

// The symbols of the shipped unit of that name in that category; none for a unit the user added
// or renamed.
std::vector<std::string_view> ShippedUnitSymbols(int category, std::string_view name);

}  // namespace varnomel
