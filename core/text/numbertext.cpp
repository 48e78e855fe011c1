#include "core/text/numbertext.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>

#include "core/text/textops.h"

namespace varnomel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What a count of 10^4 and of 10^8 ends with.
constexpr std::string_view kTenThousand = "万";
constexpr std::string_view kHundredMillion = "亿";

// The value rounded to 15 significant digits, as decimal digits and the position of the decimal
// point: value = 0.d1 d2 ... d15 x 10^point, correctly rounded.
struct Decimal15 {
  bool negative = false;
  std::string digits;  // 15 digits, first non-zero unless the value is zero
  int point = 0;
  bool zero = true;
};

Decimal15 ToDecimal15(double value) {
  Decimal15 d;
  char buffer[64];
  // Same digits as printf's "%.14e", without its locale and a few times faster.
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific, 14);
  *written.ptr = '\0';
  const char* p = buffer;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  while (*p && *p != 'e') {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    ++p;
  }
  int exponent = 0;
  if (*p == 'e') std::from_chars(p + 1 + (p[1] == '+'), buffer + sizeof buffer, exponent);
  d.point = exponent + 1;
  d.zero = d.digits.find_first_not_of('0') == std::string::npos;
  return d;
}

// Splits the digits of 0.digits x 10^point at the decimal point into an integer part (at least
// "0") and a fraction.
void Positional(const std::string& digits, int point, std::string* integer, std::string* fraction) {
  const int n = static_cast<int>(digits.size());
  if (point <= 0) {
    *integer = "0";
    *fraction = std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (point >= n) {
    *integer = digits + std::string(static_cast<size_t>(point - n), '0');
    fraction->clear();
  } else {
    *integer = digits.substr(0, static_cast<size_t>(point));
    *fraction = digits.substr(static_cast<size_t>(point));
  }
}

void DropTrailingZeros(std::string* fraction) {
  const auto last = fraction->find_last_not_of('0');
  fraction->erase(last == std::string::npos ? 0 : last + 1);
}

bool AllZeros(std::string_view s) { return s.find_first_not_of('0') == std::string::npos; }

std::string Join(bool negative, const std::string& integer, const std::string& fraction) {
  std::string out;
  if (negative && !(AllZeros(integer) && AllZeros(fraction))) out.push_back('-');
  out += integer;
  if (!fraction.empty()) {
    out.push_back('.');
    out += fraction;
  }
  return out;
}

void GroupThousands(std::string* integer) {
  if (integer->size() <= 3) return;
  std::string grouped;
  grouped.reserve(integer->size() + integer->size() / 3);
  const size_t lead = integer->size() % 3;
  for (size_t i = 0; i < integer->size(); ++i) {
    if (i != 0 && i >= lead && (i - lead) % 3 == 0) grouped.push_back(',');
    grouped.push_back((*integer)[i]);
  }
  *integer = std::move(grouped);
}

// Cuts the digit string to its first `keep` digits, rounding the magnitude up when the first
// dropped digit is 5 or more (ties away from zero: the 15 digits are all there is). True when
// the rounding carried out of the first digit: the digits are then all zeros and stand for one
// unit of the next higher place.
bool RoundDigits(std::string* digits, size_t keep) {
  if (digits->size() <= keep) return false;
  const bool up = (*digits)[keep] >= '5';
  digits->resize(keep);
  if (!up) return false;
  for (size_t i = keep; i-- > 0;) {
    if ((*digits)[i] == '9') {
      (*digits)[i] = '0';
    } else {
      ++(*digits)[i];
      return false;
    }
  }
  return true;
}

// `m` significant digits (first non-zero, no trailing zero) times 10^exponent, as 1.057E-16.
std::string Scientific(bool negative, const std::string& m, int exponent) {
  std::string out;
  if (negative) out.push_back('-');
  out.push_back(m[0]);
  if (m.size() > 1) {
    out.push_back('.');
    out.append(m, 1);
  }
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  out += std::to_string(exponent < 0 ? -exponent : exponent);
  return out;
}

// The length of the plain number at the start of the text (an optional sign, digits, optionally
// "." and digits, at least one digit), 0 when there is none; `digitsAt` is where it starts
// after the sign.
size_t ScanPlainNumber(std::string_view text, size_t* digitsAt) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  *digitsAt = i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  return digits == 0 ? 0 : i;
}

// Digits with at most one "." and at least one digit, no sign, no exponent.
double UnsignedDecimalValue(std::string_view number) {
  double value = 0;
  // from_chars is locale-independent and correctly rounded; it wants a digit before a lone ".".
  std::string padded;
  if (number.front() == '.') {
    padded = "0";
    padded += number;
    number = padded;
  }
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                      std::chars_format::fixed);
  if (result.ec == std::errc::result_out_of_range) {
    // Too many integer digits overflow to infinity; a tiny fraction cannot occur without an
    // exponent, but would read as 0.
    value = AllZeros(number.substr(0, number.find('.'))) ? 0.0 : HUGE_VAL;
  }
  return value;
}

}  // namespace

double TextToNumber(std::string_view text) {
  size_t start = 0;
  const size_t end = ScanPlainNumber(text, &start);
  if (end == 0) return 0;
  const double value = UnsignedDecimalValue(text.substr(start, end - start));
  return text[0] == '-' ? -value : value;
}

int TextToInt(std::string_view text) {
  const double value = std::trunc(TextToNumber(text));
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

bool IsPlainNumberText(std::string_view text) {
  size_t start = 0;
  return !text.empty() && ScanPlainNumber(text, &start) == text.size();
}

std::string NumberToText(double value) {
  if (!std::isfinite(value)) return {};
  const Decimal15 d = ToDecimal15(value);
  if (d.zero) return "0";
  std::string integer, fraction;
  Positional(d.digits, d.point, &integer, &fraction);
  DropTrailingZeros(&fraction);
  return Join(d.negative, integer, fraction);
}

std::string ShortestNumberText(double value) {
  if (!std::isfinite(value)) return {};
  if (value == 0) return "0";
  // Without a precision, to_chars writes the shortest digits that read back as the same double
  // (of those, the nearest); they are then placed in positional notation. (The fixed form of
  // to_chars would write a large value's exact integer digits instead.)
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
  const size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (IsDigit(c)) digits.push_back(c);
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  std::string integer, fraction;
  Positional(digits, exponent + 1, &integer, &fraction);
  return Join(value < 0, integer, fraction);
}

bool ReadFactorNumber(std::string_view text, double* value) {
  text = text::TrimBlanks(text);
  size_t start = 0;
  size_t i = ScanPlainNumber(text, &start);
  if (i == 0) return false;
  const std::string_view mantissa = text.substr(start, i - start);
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    const bool negativeExponent = j < text.size() && text[j] == '-';
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const size_t exponentDigits = j;
    for (; j < text.size() && IsDigit(text[j]); ++j)
      if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
    if (j == exponentDigits) return false;
    if (negativeExponent) exponent = -exponent;
    i = j;
  }
  if (i != text.size()) return false;

  std::string number(mantissa.front() == '.' ? "0" : "");
  number.append(text.substr(start, i - start));
  double v = 0;
  const auto result =
      std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // The decimal magnitude decides between overflow and underflow: the places of the mantissa's
    // first non-zero digit relative to the point, plus the exponent.
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_not_of("0.");
    const long place =
        first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point - 1);
    v = place + exponent > 0 ? HUGE_VAL : 0.0;
  }
  *value = text[0] == '-' ? -v : v;
  return true;
}

bool ReadFieldNumber(std::string_view text, double* value) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  std::string number;
  bool digit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      number.push_back(c);
      digit = true;
    } else if (c == ',' && i > 0 && IsDigit(text[i - 1]) && i + 1 < text.size() &&
               IsDigit(text[i + 1])) {
      // A grouping separator, as a result shows it.
    } else {
      break;
    }
  }
  if (i < text.size() && text[i] == '.') {
    number.push_back('.');
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      number.push_back(text[i]);
      digit = true;
    }
  }
  if (i != text.size()) return false;
  const double v = digit ? UnsignedDecimalValue(number) : 0.0;
  *value = negative ? -v : v;
  return true;
}

namespace {

// A positional text without its grouping separators; the caret keeps its digit.
FieldEdit WithoutGrouping(std::string_view shown, size_t at) {
  FieldEdit edit;
  bool point = false;
  for (size_t i = 0; i < shown.size(); ++i) {
    const char c = shown[i];
    point = point || c == '.';
    const bool grouping = c == ',' && !point && i > 0 && IsDigit(shown[i - 1]) &&
                          i + 1 < shown.size() && IsDigit(shown[i + 1]);
    if (grouping) continue;
    if (i < at) ++edit.caret;
    edit.text.push_back(c);
  }
  return edit;
}

// E notation as the significant-digits display writes it, [-]d[.ddd]E(+|-)n, written out in
// positional digits; `e` is the position of the "E". The text as it is when it is no such thing.
FieldEdit WithoutExponent(std::string_view shown, size_t at, size_t e) {
  const FieldEdit unchanged{std::string(shown), static_cast<int>(at)};
  const bool negative = !shown.empty() && shown[0] == '-';
  std::string digits;
  int integerDigits = 0;
  bool point = false;
  size_t digitsBeforeCaret = 0;
  for (size_t i = negative ? 1 : 0; i < e; ++i) {
    const char c = shown[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(c)) return unchanged;
    digits.push_back(c);
    if (!point) ++integerDigits;
    if (i < at) ++digitsBeforeCaret;
  }
  int exponent = 0;
  const char* first = shown.data() + e + 1;
  const char* last = shown.data() + shown.size();
  if (first < last && *first == '+') ++first;
  const auto parsed = std::from_chars(first, last, exponent);
  if (digits.empty() || parsed.ec != std::errc() || parsed.ptr != last) return unchanged;

  // Leading zeros of the mantissa carry no digit of the value.
  int pointAt = integerDigits + exponent;
  while (digits.size() > 1 && digits[0] == '0') {
    digits.erase(0, 1);
    --pointAt;
    if (digitsBeforeCaret > 0) --digitsBeforeCaret;
  }
  std::string integer, fraction;
  Positional(digits, pointAt, &integer, &fraction);
  FieldEdit edit;
  edit.text = Join(negative, integer, fraction);
  const size_t sign = !edit.text.empty() && edit.text[0] == '-' ? 1 : 0;
  // Where the k-th digit of the mantissa stands in the positional text.
  auto digitAt = [&](size_t k) {
    const long p = pointAt;
    if (p <= 0) return sign + 2 + static_cast<size_t>(-p) + k;
    return sign + k + (static_cast<long>(k) < p ? 0 : 1);
  };
  if (at > e)
    edit.caret = static_cast<int>(edit.text.size());
  else if (at == 0)
    edit.caret = 0;
  else if (digitsBeforeCaret == 0)
    edit.caret = static_cast<int>(digitAt(0));
  else
    edit.caret = static_cast<int>(digitAt(digitsBeforeCaret - 1) + 1);
  return edit;
}

}  // namespace

FieldEdit EditableFieldText(std::string_view shown, int caret) {
  // A count of 万 or 亿 is its digits with the exponent of its unit; the caret is counted in
  // characters, and the unit is one of them.
  for (const auto& [unit, exponent] : {std::pair{kTenThousand, 4}, std::pair{kHundredMillion, 8}}) {
    if (shown.size() <= unit.size() || shown.substr(shown.size() - unit.size()) != unit) continue;
    const std::string_view count = shown.substr(0, shown.size() - unit.size());
    double ignored = 0;
    if (!ReadFieldNumber(count, &ignored)) break;
    const int countEnd = static_cast<int>(count.size());
    const FieldEdit plain = WithoutGrouping(count, static_cast<size_t>(std::clamp(caret, 0, countEnd)));
    const std::string written = plain.text + "E+" + std::to_string(exponent);
    const size_t at = caret > countEnd ? written.size() : static_cast<size_t>(plain.caret);
    return WithoutExponent(written, at, plain.text.size());
  }
  const size_t at = static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(shown.size())));
  const size_t e = shown.find_first_of("eE");
  return e == std::string_view::npos ? WithoutGrouping(shown, at) : WithoutExponent(shown, at, e);
}

namespace {

// A value rounded to some significant digits: 0.digits x 10^point, the digits without trailing
// zeros (none at all for a value rounded to zero).
struct Rounded {
  bool negative = false;
  std::string digits;
  int point = 0;
};

// The 15 digits rounded to their first `keep` (none when `keep` is below 0: the value rounds to
// zero), ties away from zero.
Rounded RoundTo(const Decimal15& d, int keep) {
  Rounded r{d.negative, d.zero || keep < 0 ? std::string() : d.digits, d.point};
  if (r.digits.empty()) return r;
  if (RoundDigits(&r.digits, static_cast<size_t>(keep))) {
    r.digits.insert(r.digits.begin(), '1');
    ++r.point;
  }
  r.digits.erase(std::min(r.digits.size(), r.digits.find_last_not_of('0') + 1));
  if (r.digits.empty()) r.point = 0;
  return r;
}

// Whether the first `integerLength` places of the rounded value, written out, show only digits
// the value has: no zero written where rounding took away another digit. 12,345,678,900 rounded
// to 123457 would need 12,345,700,000; 1,000,000,000 rounded to 1 is exact.
bool IntegerShownExactly(const Decimal15& d, const Rounded& r, int integerLength) {
  const int kept = static_cast<int>(r.digits.size());
  if (integerLength <= kept) return true;
  if (integerLength > static_cast<int>(d.digits.size()) || r.point != d.point) return false;
  for (int i = kept; i < integerLength; ++i)
    if (d.digits[static_cast<size_t>(i)] != '0') return false;
  return true;
}

// The places the shown count moves the point by: 8 for a count of 亿 (10^8 and more), 4 for one
// of 万 (10^4 and more), otherwise 0.
int CountShift(const Rounded& r, bool wan) {
  if (!wan || r.digits.empty()) return 0;
  return r.point > 8 ? 8 : r.point > 4 ? 4 : 0;
}

// Positional digits, in a count of 万 or 亿 when `shift` says so.
std::string Positional(const Rounded& r, int shift, bool thousands) {
  std::string integer = "0", fraction;
  if (!r.digits.empty()) Positional(r.digits, r.point - shift, &integer, &fraction);
  DropTrailingZeros(&fraction);
  if (thousands) GroupThousands(&integer);
  std::string out = Join(r.negative, integer, fraction);
  if (shift == 4) out += kTenThousand;
  if (shift == 8) out += kHundredMillion;
  return out;
}

std::string Scientific(const Rounded& r) { return Scientific(r.negative, r.digits, r.point - 1); }

int SignificantDigits(NumberFormat format) { return std::clamp(format.decimals, 1, 15); }

// Fixed decimals: the digits up to the D-th decimal place.
int FixedKeep(const Decimal15& d, NumberFormat format) {
  return d.point + std::clamp(format.decimals, 0, 20);
}

// The significant-digits form of a value rounded to its digits: positional (or a count of 万 or
// 亿) when that shows only digits the value has, otherwise E notation. Empty for a positional
// form whose integer digits would need a rounded-away zero, when `orScientific` is false.
std::string SignificantForm(const Decimal15& d, const Rounded& r, NumberFormat format,
                            bool orScientific) {
  // 0.m x 10^point lies in [10^(point-1), 10^point): positional from 1e-6 up to below 1e15.
  const int shift = CountShift(r, format.wan);
  if (r.point >= -5 && r.point <= 15 && IntegerShownExactly(d, r, r.point - shift))
    return Positional(r, shift, format.thousands);
  return orScientific ? Scientific(r) : std::string();
}

}  // namespace

std::string Format(double value, NumberFormat format) {
  if (!std::isfinite(value)) return {};
  const Decimal15 d = ToDecimal15(value);
  if (d.zero) return "0";
  if (format.mode == DisplayMode::kSignificantDigits)
    return SignificantForm(d, RoundTo(d, SignificantDigits(format)), format, true);
  const Rounded r = RoundTo(d, FixedKeep(d, format));
  return Positional(r, CountShift(r, format.wan), format.thousands);
}

std::string FormatToFit(double value, NumberFormat format,
                        const std::function<bool(std::string_view)>& fits) {
  std::string whole = Format(value, format);
  if (whole.empty() || fits(whole)) return whole;
  const Decimal15 d = ToDecimal15(value);
  const bool significant = format.mode == DisplayMode::kSignificantDigits;
  const int shown =
      significant ? SignificantDigits(format) : std::min(15, FixedKeep(d, format));
  // Fewer decimals: the most digits that fit, never rounding away an integer digit.
  std::string positional;
  int positionalDigits = 0;
  for (int keep = shown - 1; keep >= 1 && positional.empty(); --keep) {
    const Rounded r = RoundTo(d, keep);
    const int shift = CountShift(r, format.wan);
    if (keep < r.point - shift) break;
    std::string text = significant ? SignificantForm(d, r, format, false)
                                   : Positional(r, shift, format.thousands);
    if (!text.empty() && fits(text)) {
      positional = std::move(text);
      positionalDigits = keep;
    }
  }
  // E notation with as many digits as fit; the one digit form when nothing fits.
  std::string scientific;
  int scientificDigits = 0;
  for (int keep = std::max(shown, 1); keep >= 1; --keep) {
    scientific = Scientific(RoundTo(d, keep));
    scientificDigits = keep;
    if (fits(scientific)) break;
  }
  // Whichever keeps more of the value; the positional form when they keep as much.
  if (!positional.empty() && positionalDigits >= scientificDigits) return positional;
  return scientific;
}

std::string HiddenValueText(double value, NumberFormat format) {
  if (format.mode != DisplayMode::kFixedDecimals || value == 0 || !std::isfinite(value)) return {};
  if (Format(value, format) != "0") return {};
  return Format(value, {15, format.thousands, DisplayMode::kSignificantDigits});
}

}  // namespace varnomel
