#include "core/money/moneyformat.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace varnomel {

namespace {

struct MinorUnit {
  std::string_view code;
  int digits;
};

// The currencies whose minor unit is not the cent, from the ISO 4217 list of codes (table A.1 of
// its maintenance agency), sorted by code.
constexpr MinorUnit kOtherMinorUnits[] = {
    {"BHD", 3}, {"BIF", 0}, {"CLF", 4}, {"CLP", 0}, {"DJF", 0}, {"GNF", 0}, {"IQD", 3},
    {"ISK", 0}, {"JOD", 3}, {"JPY", 0}, {"KMF", 0}, {"KRW", 0}, {"KWD", 3}, {"LYD", 3},
    {"OMR", 3}, {"PYG", 0}, {"RWF", 0}, {"TND", 3}, {"UGX", 0}, {"UYI", 0}, {"UYW", 4},
    {"VND", 0}, {"VUV", 0}, {"XAF", 0}, {"XOF", 0}, {"XPF", 0},
};

// The digits that show the amount's size: from the first that is not 0 to the last written.
int SignificantDigits(std::string_view text) {
  int count = 0;
  bool started = false;
  for (const char c : text) {
    if (c < '0' || c > '9') continue;
    started = started || c != '0';
    if (started) ++count;
  }
  return count;
}

// The text with exactly `decimals` digits after its point (Format drops the trailing zeros).
std::string WithDecimals(std::string text, int decimals) {
  if (decimals == 0) return text;
  std::size_t point = text.find('.');
  if (point == std::string::npos) {
    point = text.size();
    text.push_back('.');
  }
  const std::size_t have = text.size() - point - 1;
  text.append(static_cast<std::size_t>(decimals) - std::min<std::size_t>(have, decimals), '0');
  return text;
}

double ValueOf(std::string_view text) {
  double value = 0;
  ReadFieldNumber(text, &value);
  return value;
}

}  // namespace

int MinorUnitDigits(std::string_view code) {
  const auto* it = std::lower_bound(
      std::begin(kOtherMinorUnits), std::end(kOtherMinorUnits), code,
      [](const MinorUnit& entry, std::string_view wanted) { return entry.code < wanted; });
  return it != std::end(kOtherMinorUnits) && it->code == code ? it->digits : 2;
}

std::string FormatMoney(double amount, std::string_view code, NumberFormat format) {
  if (!std::isfinite(amount)) return {};
  if (amount == 0) return "0";
  const int decimals = MinorUnitDigits(code);
  NumberFormat minor;
  minor.decimals = decimals;
  minor.thousands = format.thousands;
  minor.mode = DisplayMode::kFixedDecimals;
  const std::string shown = Format(amount, minor);
  const bool zero = shown == "0" || shown == "-0";
  std::string text = zero ? std::string() : WithDecimals(shown, decimals);
  if (zero || SignificantDigits(text) < 3) {
    NumberFormat three;
    three.decimals = 3;
    three.thousands = format.thousands;
    three.mode = DisplayMode::kSignificantDigits;
    // 0.5 元 stays 0.50: three digits would add nothing but drop the cents' form.
    std::string closer = Format(amount, three);
    if (zero || ValueOf(closer) != ValueOf(text)) text = std::move(closer);
  }
  return text;
}

}  // namespace varnomel
