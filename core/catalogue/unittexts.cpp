#include "core/catalogue/unittexts.h"

#include "core/catalogue/temperature.h"
#include "core/text/numbertext.h"

namespace varnomel {

namespace {

// Each scale's formula, written as the conversion in core/catalogue/temperature.cpp computes it.
const char* ScaleFormula(int unitIndex) {
  switch (unitIndex) {
    case kKelvin:
      return "K = °C + 273.15";
    case kReaumur:
      return "°Ré = °C × 4/5";
    case kFahrenheit:
      return "°F = °C × 9/5 + 32";
    case kRankine:
      return "°R = (°C + 273.15) × 9/5";
    default:
      return "";
  }
}

}  // namespace

std::string UnitDefinition(const Category& category, int unitIndex) {
  const Unit* unit = category.unit(unitIndex);
  if (unit == nullptr || category.units.empty() || unit == &category.units.front()) return {};
  if (category.byFormulas) return unit->scale ? ScaleFormula(unit->scale->unitIndex) : "";
  const Unit& first = category.units.front();
  if (!IsUsableUnit(category, *unit) || !IsUsableUnit(category, first)) return {};
  // One of the unit is first.factor / unit.factor of the first unit.
  const std::string size = NumberToText(first.factor / unit->factor);
  if (size.empty() || first.factor == 0) return {};
  return "1 " + unit->name + " = " + size + " " + first.name;
}

std::string WithoutThousandsSeparators(std::string_view shown) {
  std::string out;
  for (const char c : shown)
    if (c != ',') out.push_back(c);
  return out;
}

std::string PageText(const Category& category, const FieldTexts& shown) {
  std::string out;
  for (const Unit& unit : category.units) {
    out += unit.name;
    out += '\t';
    for (const auto& [index, text] : shown)
      if (index == unit.index) {
        out += text;
        break;
      }
    out += '\n';
  }
  return out;
}

}  // namespace varnomel
