#pragma once
// Unit categories as values loaded from config.dat, and the one conversion call that every field
// and command goes through.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/config/saveresult.h"
#include "core/text/numbertext.h"

namespace varnomel {

class ConfigFile;
class ConfigSnapshot;
struct TemperatureScale;

inline constexpr int kCategoryCount = 32;
inline constexpr int kUnitsPerCategory = 49;
inline constexpr int kTemperatureCategory = 4;
// Its units are the currencies of the reference rates (core/money/rates.h), not entries of
// config.dat.
inline constexpr int kCurrencyCategory = 26;
inline constexpr int kUnitIndexCount = 1600;

// The category's start index: its units have the global unit indices start + 1 ... start + 49.
constexpr int CategoryStart(int category) { return (category - 1) * 50 + 1; }
constexpr int CategoryOfUnit(int unitIndex) { return (unitIndex - 1) / 50 + 1; }
// "unitN", the section of category N and its key in 按钮的命名.
std::string UnitSectionName(int category);

struct Unit {
  int index = 0;  // global unit index
  std::string name;
  double factor = 0;       // how many of this unit make one reference unit; 0 when not a number
  std::string factorText;  // the factor as the file stores it, so that saving it loses nothing
  // Set in the category converted by formulas; there a unit without a scale converts nothing.
  const TemperatureScale* scale = nullptr;
  // A currency's ISO 4217 code ("USD"), for its tool tip and the search. Empty for the units of
  // config.dat, whose symbols are in kShippedUnitSymbols.
  std::string symbol;
};

struct Category {
  int number = 0;           // 1 ... 32; 0 for no category
  std::vector<Unit> units;  // in key order
  bool byFormulas = false;  // temperature: the scales' formulas instead of factors
  bool byRates = false;     // the currencies: factors from the day's rates (CurrencyCategory)

  const Unit* unit(int unitIndex) const;
};

// Section unitN: the entries from key start + 1 on, up to the first absent or empty one and at
// most 49. An entry is "name,factor": the name is the text before the first comma, the factor all
// the text after it, read by FactorValue. No comma gives the whole text as the name and factor 0.
Category LoadCategory(const ConfigSnapshot& config, int category);

// A stored factor's value: the whole text one number, blanks around it and an exponent allowed
// ("1e-3", " 100"). A text that is no such number reads as 0.
double FactorValue(std::string_view factorText);
// True when the factor text reads as a finite number above 0, the only factors that convert.
bool IsUsableFactor(std::string_view factorText);

// Temperature converts by formulas: the unit manager does not edit its units.
bool ConvertsByFormulas(int category);
// The slot of the currencies, whose units come from the rates, not from config.dat. Whether a
// file shows them there: ShowsCurrencies (core/money/rates.h).
bool ConvertsByRates(int category);

// The unit's value for a base value of its category, and the base value for a value of the unit.
// False for a unit that converts nothing: a temperature entry that is no scale.
bool ValueFromBase(const Category& category, const Unit& unit, double base, double* value);
bool BaseFromValue(const Category& category, const Unit& unit, double value, double* base);
// Whether amounts of the unit add up and scale as numbers do: true for a unit converted by a
// factor; false for a temperature scale, whose zero is not the absence of a temperature.
bool AddsUp(const Category& category, const Unit& unit);
// The lowest base value that stands for a quantity of the category: absolute zero in degrees
// Celsius for temperature; minus infinity for the rest.
double LowestBase(const Category& category);

// One unit as the unit manager edits it: the name and the factor as texts.
struct UnitRow {
  std::string name;
  std::string factor;
  bool operator==(const UnitRow&) const = default;
};
// The units with their factors exactly as stored.
std::vector<UnitRow> UnitRows(const Category& category);
// Replaces section unitN by the rows, keyed start + 1, start + 2, ... in order, in one replace of
// the file; no rows remove the section. A factor already in the file's plain number form is
// stored exactly as it stands; a usable one that reads as a number only with an exponent or
// blanks (1.6e-19) is stored as the shortest positional text of its value, so that every reader
// of the plain form reads the same value; any other factor is stored as typed. Rows whose name
// or factor would not read back as they stand (CheckUnitRows, but for the factor's value) are
// refused, naming the first such row; nothing is written then.
SaveResult SaveUnits(ConfigFile& config, int category, const std::vector<UnitRow>& rows);

// What the unit manager puts into a new row for the user to overwrite.
inline constexpr const char* kNamePlaceholder = "INPUT the name";
inline constexpr const char* kFactorPlaceholder = "INPUT the conversion factor";

// Why a row cannot be saved: it would not read back as it stands, or it would give the main
// window a unit that cannot convert or cannot be told from another.
enum class UnitRowFault {
  kNone,
  kLineBreak,            // a line break in the name or the factor would end the entry
  kNameEmpty,            // no name at all
  kNamePlaceholder,      // the name is still kNamePlaceholder
  kNameHasComma,         // the name would end at its first comma
  kNameStartsWithBlank,  // the file drops blanks at the start of an entry
  kNameRepeated,         // an earlier row of the category has the same name
  kFactorPlaceholder,    // the factor is still kFactorPlaceholder
  kFactorNotUsable,      // the factor is not a finite number above 0 (IsUsableFactor)
};
struct UnitRowCheck {
  UnitRowFault fault = UnitRowFault::kNone;
  int row = 0;         // 1-based position of the first faulty row; 0 when every row is sound
  int earlierRow = 0;  // kNameRepeated: the first row with that name
};
// The first faulty row, in row order, with the first of the faults above that it has.
UnitRowCheck CheckUnitRows(const std::vector<UnitRow>& rows);

using FieldTexts = std::vector<std::pair<int, std::string>>;  // (unit index, text), in key order

// The base value is the program's one quantity in the reference unit (degrees Celsius for
// temperature): every field typed into sets it, and every field shown is computed from it. A
// field shows its value as Format writes it, and a currency's as an amount of money
// (FormatMoney, core/money/moneyformat.h).
class Converter {
 public:
  // The user typed `text` into the field of unit `unitIndex`: the base value follows, and the
  // texts of the category's other fields are returned. The text is read by the field's rule
  // (ReadFieldNumber); one the field does not accept reads as 0. A unit the category does not
  // have, or a temperature entry that is no scale, changes nothing and gives nothing.
  FieldTexts convert(const Category& category, int unitIndex, std::string_view text,
                     NumberFormat format);
  // The same for a value already read (ReadQuantity): `value` of the unit `unitIndex`.
  FieldTexts convertValue(const Category& category, int unitIndex, double value,
                          NumberFormat format);
  // Every field of the category from the current base value, when the format changes.
  FieldTexts texts(const Category& category, NumberFormat format) const;
  // HiddenValueText of the unit's value from the current base value: what a field showing 0
  // for a value that is not zero holds, for its tool tip. Empty for any other field.
  std::string hiddenValue(const Category& category, int unitIndex, NumberFormat format) const;

  double baseValue() const { return base_; }

 private:
  FieldTexts textsExcept(const Category& category, int skipped, NumberFormat format) const;
  // The unit's value from the base value; false for a temperature entry that is no scale.
  bool valueIn(const Category& category, const Unit& unit, double* value) const;

  double base_ = 0;
};

}  // namespace varnomel
