#include "core/catalogue.h"

#include "core/configfile.h"
#include "core/temperature.h"

namespace varnomel {

namespace {

bool ValidCategory(int category) { return category >= 1 && category <= kCategoryCount; }
bool ValidUnit(int unitIndex) { return unitIndex >= 2 && unitIndex <= kUnitIndexCount; }

constexpr int kTemperatureScales[] = {kCelsius, kKelvin, kReaumur, kFahrenheit, kRankine};

}  // namespace

std::string UnitSectionName(int category) { return "unit" + std::to_string(category); }

Converter::Converter(const ConfigFile& config)
    : config_(config), factors_(static_cast<size_t>(kUnitIndexCount), 0.0) {}

int Converter::CountUnits(int category) {
  if (!ValidCategory(category)) return 0;
  const int s = CategoryStart(category);
  const std::string section = UnitSectionName(category);
  int e = s + 1;
  // The category has room for 49 units; entries beyond s + 49 are not part of it.
  while (e <= s + kUnitsPerCategory && !config_.Read(section, std::to_string(e)).empty()) ++e;
  end_ = e;
  return e - s - 1;
}

std::vector<UnitInfo> Converter::LoadUnits(int category) {
  std::vector<UnitInfo> units;
  if (!ValidCategory(category)) return units;
  const int s = CategoryStart(category);
  const std::string section = UnitSectionName(category);
  for (int k = s + 1; k <= s + kUnitsPerCategory; ++k) {
    const std::string value = config_.Read(section, std::to_string(k));
    if (value.empty()) break;
    UnitEntry entry = SplitUnitEntry(value, 99);
    factors_[static_cast<size_t>(k - 1)] = entry.factor;
    units.push_back({k, std::move(entry.name)});
  }
  return units;
}

void Converter::ConvertInput(int unitIndex, std::string_view text) {
  if (!ValidUnit(unitIndex)) return;
  // Division: a factor says how many of this unit make one reference unit. A factor of 0 gives
  // a base value that is not finite, which every field then shows as empty.
  base_ = TextToNumber(text) / factors_[static_cast<size_t>(unitIndex - 1)];
}

FieldTexts Converter::Results(int category, int focusedUnit, NumberFormat format) const {
  FieldTexts texts;
  if (!ValidCategory(category)) return texts;
  const int s = CategoryStart(category);
  // The end index belongs to the category counted last; for any other category it bounds
  // nothing of this one, and walking it would reach into a neighbour's units.
  if (end_ < s + 1 || end_ > s + kUnitsPerCategory + 1) return texts;
  texts.reserve(static_cast<size_t>(end_ - s - 1));
  for (int k = s + 1; k < end_; ++k) {
    if (k == focusedUnit) continue;
    texts.emplace_back(k, Format(base_ * factors_[static_cast<size_t>(k - 1)], format));
  }
  return texts;
}

bool Converter::ConvertTemperature(int unitIndex, std::string_view text) {
  double celsius = 0;
  if (!CelsiusFromScale(unitIndex, TextToNumber(text), &celsius)) return false;
  base_ = celsius;
  return true;
}

FieldTexts Converter::TemperatureResults(int focusedUnit, NumberFormat format) const {
  FieldTexts texts;
  for (int k : kTemperatureScales) {
    if (k == focusedUnit) continue;
    double value = 0;
    ScaleFromCelsius(k, base_, &value);
    texts.emplace_back(k, Format(value, format));
  }
  return texts;
}

FieldTexts Converter::RefreshAfterSettings(int pageIndex, NumberFormat format) const {
  if (pageIndex == kTemperatureCategory - 1) return TemperatureResults(0, format);
  // Every factor page is re-formatted, the custom categories on pages 16 ... 31 included, so that
  // no shown page keeps the old decimals after the options change.
  if (pageIndex >= 0 && pageIndex < kCategoryCount) return Results(pageIndex + 1, 0, format);
  return {};
}

double Converter::factor(int unitIndex) const {
  return ValidUnit(unitIndex) ? factors_[static_cast<size_t>(unitIndex - 1)] : 0.0;
}

}  // namespace varnomel
