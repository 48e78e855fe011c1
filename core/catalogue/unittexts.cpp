#include "core/catalogue/unittexts.h"

#include <cmath>

#include "core/text/numbertext.h"

namespace varnomel {

namespace {

using Kind = ConversionRule::Kind;

// A unit's name as an operand of a formula: bracketed where it holds a "/" of its own, so that
// 235.214583333333 / (升/百公里) reads as one division.
std::string Operand(const std::string& name) {
  return name.find('/') == std::string::npos ? name : "(" + name + ")";
}

// An affine rule against the category's base, the first unit being that base: "x × 1.8 + 32".
std::string AffineFormula(const ConversionRule& rule, const std::string& base) {
  std::string text = Operand(base);
  if (rule.before != 0)
    text =
        "(" + text + (rule.before < 0 ? " - " : " + ") + NumberToText(std::fabs(rule.before)) + ")";
  if (rule.scale != 1) text += (rule.divides ? " ÷ " : " × ") + NumberToText(rule.scale);
  if (rule.after != 0)
    text += (rule.after < 0 ? " - " : " + ") + NumberToText(std::fabs(rule.after));
  return text;
}

// The first unit is the base itself: its value is the base value.
bool IsBase(const Unit& unit) {
  return (unit.rule.kind == Kind::kFactor && unit.factor == 1) ||
         (unit.rule.kind == Kind::kAffine && unit.rule == ConversionRule{.kind = Kind::kAffine});
}

// One of `unit` against the first unit, for the units whose value is a multiple of the base
// value (factor) or of its reciprocal (reciprocal): the linear ones against each other, "1 英尺 =
// 0.3048 米"; the others a constant over the first unit, "公里/升 = 100 / (升/百公里)".
std::string LinearDefinition(const Unit& unit, const Unit& first, const std::string& name,
                             const std::string& firstName) {
  const auto weight = [](const Unit& u) {
    return u.rule.kind == Kind::kFactor ? u.factor : u.rule.constant;
  };
  const double w = weight(unit), w1 = weight(first);
  if (w == 0 || w1 == 0) return {};
  if ((unit.rule.kind == Kind::kFactor) == (first.rule.kind == Kind::kFactor)) {
    // Both a multiple of the base, or both of its reciprocal: value1 = (w1 / w) × value.
    const std::string text = NumberToText(w1 / w);
    return text.empty() ? std::string() : "1 " + name + " = " + text + " " + firstName;
  }
  const std::string text = NumberToText(w * w1);
  return text.empty() ? std::string() : name + " = " + text + " / " + Operand(firstName);
}

}  // namespace

std::string UnitDefinition(const Category& category, int unitIndex, const ShownName& shown) {
  const Unit* unit = category.unit(unitIndex);
  if (unit == nullptr || category.units.empty() || unit == &category.units.front()) return {};
  if (!IsUsableUnit(*unit)) return {};
  const Unit& first = category.units.front();
  const std::string name = shown ? shown(unit->name) : unit->name;
  const std::string firstName = shown ? shown(first.name) : first.name;
  switch (unit->rule.kind) {
    case Kind::kNone:
      return {};
    case Kind::kAffine: {
      // A shipped scale has its own formula, against degrees Celsius wherever it stands.
      const ShippedRule* shipped = FindShippedRule(unit->name);
      if (shipped && shipped->rule == unit->rule) return std::string(shipped->formula);
      if (!IsBase(first)) return {};
      return name + " = " + AffineFormula(unit->rule, firstName);
    }
    case Kind::kFactor:
    case Kind::kReciprocal:
      break;
  }
  if (first.rule.kind != Kind::kFactor && first.rule.kind != Kind::kReciprocal) return {};
  return LinearDefinition(*unit, first, name, firstName);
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
