#pragma once
// Unit categories as values loaded from config.dat, and the one conversion call that every field
// and command goes through.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/catalogue/conversionrule.h"
#include "core/config/saveresult.h"
#include "core/text/numbertext.h"

namespace varnomel {

class ConfigFile;
class ConfigSnapshot;

inline constexpr int kCategoryCount = 32;
inline constexpr int kUnitsPerCategory = 49;
// The slot of the currencies of the reference rates (core/money/rates.h). Whether a file shows
// them there is CategorySource's to say (core/catalogue/categorysource.h).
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
  double factor = 0;       // how many of this unit make one base unit; 0 when not a number
  std::string factorText;  // the factor or rule as the file stores it, so saving it loses nothing
  // How the unit converts against the category's base value: by `factor`, or by the rule that
  // its factor text writes or that the program ships under its name (UnitRule).
  ConversionRule rule;
  // A currency's ISO 4217 code ("USD"), for its tool tip and the search. Empty for the units of
  // config.dat, whose symbols are in kShippedUnitSymbols.
  std::string symbol;
};

// Where a category's units come from; CategorySource decides it for each category of a file.
enum class UnitOrigin : std::uint8_t {
  kFile,    // the category's section of config.dat, which the unit manager edits
  kScales,  // the same, holding temperature scales: their rules are the program's, found by the
            // scales' names, and the unit manager leaves the section as it is
  kRates,   // the currencies of the day's reference rates, in no section at all
};

struct Category {
  int number = 0;           // 1 ... 32; 0 for no category
  std::vector<Unit> units;  // in key order
  UnitOrigin origin = UnitOrigin::kFile;

  const Unit* unit(int unitIndex) const;
};

// Section unitN: the entries from key start + 1 on, up to the first absent or empty one and at
// most 49. An entry is "name,factor": the name is the text before the first comma, the factor all
// the text after it, read by FactorValue. No comma gives the whole text as the name and factor 0.
// Each unit's rule is UnitRule's; a section that holds a shipped temperature scale is of origin
// kScales.
Category LoadCategory(const ConfigSnapshot& config, int category);

// How a unit of config.dat converts: by the rule its factor text writes ("=100/x", "=x*1.8+32");
// else by the rule the program ships for its name (a temperature scale, a fuel economy), under
// whatever key or in whatever category it stands; else, among temperature scales, not at all
// (their factors are no definitions); else by its factor.
ConversionRule UnitRule(std::string_view name, std::string_view factorText, bool amongScales);

// A stored factor's value: the whole text one number, blanks around it and an exponent allowed
// ("1e-3", " 100"). A text that is no such number, a rule among them, reads as 0.
double FactorValue(std::string_view factorText);
// True when the factor text converts: a finite number above 0, or a rule that ReadRuleText reads.
bool IsUsableFactor(std::string_view factorText);
// True when the text reads as a finite number above 0: a factor, never a rule.
bool IsUsableFactorNumber(std::string_view factorText);
// True when the unit converts to and from a value: by a usable factor, or by a rule.
bool IsUsableUnit(const Unit& unit);

// The unit's value for a base value of its category, and the base value for a value of the unit.
// False for a unit that converts nothing: an entry among temperature scales that is no scale.
bool ValueFromBase(const Category& category, const Unit& unit, double base, double* value);
bool BaseFromValue(const Category& category, const Unit& unit, double value, double* base);
// Whether amounts of the unit add up and scale as numbers do: true for a unit converted by a
// factor or a scale alone; false for a reciprocal (10 公里/升 and 5 公里/升 make no 15), and for
// every unit of a category with an offset rule, whose base is a point on a scale rather than an
// amount (0 °C is no absence of temperature).
bool AddsUp(const Category& category, const Unit& unit);
// The lowest base value that stands for a quantity of the category: the base value of 0 in a
// scale whose 0 is absolute (absolute zero in degrees Celsius for temperature); minus infinity
// for the rest.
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
// temperature): every field typed into sets it, and every field shown is computed from it.
class Converter {
 public:
  // The user typed `text` into the field of unit `unitIndex`: the base value follows, and the
  // texts of the category's other fields are returned. The text is read by the field's rule
  // (ReadFieldNumber); one the field does not accept reads as 0. A unit the category does not
  // have, or one that converts nothing, changes nothing and gives nothing.
  FieldTexts convert(const Category& category, int unitIndex, std::string_view text,
                     NumberFormat format);
  // The same for a value already read (ReadQuantity): `value` of the unit `unitIndex`.
  FieldTexts convertValue(const Category& category, int unitIndex, double value,
                          NumberFormat format);
  // Every field of the category from the current base value, when the format changes.
  //
  // A field's text is Format's; in a category that converts by a reciprocal an infinite value is
  // a true result (0 公里/升 uses fuel without end) and shows as "∞" ("-∞" below zero), where
  // elsewhere a value that is not finite shows nothing.
  FieldTexts texts(const Category& category, NumberFormat format) const;
  // HiddenValueText of the unit's value from the current base value: what a field showing 0
  // for a value that is not zero holds, for its tool tip. Empty for any other field.
  std::string hiddenValue(const Category& category, int unitIndex, NumberFormat format) const;

  double baseValue() const { return base_; }

 private:
  FieldTexts textsExcept(const Category& category, int skipped, NumberFormat format) const;
  // The unit's value from the base value; false for a unit that converts nothing.
  bool valueIn(const Category& category, const Unit& unit, double* value) const;

  double base_ = 0;
};

}  // namespace varnomel
