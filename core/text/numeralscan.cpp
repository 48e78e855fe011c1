#include "core/text/numeralscan.h"

#include <charconv>
#include <cmath>

#include "core/text/utf8.h"

namespace varnomel::quantity {

namespace {

bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

// 零〇一二三四五六七八九 and the financial forms; 两 is a digit only where it is no unit (see
// TextScan::numeral).
int ChineseDigit(char32_t c) {
  switch (c) {
    case U'零':
    case U'〇':
      return 0;
    case U'一':
    case U'壹':
      return 1;
    case U'二':
    case U'贰':
    case U'貳':
    case U'两':
    case U'兩':
      return 2;
    case U'三':
    case U'叁':
    case U'參':
      return 3;
    case U'四':
    case U'肆':
      return 4;
    case U'五':
    case U'伍':
      return 5;
    case U'六':
    case U'陆':
    case U'陸':
      return 6;
    case U'七':
    case U'柒':
      return 7;
    case U'八':
    case U'捌':
      return 8;
    case U'九':
    case U'玖':
      return 9;
    default:
      return -1;
  }
}

// 十百千 within a group of four digits, 万 and 亿 between the groups; 0 for no multiplier.
double ChineseMultiplier(char32_t c) {
  switch (c) {
    case U'十':
    case U'拾':
      return 10;
    case U'百':
    case U'佰':
      return 100;
    case U'千':
    case U'仟':
      return 1000;
    case U'万':
    case U'萬':
      return 1e4;
    case U'亿':
    case U'億':
      return 1e8;
    default:
      return 0;
  }
}

int Superscript(char32_t c) {
  switch (c) {
    case U'⁰':
      return 0;
    case U'¹':
      return 1;
    case U'²':
      return 2;
    case U'³':
      return 3;
    default:
      return c >= U'⁴' && c <= U'⁹' ? static_cast<int>(c - U'⁴') + 4 : -1;
  }
}

// ½ ¼ ¾ and the fractions of Number Forms; 0 for no fraction.
double VulgarFraction(char32_t c) {
  switch (c) {
    case U'½':
      return 0.5;
    case U'¼':
      return 0.25;
    case U'¾':
      return 0.75;
    case U'⅓':
      return 1.0 / 3;
    case U'⅔':
      return 2.0 / 3;
    case U'⅕':
      return 0.2;
    case U'⅖':
      return 0.4;
    case U'⅗':
      return 0.6;
    case U'⅘':
      return 0.8;
    case U'⅙':
      return 1.0 / 6;
    case U'⅚':
      return 5.0 / 6;
    case U'⅛':
      return 0.125;
    case U'⅜':
      return 0.375;
    case U'⅝':
      return 0.625;
    case U'⅞':
      return 0.875;
    default:
      return 0;
  }
}

// The decimal text times 10^k, read as one number, so that 1.5万 is exactly 15000.
double ScaledDecimal(const std::string& text, int k) {
  if (text.find('e') != std::string::npos) return DecimalValue(text) * std::pow(10.0, k);
  return DecimalValue(text + "e" + std::to_string(k));
}

int PowerOfTen(double multiplier) { return static_cast<int>(std::lround(std::log10(multiplier))); }

// The ASCII digits from `at` on, as text; `*end` is past them.
std::string AsciiDigits(const std::u32string& f, std::size_t at, std::size_t* end) {
  std::string digits;
  while (at < f.size() && IsAsciiDigit(f[at])) digits.push_back(static_cast<char>(f[at++]));
  *end = at;
  return digits;
}

}  // namespace

// A decimal text ("12.5", "3e4") as the nearest double.
double DecimalValue(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string TextScan::typedText(std::size_t at, std::size_t length) const {
  std::string out;
  for (std::size_t i = at; i < at + length && i < typed_.size(); ++i) AppendUtf8(typed_[i], &out);
  return out;
}

void TextScan::refuse(QuantityFault fault, std::size_t at, std::size_t length) {
  if (failed()) return;
  state_ = QuantityState::kRefused;
  refusal_.fault = fault;
  refusal_.position = static_cast<int>(std::min(at, f_.size()));
  refusal_.length = static_cast<int>(length);
  refusal_.word = typedText(at, length);
}

void TextScan::skipBlanks() {
  while (p_ < f_.size() && f_[p_] == ' ') ++p_;
}

bool TextScan::startsNumber(std::size_t at) const {
  if (at >= f_.size()) return false;
  const char32_t c = f_[at];
  return IsAsciiDigit(c) || c == '.' || ChineseDigit(c) >= 0 || ChineseMultiplier(c) > 0 ||
         VulgarFraction(c) > 0 || c == U'半';
}

// Digits with "," grouping in threes, a "." and decimals, an exponent: the number as typed.
bool TextScan::asciiLiteral(std::string* literal) {
  bool point = false, digits = false;
  while (!atEnd()) {
    const char32_t c = peek();
    if (IsAsciiDigit(c)) {
      literal->push_back(static_cast<char>(c));
      digits = true;
      ++p_;
    } else if (c == ',' && digits && !point) {
      std::size_t n = 0;
      while (p_ + 1 + n < f_.size() && IsAsciiDigit(f_[p_ + 1 + n])) ++n;
      if (n == 0 && p_ + 1 == f_.size()) {
        incomplete();
        return false;
      }
      if (n != 3) {
        refuse(QuantityFault::kCommaNotGrouping, p_, 1);
        return false;
      }
      ++p_;
    } else if (c == '.') {
      if (point) {
        refuse(QuantityFault::kSecondPoint, p_, 1);
        return false;
      }
      point = true;
      literal->push_back('.');
      ++p_;
    } else {
      break;
    }
  }
  if (!digits) {
    if (atEnd())
      incomplete();  // "." or "-." so far
    else
      refuse(QuantityFault::kUnexpected, p_ - 1, 1);
    return false;
  }
  if (point && atEnd() && literal->back() == '.') {
    incomplete();  // "1.": the decimals are still to come
    return false;
  }
  if (peek() == ',' && point) {
    refuse(QuantityFault::kCommaNotGrouping, p_, 1);
    return false;
  }
  // 1e3, 1.5E-3; an "e" not followed by an exponent may begin a unit (1eV).
  if (peek() == 'e') {
    std::size_t q = p_ + 1;
    if (q < f_.size() && (f_[q] == '+' || f_[q] == '-')) ++q;
    if (q == f_.size()) {
      incomplete();
      return false;
    }
    if (IsAsciiDigit(f_[q])) {
      literal->push_back('e');
      for (std::size_t i = p_ + 1; i < q; ++i) literal->push_back(static_cast<char>(f_[i]));
      p_ = q;
      while (!atEnd() && IsAsciiDigit(peek())) literal->push_back(static_cast<char>(f_[p_++]));
    }
  }
  return true;
}

double TextScan::superscriptPower(double base) {
  std::size_t q = p_;
  bool negative = false;
  if (q < f_.size() && (f_[q] == U'⁻' || f_[q] == U'⁺')) {
    negative = f_[q] == U'⁻';
    ++q;
  }
  int exponent = 0;
  std::size_t digits = 0;
  while (q < f_.size() && Superscript(f_[q]) >= 0 && digits < 4) {
    exponent = exponent * 10 + Superscript(f_[q++]);
    ++digits;
  }
  if (digits == 0) return base;
  p_ = q;
  if (base == 10)
    return DecimalValue("1e" + std::string(negative ? "-" : "") + std::to_string(exponent));
  return std::pow(base, negative ? -exponent : exponent);
}

// 三分之一, 百分之五十: the text after 分之 over the numeral before it.
bool TextScan::scanFraction(Numeral* n) {
  if (peek() != U'分' || peek(1) != U'之') return false;
  const std::size_t at = p_;
  p_ += 2;
  if (atEnd()) {
    incomplete();
    return true;
  }
  const Numeral over = numeral(f_.size());
  if (failed()) return true;
  if (n->value == 0) {
    refuse(QuantityFault::kDivisionByZero, at, 2);
    return true;
  }
  n->value = over.value / n->value;
  n->digitsOnly = false;
  n->lastMultiplier = kNoPosition;
  return true;
}

// 1 1/2: after a whole number, a blank and a fraction of whole numbers.
bool TextScan::mixedFraction(double* value) {
  std::size_t q = p_;
  while (q < f_.size() && f_[q] == ' ') ++q;
  if (q == p_) return false;
  std::size_t slash = 0, end = 0;
  const std::string numerator = AsciiDigits(f_, q, &slash);
  if (numerator.empty() || slash + 1 >= f_.size() || f_[slash] != '/') return false;
  const std::string denominator = AsciiDigits(f_, slash + 1, &end);
  if (denominator.empty() || (end < f_.size() && f_[end] == '.')) return false;
  const double over = DecimalValue(denominator);
  if (over == 0) return false;  // 1 1/0 is left to the division, which says why
  *value += DecimalValue(numerator) / over;
  p_ = end;
  return true;
}

namespace {

// A numeral read group by group: what stands before 亿, before 万, the group of four digits under
// way, and the digits still waiting for their multiplier, kept as text so that 1.5万 is exactly
// 15000.
struct Groups {
  double yi = 0, wan = 0, section = 0;
  std::string pending;
  bool hasPending = false;
  bool pendingChinese = false;  // Chinese digits, which a further one extends (一二三)
  bool pendingPlain = true;     // digits alone: no point, no exponent
  double lastSmall = 1e5, lastBig = 1e9, lastMultiplier = 0;
  bool zero = false;  // 零 since the last multiplier (一百零五)
  bool multiplied = false, decimalsAdded = false;

  void takeDigits(std::string digits, bool chinese) {
    pending = std::move(digits);
    hasPending = true;
    pendingChinese = chinese;
    pendingPlain = pending.find_first_not_of("0123456789") == std::string::npos;
  }

  // False for a multiplier out of place: 千百, 五千三千, 三万五万.
  bool multiply(double multiplier) {
    // A multiplier needs its digits, but for 十 at the start (十二), after 零 (一千零十), after a
    // group (五千万) and for 亿 after 万 (万亿).
    const bool wanYi = multiplier >= 1e8 && lastBig == 1e4 && section == 0 && !hasPending;
    if (!hasPending && multiplied && !zero && (multiplier < 1e4 || section == 0) && !wanYi)
      return false;
    const int k = PowerOfTen(multiplier);
    if (multiplier < 1e4) {
      if (multiplier >= lastSmall) return false;
      section += hasPending ? ScaledDecimal(pending, k) : multiplier;
      lastSmall = multiplier;
    } else {
      if (!wanYi && multiplier >= lastBig) return false;
      double group = section * multiplier;
      if (hasPending)
        group = section == 0 ? ScaledDecimal(pending, k)
                             : (section + DecimalValue(pending)) * multiplier;
      else if (section == 0 && !multiplied)
        group = multiplier;  // 万 alone
      if (wanYi) {
        yi += wan * 1e8;
        wan = 0;
      } else if (multiplier == 1e4) {
        wan = group;
      } else {
        yi = group;
      }
      lastBig = multiplier;
      section = 0;
      lastSmall = 1e5;
    }
    pending.clear();
    hasPending = pendingChinese = false;
    zero = false;
    multiplied = true;
    lastMultiplier = multiplier;
    return true;
  }

  void addDecimals(const std::string& decimals) {
    if (hasPending) {
      pending += "." + decimals;
      pendingChinese = pendingPlain = false;
    } else {
      section += DecimalValue("0." + decimals);  // 一百点五
    }
    decimalsAdded = true;
  }

  double total() const {
    // 三万五 is 35000 and 一百五 is 150: a lone digit after 百, 千, 万 or 亿 counts in tenths of
    // it.
    double last = 0;
    if (hasPending) {
      if (multiplied && !zero && lastMultiplier >= 100 && pending.size() == 1)
        last = ScaledDecimal(pending, PowerOfTen(lastMultiplier) - 1);
      else
        last = DecimalValue(pending);
    }
    return yi + wan + section + last;
  }
};

}  // namespace

// The digits after 点, Chinese or ASCII, up to `limit`.
std::string TextScan::pointDecimals(std::size_t limit) {
  std::string decimals;
  for (; p_ < limit; ++p_) {
    const int d = ChineseDigit(peek());
    if (d >= 0 && peek() != U'两' && peek() != U'兩')
      decimals.push_back(static_cast<char>('0' + d));
    else if (IsAsciiDigit(peek()))
      decimals.push_back(static_cast<char>(peek()));
    else
      break;
  }
  if (decimals.empty()) {
    if (atEnd())
      incomplete();
    else
      refuse(QuantityFault::kBadNumeral, p_ - 1, 1);
  }
  return decimals;
}

// Digits and Chinese numerals up to `limit`: 12.5, 1,000, 1e3, 10³, 50%, 1.5万, 3万5千,
// 一百零五, 两千, 三万五 (35000), 三点五, 一二三, 半, ½, 1½, 1 1/2, 三分之一.
Numeral TextScan::numeral(std::size_t limit) {
  Numeral n;
  const std::size_t start = p_;
  Groups g;
  bool oneLiteral = false;  // a single literal as typed, which 10³ and 1 1/2 go on from
  std::size_t lastMultiplierAt = kNoPosition;
  while (p_ < limit && !failed()) {
    const char32_t c = peek();
    const int digit = ChineseDigit(c);
    const double multiplier = ChineseMultiplier(c);
    if (IsAsciiDigit(c) ||
        (c == '.' && (p_ == start || (p_ + 1 < f_.size() && IsAsciiDigit(f_[p_ + 1]))))) {
      if (g.hasPending) break;  // "3 5", 5三: a second number
      const std::size_t at = p_;
      std::string literal;
      if (!asciiLiteral(&literal)) return n;
      if (p_ > limit) {
        p_ = at;
        break;
      }
      g.takeDigits(std::move(literal), false);
      oneLiteral = !g.multiplied;
    } else if (digit >= 0) {
      // 两 after a digit is the unit 两 (1斤2两), not a second digit.
      if ((c == U'两' || c == U'兩') && g.hasPending) break;
      if (digit == 0 && g.multiplied && !g.hasPending) {
        g.zero = true;
      } else if (g.hasPending) {
        if (!g.pendingChinese) break;
        g.pending.push_back(static_cast<char>('0' + digit));  // 一二三, 二〇二七
      } else {
        g.takeDigits(std::string(1, static_cast<char>('0' + digit)), true);
      }
      oneLiteral = false;
      ++p_;
    } else if (multiplier > 0) {
      if (!g.multiply(multiplier)) {
        refuse(QuantityFault::kBadNumeral, p_, 1);
        return n;
      }
      oneLiteral = false;
      lastMultiplierAt = p_++;
      continue;
    } else if (c == U'点' && !g.decimalsAdded && (g.hasPending || g.multiplied)) {
      ++p_;
      const std::string decimals = pointDecimals(limit);
      if (decimals.empty()) return n;
      g.addDecimals(decimals);
      oneLiteral = false;
    } else if (c == U'半' && p_ == start) {  // 半斤, 半小时
      ++p_;
      n.value = 0.5;
      return n;
    } else if (const double fraction = VulgarFraction(c); fraction > 0) {
      // ½ alone or after a whole number: 1½.
      if (g.multiplied || (g.hasPending && !g.pendingPlain)) break;
      ++p_;
      n.value = (g.hasPending ? DecimalValue(g.pending) : 0) + fraction;
      return n;
    } else {
      break;
    }
    lastMultiplierAt = kNoPosition;
  }
  if (failed()) return n;
  if (p_ == start) {
    refuse(QuantityFault::kUnexpected, p_, 1);
    return n;
  }
  n.value = g.total();
  n.lastMultiplier = lastMultiplierAt;
  n.digitsOnly = !g.multiplied && !g.decimalsAdded && g.hasPending && g.pendingPlain;
  if (n.digitsOnly) n.digits = g.pending;
  if (oneLiteral) {
    n.value = superscriptPower(n.value);
    if (g.pendingPlain && mixedFraction(&n.value)) n.digitsOnly = false;
    if (n.value != DecimalValue(g.pending)) n.digitsOnly = false;
  }
  if (scanFraction(&n) || failed()) return n;
  if (peek() == '%' || peek() == U'‰') {
    n.value /= peek() == '%' ? 100 : 1000;
    ++p_;
    n.digitsOnly = false;
  }
  return n;
}

}  // namespace varnomel::quantity
