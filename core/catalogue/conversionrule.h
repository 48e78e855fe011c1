#pragma once
// How a unit converts against its category's base value: by its factor, by an affine rule (the
// temperature scales) or by a reciprocal (fuel economy against fuel consumption). A conversion is
// a value, so that every kind goes through the same two functions.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace varnomel {

struct ConversionRule {
  enum class Kind : std::uint8_t {
    kFactor,      // value = base × the unit's factor (Unit::factor)
    kAffine,      // value = ((base + before) × or ÷ scale) + after
    kReciprocal,  // value = constant ÷ base
    kNone,        // converts nothing: an entry among temperature scales that is no scale
  };
  Kind kind = Kind::kFactor;
  // kAffine. A step is taken only where it changes the value (no "+ 0", no "× 1"), so a rule
  // computes exactly the operations of its definition, in their order: Rankine from Celsius adds
  // before it multiplies, Celsius from Rankine divides before it subtracts.
  double before = 0;
  double scale = 1;
  bool divides = false;  // ÷ scale rather than × scale
  double after = 0;
  // kAffine: 0 of this unit is the lowest quantity there is (kelvin, rankine).
  bool absolute = false;
  double constant = 0;  // kReciprocal

  bool operator==(const ConversionRule&) const = default;
};

// The unit's value for a base value, and the base value for a value of the unit, by an affine or
// reciprocal rule. A reciprocal of 0, of either sign, is plus infinity: no fuel used on a
// distance is an endless distance on a litre.
double RuleValue(const ConversionRule& rule, double base);
double RuleBase(const ConversionRule& rule, double value);

// True when the rule's base value is a point on a scale whose zero is not the absence of the
// quantity (an affine rule with an offset): amounts of such a category do not add up.
bool HasOffset(const ConversionRule& rule);

// A rule written into config.dat in place of a factor: "=" then an expression of the base value
// x in one of the forms
//   =K/x                      reciprocal
//   =x*S+A   =x/S-A   =(x+B)*S   =x+A   ...   affine: (x ± B), then × or ÷ S, then ± A
// with blanks anywhere, × and ÷ for * and /, and each number a finite decimal (an exponent
// allowed), K and S above 0. A reader that knows only factors reads such a text as no number at
// all, never as a wrong one. False, with `rule` untouched, for any other text.
bool ReadRuleText(std::string_view text, ConversionRule* rule);
// Whether the text is meant as a rule: its first character other than a blank is "=".
bool IsRuleText(std::string_view text);
// The rule written as ReadRuleText reads it back, each number as the shortest text of its double.
std::string RuleText(const ConversionRule& rule);

// A unit the program ships whose conversion is no factor: its rule and, where it has one, the
// formula its tool tip shows ("°F = °C × 9/5 + 32"). Found by the unit's name, whatever key or
// category it stands under. Written beside config.dat by data/make_catalogue.py, into
// data/unit_rules.cpp.
struct ShippedRule {
  std::string_view name;  // UTF-8, as in config.dat
  ConversionRule rule;
  std::string_view formula;  // empty: written from the rule
};

// Sorted by the bytes of the name.
extern const std::span<const ShippedRule> kShippedRules;

// Null for a name that has no shipped rule.
const ShippedRule* FindShippedRule(std::string_view name);

}  // namespace varnomel
