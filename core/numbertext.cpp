#include "core/numbertext.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace varnomel {

namespace {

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
  const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, value,
                                     std::chars_format::scientific, 14);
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

// Splits the 15 digits at the decimal point into an integer part (at least "0") and a fraction.
void Positional(const Decimal15& d, std::string* integer, std::string* fraction) {
  const int n = static_cast<int>(d.digits.size());
  if (d.point <= 0) {
    *integer = "0";
    *fraction = std::string(static_cast<size_t>(-d.point), '0') + d.digits;
  } else if (d.point >= n) {
    *integer = d.digits + std::string(static_cast<size_t>(d.point - n), '0');
    fraction->clear();
  } else {
    *integer = d.digits.substr(0, static_cast<size_t>(d.point));
    *fraction = d.digits.substr(static_cast<size_t>(d.point));
  }
}

void DropTrailingZeros(std::string* fraction) {
  const auto last = fraction->find_last_not_of('0');
  fraction->erase(last == std::string::npos ? 0 : last + 1);
}

bool AllZeros(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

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

}  // namespace

double TextToNumber(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t start = i;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  std::string_view number = text.substr(start, i - start);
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
    value = AllZeros(std::string(number.substr(0, number.find('.')))) ? 0.0 : HUGE_VAL;
  }
  return negative ? -value : value;
}

int TextToInt(std::string_view text) {
  const double value = std::trunc(TextToNumber(text));
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

std::string NumberToText(double value) {
  if (!std::isfinite(value)) return {};
  const Decimal15 d = ToDecimal15(value);
  if (d.zero) return "0";
  std::string integer, fraction;
  Positional(d, &integer, &fraction);
  DropTrailingZeros(&fraction);
  return Join(d.negative, integer, fraction);
}

std::string Format(double value, NumberFormat format) {
  if (!std::isfinite(value)) return {};
  const int decimals = format.decimals < 0 ? 0 : (format.decimals > 20 ? 20 : format.decimals);
  const Decimal15 d = ToDecimal15(value);
  std::string integer = "0", fraction;
  if (!d.zero) Positional(d, &integer, &fraction);

  // Round the decimal text to D places, ties away from zero: the 15 digits are all there is, so a
  // first dropped digit of 5 or more rounds the magnitude up.
  if (static_cast<int>(fraction.size()) > decimals) {
    const bool up = fraction[static_cast<size_t>(decimals)] >= '5';
    fraction.resize(static_cast<size_t>(decimals));
    if (up) {
      int i = static_cast<int>(fraction.size()) - 1;
      for (; i >= 0; --i) {
        if (fraction[static_cast<size_t>(i)] == '9') {
          fraction[static_cast<size_t>(i)] = '0';
        } else {
          ++fraction[static_cast<size_t>(i)];
          break;
        }
      }
      if (i < 0) {
        int j = static_cast<int>(integer.size()) - 1;
        for (; j >= 0; --j) {
          if (integer[static_cast<size_t>(j)] == '9') {
            integer[static_cast<size_t>(j)] = '0';
          } else {
            ++integer[static_cast<size_t>(j)];
            break;
          }
        }
        if (j < 0) integer.insert(integer.begin(), '1');
      }
    }
  }
  DropTrailingZeros(&fraction);

  if (format.thousands && integer.size() > 3) {
    std::string grouped;
    const size_t lead = integer.size() % 3;
    for (size_t i = 0; i < integer.size(); ++i) {
      if (i != 0 && (i - lead) % 3 == 0 && i >= lead) grouped.push_back(',');
      grouped.push_back(integer[i]);
    }
    integer = grouped;
  }
  return Join(d.negative, integer, fraction);
}

}  // namespace varnomel
