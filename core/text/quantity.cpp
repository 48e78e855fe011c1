#include "core/text/quantity.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/catalogue/unitaliases.h"
#include "core/text/numbertext.h"
#include "core/text/utf8.h"

namespace varnomel {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

// 零〇一二三四五六七八九 and the financial forms; 两 is a digit only where it is no unit (see
// NumeralScanner).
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

bool IsOperator(char32_t c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == '(' || c == ')';
}

// A decimal text ("12.5", "3e4") as the nearest double.
double DecimalValue(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The decimal text times 10^k, read as one number, so that 1.5万 is exactly 15000.
double ScaledDecimal(const std::string& text, int k) {
  if (text.find('e') != std::string::npos) return DecimalValue(text) * std::pow(10.0, k);
  return DecimalValue(text + "e" + std::to_string(k));
}

int PowerOfTen(double multiplier) { return static_cast<int>(std::lround(std::log10(multiplier))); }

// What a part of the text stands for while it is read.
struct Value {
  enum class Kind {
    kNumber,  // a plain number: in the unit read for, where it stands alone or in a sum
    kAmount,  // an amount with units that add up: x is the category's base value
    kPoint,   // one value of a unit whose amounts do not add up (a temperature): x in that unit
  };
  Kind kind = Kind::kNumber;
  double x = 0;
  const Unit* unit = nullptr;  // kPoint
  std::size_t start = 0, end = 0;
};

// What a numeral gave: its value, and its digits where it was digits alone (for 1米75).
struct Numeral {
  double value = 0;
  bool digitsOnly = false;
  std::string digits;
  std::size_t lastMultiplier = kNone;  // the position of a multiplier that ends the numeral
};

class Reader {
 public:
  Reader(std::u32string folded, std::u32string typed, const Category& category, const Unit& unit,
         const UnitLexicon& lexicon)
      : f_(std::move(folded)),
        typed_(std::move(typed)),
        category_(category),
        unit_(unit),
        lexicon_(lexicon) {}

  QuantityReading read();

 private:
  // Parsing steps; each returns with failed() set at the first fault.
  Value sum();
  Value product();
  Value unary();
  Value power();
  Value primary();
  Value amount();
  Numeral numeral(std::size_t limit);
  bool asciiLiteral(std::string* literal);
  bool scanFraction(Numeral* n);
  bool mixedFraction(double* value);
  double superscriptPower(double base);

  struct UnitWord {
    const Unit* unit = nullptr;
    double amount = 1;
    std::size_t start = 0, length = 0;
  };
  // The unit word at the current position (blanks skipped); a word of another category refuses.
  std::optional<UnitWord> unitHere();
  void addTerm(Value* total, double count, const UnitWord& word, bool first);

  Value add(Value a, Value b, char32_t op, std::size_t at);
  Value multiply(Value a, Value b, char32_t op, std::size_t at);
  Value raise(Value a, Value b, std::size_t at);
  Value negate(Value v);
  bool toAmount(Value* v);  // a number as an amount in the unit read for

  bool startsNumber(std::size_t at) const;
  void skipBlanks();
  bool atEnd() const { return p_ >= f_.size(); }
  char32_t peek(std::size_t ahead = 0) const {
    return p_ + ahead < f_.size() ? f_[p_ + ahead] : 0;
  }
  bool failed() const { return state_ != QuantityState::kRead; }
  void incomplete() {
    if (!failed()) state_ = QuantityState::kIncomplete;
  }
  void refuse(QuantityFault fault, std::size_t at, std::size_t length);
  void refuseWordHere();
  std::string typedText(std::size_t at, std::size_t length) const;

  const std::u32string f_;
  const std::u32string typed_;
  const Category& category_;
  const Unit& unit_;
  const UnitLexicon& lexicon_;
  std::size_t p_ = 0;
  int depth_ = 0;
  int sourceUnit_ = 0;
  QuantityState state_ = QuantityState::kRead;
  QuantityRefusal refusal_;
};

std::string Reader::typedText(std::size_t at, std::size_t length) const {
  std::string out;
  for (std::size_t i = at; i < at + length && i < typed_.size(); ++i) AppendUtf8(typed_[i], &out);
  return out;
}

void Reader::refuse(QuantityFault fault, std::size_t at, std::size_t length) {
  if (failed()) return;
  state_ = QuantityState::kRefused;
  refusal_.fault = fault;
  refusal_.position = static_cast<int>(std::min(at, f_.size()));
  refusal_.length = static_cast<int>(length);
  refusal_.word = typedText(at, length);
}

void Reader::skipBlanks() {
  while (p_ < f_.size() && f_[p_] == ' ') ++p_;
}

bool Reader::startsNumber(std::size_t at) const {
  if (at >= f_.size()) return false;
  const char32_t c = f_[at];
  return IsAsciiDigit(c) || c == '.' || ChineseDigit(c) >= 0 || ChineseMultiplier(c) > 0 ||
         VulgarFraction(c) > 0 || c == U'半';
}

// The word at the current position cannot be read: a word of the lexicon there is a unit out of
// place; the beginning of one at the end of the text is incomplete; anything else is unknown.
void Reader::refuseWordHere() {
  const UnitLexicon::Match match = lexicon_.longest(f_, p_);
  if (match.length > 0) {
    refuse(QuantityFault::kUnexpected, p_, match.length);
    return;
  }
  if (lexicon_.beginsWord(f_, p_)) {
    incomplete();
    return;
  }
  std::size_t end = p_ + 1;
  while (end < f_.size() && f_[end] != ' ' && !IsOperator(f_[end]) && !startsNumber(end) &&
         lexicon_.longest(f_, end).length == 0)
    ++end;
  refuse(QuantityFault::kUnknownWord, p_, end - p_);
}

QuantityReading Reader::read() {
  QuantityReading reading;
  skipBlanks();
  Value v;
  if (atEnd()) {
    v.kind = Value::Kind::kNumber;  // the empty text reads as 0
  } else {
    v = sum();
    skipBlanks();
    if (!failed() && !atEnd()) {
      if (peek() == ')')
        refuse(QuantityFault::kUnexpected, p_, 1);
      else if (startsNumber(p_) || peek() == '(')
        refuse(QuantityFault::kMissingOperator, p_, 1);
      else
        refuseWordHere();
    }
  }
  double base = 0, value = 0;
  if (!failed()) {
    bool converts = true;
    switch (v.kind) {
      case Value::Kind::kNumber:
        // A number is in the unit read for, even one that converts nothing (a temperature entry
        // that is no scale); it then has no base value to fall below.
        value = v.x;
        if (!BaseFromValue(category_, unit_, value, &base)) base = 0;
        break;
      case Value::Kind::kAmount:
        base = v.x;
        converts = ValueFromBase(category_, unit_, base, &value);
        break;
      case Value::Kind::kPoint:
        converts = BaseFromValue(category_, *v.unit, v.x, &base) &&
                   ValueFromBase(category_, unit_, base, &value);
        break;
    }
    if (!converts || !std::isfinite(value))
      refuse(QuantityFault::kNotFinite, 0, f_.size());
    // A hair of rounding below the lowest value (-459.67 °F) is the lowest value itself.
    else if (base < LowestBase(category_) - 1e-9)
      refuse(QuantityFault::kBelowLowest, 0, f_.size());
  }
  reading.state = state_;
  if (state_ == QuantityState::kRefused) {
    reading.refusal = refusal_;
    return reading;
  }
  reading.value = value;
  reading.plain = false;
  reading.sourceUnit = sourceUnit_;
  return reading;
}

Value Reader::sum() {
  Value v = product();
  while (!failed()) {
    skipBlanks();
    const char32_t op = peek();
    if (op != '+' && op != '-') break;
    const std::size_t at = p_++;
    Value rhs = product();
    if (failed()) break;
    v = add(v, rhs, op, at);
  }
  return v;
}

Value Reader::product() {
  Value v = unary();
  while (!failed()) {
    skipBlanks();
    const char32_t op = peek();
    if (op != '*' && op != '/') break;
    const std::size_t at = p_++;
    Value rhs = unary();
    if (failed()) break;
    v = multiply(v, rhs, op, at);
  }
  return v;
}

Value Reader::unary() {
  bool negative = false;
  const std::size_t start = p_;
  for (;;) {
    skipBlanks();
    const char32_t c = peek();
    if (c == '-' || c == '+' || c == U'负') {
      negative = negative != (c != '+');
      ++p_;
    } else if (c == U'零' && peek(1) == U'下') {  // 零下 5 度
      negative = !negative;
      p_ += 2;
    } else {
      break;
    }
  }
  if (p_ != start && atEnd()) {
    incomplete();
    return {};
  }
  Value v = power();
  if (failed() || !negative) return v;
  v.start = start;
  return negate(v);
}

Value Reader::power() {
  Value base = primary();
  if (failed()) return base;
  skipBlanks();
  if (peek() != '^') return base;
  const std::size_t at = p_++;
  if (++depth_ > kQuantityDepthLimit) {
    refuse(QuantityFault::kTooDeep, at, 1);
    return base;
  }
  Value exponent = unary();
  --depth_;
  if (failed()) return base;
  return raise(base, exponent, at);
}

Value Reader::primary() {
  skipBlanks();
  if (atEnd()) {
    incomplete();
    return {};
  }
  const std::size_t start = p_;
  const char32_t c = peek();
  if (c == '(') {
    if (++depth_ > kQuantityDepthLimit) {
      refuse(QuantityFault::kTooDeep, p_, 1);
      return {};
    }
    ++p_;
    Value inner = sum();
    if (failed()) return inner;
    skipBlanks();
    if (atEnd()) {
      incomplete();
      return inner;
    }
    if (peek() != ')') {
      if (startsNumber(p_) || peek() == '(')
        refuse(QuantityFault::kMissingOperator, p_, 1);
      else
        refuseWordHere();
      return inner;
    }
    ++p_;
    --depth_;
    inner.start = start;
    inner.end = p_;
    // (1+2)米: a bracketed number with a unit after it is an amount of that unit.
    if (inner.kind == Value::Kind::kNumber) {
      const std::size_t before = p_;
      skipBlanks();
      if (const std::optional<UnitWord> word = unitHere(); word && !failed()) {
        Value total;
        addTerm(&total, inner.x, *word, true);
        total.start = start;
        total.end = p_;
        return total;
      }
      if (!failed()) p_ = before;
    }
    return inner;
  }
  if (startsNumber(p_)) return amount();
  if (const UnitLexicon::Match match = lexicon_.longest(f_, p_); match.length > 0) {
    // A unit of the category with no number before it; one of another category says where it
    // belongs.
    const std::optional<UnitWord> word = unitHere();
    if (word && !failed()) refuse(QuantityFault::kUnitWithoutNumber, start, match.length);
    return {};
  }
  if (c == ')' || IsOperator(c)) {
    refuse(QuantityFault::kUnexpected, p_, 1);
    return {};
  }
  refuseWordHere();
  return {};
}

std::optional<Reader::UnitWord> Reader::unitHere() {
  const UnitLexicon::Match match = lexicon_.longest(f_, p_);
  if (match.length == 0) return std::nullopt;
  // The word as typed, but for full-width forms, to prefer the unit of its letter case (MB, Mb).
  std::u32string typed(typed_.data() + p_, match.length);
  for (char32_t& c : typed)
    if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
  const UnitLexicon::Meaning* best = nullptr;
  const Unit* bestUnit = nullptr;
  const auto better = [&](const UnitLexicon::Meaning& m) {
    if (!best) return true;
    const bool exact = m.written == typed, bestExact = best->written == typed;
    if (exact != bestExact) return exact;
    if (m.kind != best->kind) return m.kind < best->kind;
    return m.unitIndex < best->unitIndex;
  };
  std::vector<int> elsewhere;
  for (const UnitLexicon::Meaning& m : match.meanings) {
    if (m.category == category_.number) {
      if (const Unit* u = category_.unit(m.unitIndex); u && better(m)) {
        best = &m;
        bestUnit = u;
      }
    } else if (std::find(elsewhere.begin(), elsewhere.end(), m.category) == elsewhere.end()) {
      elsewhere.push_back(m.category);
    }
  }
  if (!best) {
    std::sort(elsewhere.begin(), elsewhere.end());
    refuse(QuantityFault::kUnitOfOtherCategory, p_, match.length);
    refusal_.categories = std::move(elsewhere);
    return std::nullopt;
  }
  UnitWord word{bestUnit, best->amount, p_, match.length};
  p_ += match.length;
  if (sourceUnit_ == 0) sourceUnit_ = bestUnit->index;
  return word;
}

void Reader::addTerm(Value* total, double count, const UnitWord& word, bool first) {
  const double value = count * word.amount;
  if (!AddsUp(category_, *word.unit)) {
    if (!first) {
      refuse(QuantityFault::kNotAdditive, word.start, word.length);
      return;
    }
    total->kind = Value::Kind::kPoint;
    total->unit = word.unit;
    total->x = value;
    return;
  }
  if (!first && total->kind == Value::Kind::kPoint) {
    refuse(QuantityFault::kNotAdditive, word.start, word.length);
    return;
  }
  double base = 0;
  if (!BaseFromValue(category_, *word.unit, value, &base)) {
    refuse(QuantityFault::kNotFinite, word.start, word.length);
    return;
  }
  total->kind = Value::Kind::kAmount;
  total->x = first ? base : total->x + base;
}

// A number, then its units as people say amounts: 5尺3寸, 1斤2两, 1斤半, 三个半小时, 1米75, 1小时30.
Value Reader::amount() {
  const std::size_t start = p_;
  Numeral count = numeral(f_.size());
  if (failed()) return {};
  // 5千米 reads as 5000 米, the same; but 5百分度 is 5 of the unit 百分度, not 500 分度.
  if (count.lastMultiplier != kNone) {
    const std::size_t end = p_;
    const UnitLexicon::Match fromMultiplier = lexicon_.longest(f_, count.lastMultiplier);
    std::size_t afterEnd = end;
    while (afterEnd < f_.size() && f_[afterEnd] == ' ') ++afterEnd;
    const UnitLexicon::Match fromEnd = lexicon_.longest(f_, afterEnd);
    if (fromMultiplier.length > 0 &&
        count.lastMultiplier + fromMultiplier.length > afterEnd + fromEnd.length) {
      p_ = start;
      count = numeral(count.lastMultiplier);
      if (failed()) return {};
    }
  }
  Value total;
  total.start = start;
  skipBlanks();
  if (peek() == U'个') {  // 三个小时, 三个半小时
    const std::size_t at = p_++;
    skipBlanks();
    if (peek() == U'半') {
      ++p_;
      count.value += 0.5;
      skipBlanks();
    }
    if (atEnd()) {
      incomplete();
      return {};
    }
    if (!lexicon_.longest(f_, p_).length) {
      refuse(QuantityFault::kUnexpected, at, 1);
      return {};
    }
  }
  std::optional<UnitWord> word = unitHere();
  if (failed()) return {};
  if (!word) {
    total.x = count.value;
    total.end = p_;
    return total;
  }
  addTerm(&total, count.value, *word, true);
  UnitWord last = *word;
  while (!failed()) {
    const std::size_t before = p_;
    skipBlanks();
    if (peek() == U'半') {  // 一斤半: and half of the last unit
      ++p_;
      if (total.kind == Value::Kind::kPoint)
        total.x += 0.5 * last.amount;  // 三十六度半
      else
        addTerm(&total, 0.5, last, false);
      break;
    }
    if (!startsNumber(p_) || peek() == U'半') {
      p_ = before;
      break;
    }
    const std::size_t numberAt = p_;
    const Numeral next = numeral(f_.size());
    if (failed()) break;
    skipBlanks();
    word = unitHere();
    if (failed()) break;
    if (word) {
      addTerm(&total, next.value, *word, false);
      last = *word;
      continue;
    }
    // A bare number after the last unit: its decimals, or an amount of its next unit.
    const UnitLexicon::Next down = lexicon_.next(category_.number, last.unit->index);
    if (down.decimal) {
      if (!next.digitsOnly) {
        refuse(QuantityFault::kBareNumberDigits, numberAt, p_ - numberAt);
        break;
      }
      const double decimals = DecimalValue("0." + next.digits);
      if (total.kind == Value::Kind::kPoint)
        total.x += decimals * last.amount;
      else
        addTerm(&total, decimals, last, false);
    } else if (down.unitIndex != 0 && category_.unit(down.unitIndex)) {
      addTerm(&total, next.value, {category_.unit(down.unitIndex), 1, numberAt, 0}, false);
    } else {
      refuse(QuantityFault::kNoNextUnit, last.start, last.length);
      refusal_.position = static_cast<int>(numberAt);
      refusal_.length = static_cast<int>(p_ - numberAt);
    }
    break;
  }
  // 壹佰元整, 伍角正: 整 (or 正) ends an amount written out in full, as on a bill.
  if (!failed()) {
    const std::size_t before = p_;
    skipBlanks();
    if (peek() == U'整' || peek() == U'正')
      ++p_;
    else
      p_ = before;
  }
  total.end = p_;
  return total;
}

// Digits with "," grouping in threes, a "." and decimals, an exponent: the number as typed.
bool Reader::asciiLiteral(std::string* literal) {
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

double Reader::superscriptPower(double base) {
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
  if (base == 10) return DecimalValue("1e" + std::string(negative ? "-" : "") +
                                      std::to_string(exponent));
  return std::pow(base, negative ? -exponent : exponent);
}

// 三分之一, 百分之五十: the text after 分之 over the numeral before it.
bool Reader::scanFraction(Numeral* n) {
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
  n->lastMultiplier = kNone;
  return true;
}

// The ASCII digits from `at` on, as text; `*end` is past them.
std::string AsciiDigits(const std::u32string& f, std::size_t at, std::size_t* end) {
  std::string digits;
  while (at < f.size() && IsAsciiDigit(f[at])) digits.push_back(static_cast<char>(f[at++]));
  *end = at;
  return digits;
}

// 1 1/2: after a whole number, a blank and a fraction of whole numbers.
bool Reader::mixedFraction(double* value) {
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

// Digits and Chinese numerals up to `limit`: 12.5, 1,000, 1e3, 10³, 50%, 1.5万, 3万5千,
// 一百零五, 两千, 三万五 (35000), 三点五, 一二三, 半, ½, 1½, 1 1/2, 三分之一.
Numeral Reader::numeral(std::size_t limit) {
  Numeral n;
  const std::size_t start = p_;
  // The number is read group by group: what stands before 亿, before 万, and the group of four
  // digits under way; `pending` holds digits still waiting for their multiplier, as text.
  double yi = 0, wan = 0, section = 0;
  std::string pending;
  bool hasPending = false, pendingChinese = false, pendingPlain = true;
  double lastSmall = 1e5, lastBig = 1e9, lastMultiplier = 0;
  bool zero = false, multiplied = false, decimalsAdded = false, oneLiteral = false;
  std::size_t lastMultiplierAt = kNone;

  while (p_ < limit && !failed()) {
    const char32_t c = peek();
    const int digit = ChineseDigit(c);
    const double multiplier = ChineseMultiplier(c);
    if (IsAsciiDigit(c) || (c == '.' && (p_ == start || (p_ + 1 < f_.size() &&
                                                          IsAsciiDigit(f_[p_ + 1]))))) {
      if (hasPending) break;  // "3 5", 5三: a second number
      const std::size_t at = p_;
      std::string literal;
      if (!asciiLiteral(&literal)) return n;
      if (p_ > limit) {
        p_ = at;
        break;
      }
      pending = literal;
      hasPending = true;
      pendingChinese = false;
      pendingPlain = literal.find_first_not_of("0123456789") == std::string::npos;
      oneLiteral = !multiplied;
      lastMultiplierAt = kNone;
      continue;
    }
    if (digit >= 0) {
      // 两 after a digit is the unit 两 (1斤2两), not a second digit.
      if ((c == U'两' || c == U'兩') && hasPending) break;
      if (digit == 0 && multiplied && !hasPending) {  // 一百零五
        zero = true;
      } else if (hasPending) {
        if (!pendingChinese) break;
        pending.push_back(static_cast<char>('0' + digit));  // 一二三, 二〇二七
      } else {
        pending.assign(1, static_cast<char>('0' + digit));
        hasPending = pendingChinese = pendingPlain = true;
      }
      oneLiteral = false;
      lastMultiplierAt = kNone;
      ++p_;
      continue;
    }
    if (multiplier > 0) {
      oneLiteral = false;
      // A multiplier needs its digits, but for 十 at the start (十二) and after 零 (一千零十).
      if (!hasPending && multiplied && !zero && (multiplier < 1e4 || section == 0) &&
          !(multiplier >= 1e8 && lastBig == 1e4)) {
        refuse(QuantityFault::kBadNumeral, p_, 1);  // 千百
        return n;
      }
      const int k = PowerOfTen(multiplier);
      if (multiplier < 1e4) {
        if (multiplier >= lastSmall) {
          refuse(QuantityFault::kBadNumeral, p_, 1);  // 五千三千
          return n;
        }
        section += hasPending ? ScaledDecimal(pending, k) : multiplier;
        lastSmall = multiplier;
      } else {
        const bool wanYi = multiplier >= 1e8 && lastBig == 1e4 && section == 0 && !hasPending;
        if (!wanYi && multiplier >= lastBig) {
          refuse(QuantityFault::kBadNumeral, p_, 1);  // 三万五万
          return n;
        }
        double group = section;
        if (hasPending) group = section == 0 ? ScaledDecimal(pending, k) : (section + DecimalValue(pending)) * multiplier;
        else if (section != 0) group = section * multiplier;
        else if (!multiplied) group = multiplier;  // 万 alone
        if (wanYi) {  // 万亿: 10^12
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
      lastMultiplierAt = p_;
      ++p_;
      continue;
    }
    if (c == U'点' && !decimalsAdded && (hasPending || multiplied)) {
      // 三点五, 一百点五: the digits after 点 are decimals.
      oneLiteral = false;
      ++p_;
      std::string decimals;
      while (p_ < limit) {
        const int d = ChineseDigit(peek());
        if (d >= 0 && peek() != U'两' && peek() != U'兩')
          decimals.push_back(static_cast<char>('0' + d));
        else if (IsAsciiDigit(peek()))
          decimals.push_back(static_cast<char>(peek()));
        else
          break;
        ++p_;
      }
      if (decimals.empty()) {
        if (atEnd())
          incomplete();
        else
          refuse(QuantityFault::kBadNumeral, p_ - 1, 1);
        return n;
      }
      if (hasPending) {
        pending += "." + decimals;
        pendingChinese = false;
        pendingPlain = false;
      } else {
        section += DecimalValue("0." + decimals);
      }
      decimalsAdded = true;
      lastMultiplierAt = kNone;
      continue;
    }
    if (c == U'半' && p_ == start) {  // 半斤, 半小时
      ++p_;
      n.value = 0.5;
      return n;
    }
    if (const double fraction = VulgarFraction(c); fraction > 0) {
      // ½ alone or after a whole number: 1½.
      if (multiplied || (hasPending && !pendingPlain)) break;
      ++p_;
      n.value = (hasPending ? DecimalValue(pending) : 0) + fraction;
      return n;
    }
    break;
  }
  if (failed()) return n;
  if (p_ == start) {
    refuse(QuantityFault::kUnexpected, p_, 1);
    return n;
  }
  // 三万五 is 35000 and 一百五 is 150: a lone digit after 百, 千, 万 or 亿 counts in tenths of it.
  double last = 0;
  if (hasPending) {
    if (multiplied && !zero && lastMultiplier >= 100 && pending.size() == 1)
      last = ScaledDecimal(pending, PowerOfTen(lastMultiplier) - 1);
    else
      last = DecimalValue(pending);
  }
  n.value = yi + wan + section + last;
  n.lastMultiplier = lastMultiplierAt;
  n.digitsOnly = !multiplied && !decimalsAdded && hasPending && pendingPlain;
  if (n.digitsOnly) n.digits = pending;
  if (oneLiteral) {
    // A literal as typed: 10³ and 1 1/2 go on from it.
    n.value = superscriptPower(n.value);
    if (pendingPlain && mixedFraction(&n.value)) n.digitsOnly = false;
    if (n.value != DecimalValue(pending)) n.digitsOnly = false;
  }
  if (scanFraction(&n) || failed()) return n;
  if (peek() == '%' || peek() == U'‰') {
    n.value /= peek() == '%' ? 100 : 1000;
    ++p_;
    n.digitsOnly = false;
  }
  return n;
}

bool Reader::toAmount(Value* v) {
  if (v->kind != Value::Kind::kNumber) return true;
  if (!AddsUp(category_, unit_)) {
    refuse(QuantityFault::kNotAdditive, v->start, v->end - v->start);
    return false;
  }
  double base = 0;
  BaseFromValue(category_, unit_, v->x, &base);
  v->kind = Value::Kind::kAmount;
  v->x = base;
  return true;
}

Value Reader::add(Value a, Value b, char32_t op, std::size_t at) {
  for (const Value* v : {&a, &b})
    if (v->kind == Value::Kind::kPoint) {
      refuse(QuantityFault::kNotAdditive, at, 1);
      return a;
    }
  if (a.kind != b.kind && (!toAmount(&a) || !toAmount(&b))) return a;
  a.x = op == '+' ? a.x + b.x : a.x - b.x;
  a.end = b.end;
  return a;
}

Value Reader::multiply(Value a, Value b, char32_t op, std::size_t at) {
  if (a.kind == Value::Kind::kPoint || b.kind == Value::Kind::kPoint) {
    refuse(QuantityFault::kNotAdditive, at, 1);
    return a;
  }
  const bool amountA = a.kind == Value::Kind::kAmount, amountB = b.kind == Value::Kind::kAmount;
  if (amountA && amountB) {
    refuse(op == '*' ? QuantityFault::kProduct : QuantityFault::kQuotient, at, 1);
    refusal_.left = refusal_.right = category_.number;
    refusal_.result = ProductCategory(category_.number, static_cast<char>(op), category_.number);
    return a;
  }
  if (op == '/') {
    if (amountB) {
      refuse(QuantityFault::kNumberOverQuantity, at, 1);
      refusal_.right = category_.number;
      return a;
    }
    if (b.x == 0) {
      refuse(QuantityFault::kDivisionByZero, at, 1);
      return a;
    }
    a.x /= b.x;
  } else {
    if (amountB) a.kind = Value::Kind::kAmount;
    a.x *= b.x;
  }
  a.end = b.end;
  return a;
}

Value Reader::raise(Value a, Value b, std::size_t at) {
  if (a.kind != Value::Kind::kNumber || b.kind != Value::Kind::kNumber) {
    refuse(a.kind == Value::Kind::kPoint || b.kind == Value::Kind::kPoint
               ? QuantityFault::kNotAdditive
               : QuantityFault::kPowerOfQuantity,
           at, 1);
    refusal_.left = category_.number;
    return a;
  }
  a.x = std::pow(a.x, b.x);
  a.end = b.end;
  return a;
}

Value Reader::negate(Value v) {
  v.x = -v.x;
  return v;
}

std::u32string DecodeTyped(std::string_view text) {
  std::u32string out;
  std::size_t pos = 0;
  while (pos < text.size()) out.push_back(NextCodePoint(text, &pos));
  return out;
}

}  // namespace

QuantityReading ReadQuantity(std::string_view text, const Category& category, int unitIndex,
                             const UnitLexicon& lexicon) {
  QuantityReading reading;
  const Unit* unit = category.unit(unitIndex);
  if (!unit) {
    reading.state = QuantityState::kRefused;
    reading.refusal.fault = QuantityFault::kNotFinite;
    return reading;
  }
  if (text.empty()) return reading;  // 0, as an empty field has always read
  std::u32string typed = DecodeTyped(text);
  if (typed.size() > static_cast<std::size_t>(kQuantityTextLimit)) {
    reading.state = QuantityState::kRefused;
    reading.refusal.fault = QuantityFault::kTooLong;
    reading.refusal.position = kQuantityTextLimit;
    return reading;
  }
  // A field's own number form reads exactly as it always has.
  double plain = 0;
  if (ReadFieldNumber(text, &plain) && !text.empty()) {
    const std::string_view digits = text.substr(text[0] == '-' ? 1 : 0);
    const bool partial = digits.empty() || digits == "." || digits.back() == '.';
    if (!partial && text.find(',') == std::string_view::npos) {
      double base = 0;
      if (BaseFromValue(category, *unit, plain, &base) && base >= LowestBase(category) - 1e-9) {
        reading.value = plain;
        return reading;
      }
    }
  }
  std::u32string folded = typed;
  for (char32_t& c : folded) c = FoldNameChar(c);
  Reader reader(std::move(folded), std::move(typed), category, *unit, lexicon);
  return reader.read();
}

std::vector<int> QuantityCategories(std::string_view text, const UnitLexicon& lexicon) {
  const std::u32string folded = FoldForReading(text);
  std::vector<int> found;
  if (folded.size() > static_cast<std::size_t>(kQuantityTextLimit)) return found;
  // Every category that some word of the text names a unit of.
  std::vector<int> candidates;
  for (std::size_t pos = 0; pos < folded.size(); ++pos) {
    const UnitLexicon::Match match = lexicon.longest(folded, pos);
    for (const UnitLexicon::Meaning& m : match.meanings)
      if (std::find(candidates.begin(), candidates.end(), m.category) == candidates.end())
        candidates.push_back(m.category);
  }
  std::sort(candidates.begin(), candidates.end());
  for (int number : candidates) {
    const Category* category = lexicon.category(number);
    if (!category || category->units.empty()) continue;
    const QuantityReading reading =
        ReadQuantity(text, *category, category->units.front().index, lexicon);
    if (reading.state == QuantityState::kRead && reading.sourceUnit != 0) found.push_back(number);
  }
  return found;
}

}  // namespace varnomel
