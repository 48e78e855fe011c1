#include "core/catalogue.h"

#include "core/configfile.h"
#include "core/temperature.h"

namespace varnomel {

namespace {

// A unit entry's factor is read from at most this many bytes after the comma.
constexpr std::size_t kFactorTextLimit = 99;

bool ValidCategory(int category) { return category >= 1 && category <= kCategoryCount; }

}  // namespace

std::string UnitSectionName(int category) { return "unit" + std::to_string(category); }

const Unit* Category::unit(int unitIndex) const {
  for (const Unit& u : units)
    if (u.index == unitIndex) return &u;
  return nullptr;
}

Category LoadCategory(const ConfigSnapshot& config, int category) {
  Category loaded;
  if (!ValidCategory(category)) return loaded;
  loaded.number = category;
  loaded.byFormulas = ConvertsByFormulas(category);
  const int start = CategoryStart(category);
  const std::string section = UnitSectionName(category);
  // The category has room for 49 units; entries beyond start + 49 belong to no category.
  for (int k = start + 1; k <= start + kUnitsPerCategory; ++k) {
    const std::string value = config.Read(section, std::to_string(k));
    if (value.empty()) break;
    UnitEntry entry = SplitUnitEntry(value, kFactorTextLimit);
    Unit unit;
    unit.index = k;
    unit.name = std::move(entry.name);
    unit.factor = entry.factor;
    if (loaded.byFormulas) unit.scale = FindTemperatureScale(k);
    loaded.units.push_back(std::move(unit));
  }
  return loaded;
}

bool ConvertsByFormulas(int category) { return category == kTemperatureCategory; }

std::vector<UnitRow> UnitRows(const Category& category) {
  std::vector<UnitRow> rows;
  rows.reserve(category.units.size());
  // The factor as the converter uses it, so that writing the rows back changes nothing.
  for (const Unit& unit : category.units) rows.push_back({unit.name, NumberToText(unit.factor)});
  return rows;
}

bool SaveUnits(ConfigFile& config, int category, const std::vector<UnitRow>& rows) {
  if (!ValidCategory(category)) return false;
  const int start = CategoryStart(category);
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    entries.emplace_back(std::to_string(start + 1 + static_cast<int>(i)),
                         rows[i].name + "," + rows[i].factor);
  return config.ReplaceSection(UnitSectionName(category), entries);
}

FieldTexts Converter::convert(const Category& category, int unitIndex, std::string_view text,
                              NumberFormat format) {
  const Unit* typed = category.unit(unitIndex);
  if (!typed) return {};
  const double value = TextToNumber(text);
  if (category.byFormulas) {
    if (!typed->scale) return {};
    base_ = typed->scale->toCelsius(value);
  } else {
    // Division: a factor says how many of this unit make one reference unit. A factor of 0 gives
    // a base value that is not finite, which every field then shows as empty.
    base_ = value / typed->factor;
  }
  return textsExcept(category, unitIndex, format);
}

FieldTexts Converter::texts(const Category& category, NumberFormat format) const {
  return textsExcept(category, 0, format);
}

FieldTexts Converter::textsExcept(const Category& category, int skipped,
                                  NumberFormat format) const {
  FieldTexts texts;
  texts.reserve(category.units.size());
  for (const Unit& unit : category.units) {
    if (unit.index == skipped) continue;
    if (!category.byFormulas)
      texts.emplace_back(unit.index, Format(base_ * unit.factor, format));
    else if (unit.scale)
      texts.emplace_back(unit.index, Format(unit.scale->fromCelsius(base_), format));
  }
  return texts;
}

}  // namespace varnomel
