#include "core/catalogue/conversionrule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/text/numbertext.h"

namespace varnomel {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double Reciprocal(double constant, double x) { return x == 0 ? kInfinity : constant / x; }

// The text of a rule without its blanks, × and ÷ as * and /, read left to right.
class RuleReader {
 public:
  explicit RuleReader(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::string_view rest = text.substr(i);
      if (text[i] == ' ' || text[i] == '\t') continue;
      if (rest.starts_with("×")) {
        plain_ += '*';
        i += std::string_view("×").size() - 1;
      } else if (rest.starts_with("÷")) {
        plain_ += '/';
        i += std::string_view("÷").size() - 1;
      } else {
        plain_ += text[i] == 'X' ? 'x' : text[i];
      }
    }
  }

  bool take(char c) {
    if (at_ >= plain_.size() || plain_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool atEnd() const { return at_ == plain_.size(); }

  // A decimal number without a sign, an exponent allowed; false when there is none here or it is
  // not finite.
  bool number(double* value) {
    std::size_t end = at_;
    while (end < plain_.size() &&
           (std::isdigit(static_cast<unsigned char>(plain_[end])) || plain_[end] == '.'))
      ++end;
    if (end == at_) return false;
    if (end < plain_.size() && (plain_[end] == 'e' || plain_[end] == 'E')) {
      std::size_t digits = end + 1;
      if (digits < plain_.size() && (plain_[digits] == '+' || plain_[digits] == '-')) ++digits;
      std::size_t last = digits;
      while (last < plain_.size() && std::isdigit(static_cast<unsigned char>(plain_[last]))) ++last;
      if (last > digits) end = last;
    }
    double read = 0;
    if (!ReadFactorNumber(std::string_view(plain_).substr(at_, end - at_), &read) ||
        !std::isfinite(read))
      return false;
    at_ = end;
    *value = read;
    return true;
  }

  // "+ N" or "- N": the signed number.
  bool signedNumber(double* value) {
    const bool minus = take('-');
    if (!minus && !take('+')) return false;
    if (!number(value)) return false;
    if (minus) *value = -*value;
    return true;
  }

 private:
  std::string plain_;
  std::size_t at_ = 0;
};

bool ReadRule(RuleReader& in, ConversionRule* rule) {
  ConversionRule read;
  double k = 0;
  if (in.number(&k)) {
    read.kind = ConversionRule::Kind::kReciprocal;
    read.constant = k;
    if (!(in.take('/') && in.take('x') && in.atEnd() && k > 0)) return false;
    *rule = read;
    return true;
  }
  read.kind = ConversionRule::Kind::kAffine;
  if (in.take('(')) {
    if (!(in.take('x') && in.signedNumber(&read.before) && in.take(')'))) return false;
  } else if (!in.take('x')) {
    return false;
  }
  const bool times = in.take('*');
  if (times || in.take('/')) {
    read.divides = !times;
    if (!in.number(&read.scale) || !(read.scale > 0)) return false;
  }
  if (!in.atEnd() && !in.signedNumber(&read.after)) return false;
  if (!in.atEnd()) return false;
  *rule = read;
  return true;
}

// A number of a rule's text: its shortest positional text.
std::string Number(double value) { return ShortestNumberText(value); }

std::string Signed(double value) { return (value < 0 ? "-" : "+") + Number(std::fabs(value)); }

}  // namespace

double RuleValue(const ConversionRule& rule, double base) {
  switch (rule.kind) {
    case ConversionRule::Kind::kReciprocal:
      return Reciprocal(rule.constant, base);
    case ConversionRule::Kind::kAffine: {
      double v = base;
      if (rule.before != 0) v = v + rule.before;
      if (rule.scale != 1) v = rule.divides ? v / rule.scale : v * rule.scale;
      if (rule.after != 0) v = v + rule.after;
      return v;
    }
    case ConversionRule::Kind::kFactor:
    case ConversionRule::Kind::kNone:
      break;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

double RuleBase(const ConversionRule& rule, double value) {
  switch (rule.kind) {
    case ConversionRule::Kind::kReciprocal:
      return Reciprocal(rule.constant, value);
    case ConversionRule::Kind::kAffine: {
      double v = value;
      if (rule.after != 0) v = v - rule.after;
      if (rule.scale != 1) v = rule.divides ? v * rule.scale : v / rule.scale;
      if (rule.before != 0) v = v - rule.before;
      return v;
    }
    case ConversionRule::Kind::kFactor:
    case ConversionRule::Kind::kNone:
      break;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

bool HasOffset(const ConversionRule& rule) {
  return rule.kind == ConversionRule::Kind::kAffine && (rule.before != 0 || rule.after != 0);
}

bool IsRuleText(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first != std::string_view::npos && text[first] == '=';
}

bool ReadRuleText(std::string_view text, ConversionRule* rule) {
  if (!IsRuleText(text)) return false;
  RuleReader in(text.substr(text.find('=') + 1));
  return ReadRule(in, rule);
}

std::string RuleText(const ConversionRule& rule) {
  switch (rule.kind) {
    case ConversionRule::Kind::kReciprocal:
      return "=" + Number(rule.constant) + "/x";
    case ConversionRule::Kind::kAffine: {
      std::string text = rule.before != 0 ? "=(x" + Signed(rule.before) + ")" : "=x";
      if (rule.scale != 1) text += (rule.divides ? "/" : "*") + Number(rule.scale);
      if (rule.after != 0) text += Signed(rule.after);
      return text;
    }
    case ConversionRule::Kind::kFactor:
    case ConversionRule::Kind::kNone:
      break;
  }
  return {};
}

const ShippedRule* FindShippedRule(std::string_view name) {
  const auto at = std::lower_bound(
      kShippedRules.begin(), kShippedRules.end(), name,
      [](const ShippedRule& r, std::string_view wanted) { return r.name < wanted; });
  return at != kShippedRules.end() && at->name == name ? &*at : nullptr;
}

}  // namespace varnomel
