#include "core/catalogue/catalogue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "core/config/configfile.h"
#include "core/config/favourites.h"
#include "core/money/moneyformat.h"
#include "core/text/gbk.h"

namespace varnomel {

namespace {

bool ValidCategory(int category) { return category >= 1 && category <= kCategoryCount; }

// A unit entry "name,factor": the text before the first comma and all the text after it.
void SplitEntry(std::string_view value, std::string* name, std::string* factorText) {
  const size_t comma = value.find(',');
  *name = std::string(value.substr(0, comma));
  factorText->clear();
  if (comma != std::string_view::npos) *factorText = std::string(value.substr(comma + 1));
}

// The factor text that goes into the file for a row's factor (see SaveUnits). A rule, and a
// factor that is no usable number, stay as typed: the one for the user to read again as written,
// the other for the user to see and mend.
std::string StoredFactorText(const std::string& factor) {
  if (IsPlainNumberText(factor) || !IsUsableFactorNumber(factor)) return factor;
  return ShortestNumberText(FactorValue(factor));
}

// A shipped rule of a scale: an affine rule, a temperature's.
bool IsShippedScale(std::string_view name) {
  const ShippedRule* shipped = FindShippedRule(name);
  return shipped && shipped->rule.kind == ConversionRule::Kind::kAffine;
}

// Some unit's base is a point on a scale (see AddsUp).
bool MeasuresPoints(const Category& category) {
  for (const Unit& unit : category.units)
    if (HasOffset(unit.rule)) return true;
  return false;
}

bool HasReciprocal(const Category& category) {
  for (const Unit& unit : category.units)
    if (unit.rule.kind == ConversionRule::Kind::kReciprocal) return true;
  return false;
}

}  // namespace

std::string ShownText(const Category& category, const Unit& unit, double value,
                      NumberFormat format) {
  if (category.origin == UnitOrigin::kRates) return FormatMoney(value, unit.symbol, format);
  if (std::isinf(value) && HasReciprocal(category)) return value > 0 ? "∞" : "-∞";
  return Format(value, format);
}

std::string UnitSectionName(int category) { return "unit" + std::to_string(category); }

const Unit* Category::unit(int unitIndex) const {
  for (const Unit& u : units)
    if (u.index == unitIndex) return &u;
  return nullptr;
}

double FactorValue(std::string_view factorText) {
  double value = 0;
  return ReadFactorNumber(factorText, &value) ? value : 0.0;
}

bool IsUsableFactor(std::string_view factorText) {
  ConversionRule rule;
  return ReadRuleText(factorText, &rule) || IsUsableFactorNumber(factorText);
}

bool IsUsableFactorNumber(std::string_view factorText) {
  const double value = FactorValue(factorText);
  return std::isfinite(value) && value > 0;
}

bool IsUsableUnit(const Unit& unit) {
  switch (unit.rule.kind) {
    case ConversionRule::Kind::kFactor:
      return std::isfinite(unit.factor) && unit.factor > 0;
    case ConversionRule::Kind::kAffine:
    case ConversionRule::Kind::kReciprocal:
      return true;
    case ConversionRule::Kind::kNone:
      break;
  }
  return false;
}

ConversionRule UnitRule(std::string_view name, std::string_view factorText, bool amongScales) {
  ConversionRule rule;
  if (ReadRuleText(factorText, &rule)) return rule;
  if (!IsRuleText(factorText))
    if (const ShippedRule* shipped = FindShippedRule(name)) return shipped->rule;
  if (amongScales) rule.kind = ConversionRule::Kind::kNone;
  return rule;
}

Category LoadCategory(const ConfigSnapshot& config, int category) {
  Category loaded;
  if (!ValidCategory(category)) return loaded;
  loaded.number = category;
  const int start = CategoryStart(category);
  const std::string section = UnitSectionName(category);
  // The category has room for 49 units; entries beyond start + 49 belong to no category.
  for (int k = start + 1; k <= start + kUnitsPerCategory; ++k) {
    const std::string value = config.Read(section, std::to_string(k));
    if (value.empty()) break;
    Unit unit;
    unit.index = k;
    SplitEntry(value, &unit.name, &unit.factorText);
    unit.factor = FactorValue(unit.factorText);
    loaded.units.push_back(std::move(unit));
  }
  // Decided by the names, not the keys or the slot: the scales convert wherever they stand.
  bool scales = false;
  for (const Unit& unit : loaded.units) scales = scales || IsShippedScale(unit.name);
  if (scales) loaded.origin = UnitOrigin::kScales;
  for (Unit& unit : loaded.units) unit.rule = UnitRule(unit.name, unit.factorText, scales);
  return loaded;
}

bool ValueFromBase(const Category&, const Unit& unit, double base, double* value) {
  // A hand-edited factor of -1, nan or nothing converts nothing: such a unit shows no value and
  // takes none, never a number that is not one.
  if (!IsUsableUnit(unit)) return false;
  *value = unit.rule.kind == ConversionRule::Kind::kFactor ? base * unit.factor
                                                           : RuleValue(unit.rule, base);
  return true;
}

bool BaseFromValue(const Category&, const Unit& unit, double value, double* base) {
  if (!IsUsableUnit(unit)) return false;
  // Division: a factor says how many of this unit make one base unit.
  *base = unit.rule.kind == ConversionRule::Kind::kFactor ? value / unit.factor
                                                          : RuleBase(unit.rule, value);
  return true;
}

bool AddsUp(const Category& category, const Unit& unit) {
  if (unit.rule.kind != ConversionRule::Kind::kFactor &&
      unit.rule.kind != ConversionRule::Kind::kAffine)
    return false;
  return !MeasuresPoints(category);
}

double LowestBase(const Category& category) {
  double lowest = -std::numeric_limits<double>::infinity();
  for (const Unit& unit : category.units)
    if (unit.rule.kind == ConversionRule::Kind::kAffine && unit.rule.absolute)
      lowest = std::max(lowest, RuleBase(unit.rule, 0));
  return lowest;
}

std::vector<UnitRow> UnitRows(const Category& category) {
  std::vector<UnitRow> rows;
  rows.reserve(category.units.size());
  for (const Unit& unit : category.units) rows.push_back({unit.name, unit.factorText});
  return rows;
}

SaveResult SaveUnits(ConfigFile& config, int category, const std::vector<UnitRow>& rows) {
  SaveResult refused;
  refused.path = config.path();
  if (!ValidCategory(category)) {
    refused.fault = ConfigFault::kNameNotStorable;
    return refused;
  }
  // A factor that is no usable number is the one fault stored as typed, for the user to mend.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const UnitRowFault fault = CheckUnitRows({rows[i]}).fault;
    if (fault == UnitRowFault::kNone || fault == UnitRowFault::kFactorNotUsable) continue;
    refused.fault = fault == UnitRowFault::kNameHasComma ? ConfigFault::kNameNotStorable
                                                         : ConfigFault::kTextWouldNotReadBack;
    refused.row = static_cast<int>(i) + 1;
    return refused;
  }
  const int start = CategoryStart(category);
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    entries.emplace_back(std::to_string(start + 1 + static_cast<int>(i)),
                         rows[i].name + "," + StoredFactorText(rows[i].factor));
  // The 常用 units are kept by key: they follow their units to the keys they are saved under.
  const std::vector<std::string> marked = FavouriteNames(config.Load(), category);
  const SaveResult saved = config.ReplaceSection(UnitSectionName(category), entries);
  if (saved) RenumberFavourites(config, category, marked, rows);
  return saved;
}

UnitRowCheck CheckUnitRows(const std::vector<UnitRow>& rows) {
  std::unordered_map<std::string_view, int> firstRowOfName;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const UnitRow& r = rows[i];
    const int row = static_cast<int>(i) + 1;
    UnitRowCheck check{UnitRowFault::kNone, row, 0};
    if (r.name.find_first_of("\r\n") != std::string::npos ||
        r.factor.find_first_of("\r\n") != std::string::npos)
      check.fault = UnitRowFault::kLineBreak;
    else if (r.name.empty())
      check.fault = UnitRowFault::kNameEmpty;
    else if (r.name == kNamePlaceholder)
      check.fault = UnitRowFault::kNamePlaceholder;
    else if (r.name.find(',') != std::string::npos)
      check.fault = UnitRowFault::kNameHasComma;
    else if (r.name[0] == ' ' || r.name[0] == '\t')
      check.fault = UnitRowFault::kNameStartsWithBlank;
    else if (const auto [earlier, first] = firstRowOfName.emplace(r.name, row); !first) {
      check.fault = UnitRowFault::kNameRepeated;
      check.earlierRow = earlier->second;
    } else if (r.factor == kFactorPlaceholder)
      check.fault = UnitRowFault::kFactorPlaceholder;
    else if (!IsUsableFactor(r.factor))
      check.fault = UnitRowFault::kFactorNotUsable;
    if (check.fault != UnitRowFault::kNone) return check;
  }
  return {};
}

FieldTexts Converter::convert(const Category& category, int unitIndex, std::string_view text,
                              NumberFormat format) {
  double value = 0;  // stays 0 for a text the field does not accept
  ReadFieldNumber(text, &value);
  return convertValue(category, unitIndex, value, format);
}

FieldTexts Converter::convertValue(const Category& category, int unitIndex, double value,
                                   NumberFormat format) {
  const Unit* typed = category.unit(unitIndex);
  double base = 0;
  if (!typed || !BaseFromValue(category, *typed, value, &base)) return {};
  base_ = base;
  return textsExcept(category, unitIndex, format);
}

FieldTexts Converter::texts(const Category& category, NumberFormat format) const {
  return textsExcept(category, 0, format);
}

bool Converter::value(const Category& category, int unitIndex, double* value) const {
  const Unit* unit = category.unit(unitIndex);
  return unit && valueIn(category, *unit, value);
}

bool Converter::valueIn(const Category& category, const Unit& unit, double* value) const {
  return ValueFromBase(category, unit, base_, value);
}

FieldTexts Converter::textsExcept(const Category& category, int skipped,
                                  NumberFormat format) const {
  FieldTexts texts;
  texts.reserve(category.units.size());
  for (const Unit& unit : category.units) {
    double value = 0;
    if (unit.index != skipped && valueIn(category, unit, &value))
      texts.emplace_back(unit.index, ShownText(category, unit, value, format));
  }
  return texts;
}

}  // namespace varnomel
