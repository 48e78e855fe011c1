#pragma once
// Unit categories, the factor table, the base value and the conversion arithmetic.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/numbertext.h"

namespace varnomel {

class ConfigFile;

inline constexpr int kCategoryCount = 32;
inline constexpr int kUnitsPerCategory = 49;
inline constexpr int kTemperatureCategory = 4;
inline constexpr int kUnitIndexCount = 1600;

// s = (N - 1) * 50 + 1; the category's units are s + 1 ... s + 49.
constexpr int CategoryStart(int category) { return (category - 1) * 50 + 1; }
// N = (K - 1) div 50 + 1.
constexpr int CategoryOfUnit(int unitIndex) { return (unitIndex - 1) / 50 + 1; }
// "unitN"
std::string UnitSectionName(int category);

struct UnitInfo {
  int index = 0;  // global unit index K
  std::string name;
};

using FieldTexts = std::vector<std::pair<int, std::string>>;  // (K, text) in increasing K

class Converter {
 public:
  explicit Converter(const ConfigFile& config);

  // Counts the consecutive entries of unitN from key s + 1 (at most 49) and sets the end index.
  int CountUnits(int category);
  // Reads the entries, stores their factors, returns (K, name) in key order.
  std::vector<UnitInfo> LoadUnits(int category);

  // The user typed `text` into the field of unit K: base value = number / factor[K].
  void ConvertInput(int unitIndex, std::string_view text);
  // The texts of every unit of the category from s + 1 to the end index, except `focusedUnit`
  // (0: none is skipped).
  FieldTexts Results(int category, int focusedUnit, NumberFormat format) const;

  // Temperature: returns false, changing nothing, when K is not one of 152 ... 156.
  bool ConvertTemperature(int unitIndex, std::string_view text);
  // The five temperature fields from the base value as degrees Celsius, except `focusedUnit`.
  FieldTexts TemperatureResults(int focusedUnit, NumberFormat format) const;

  // Re-formats page index p (0 ... 15 by factors, 3 by temperature; others: nothing).
  FieldTexts RefreshAfterSettings(int pageIndex, NumberFormat format) const;

  double baseValue() const { return base_; }
  int endIndex() const { return end_; }
  double factor(int unitIndex) const;

 private:
  const ConfigFile& config_;
  std::vector<double> factors_;  // entry K at [K - 1]; set once per run when the page is built
  double base_ = 0;
  int end_ = 0;
};

}  // namespace varnomel
