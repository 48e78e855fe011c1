#include "core/text/quantity.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/catalogue/unitaliases.h"
#include "core/text/numbertext.h"
#include "core/text/numeralscan.h"
#include "core/text/utf8.h"

namespace varnomel {

namespace {

using quantity::DecimalValue;
using quantity::kNoPosition;
using quantity::Numeral;

bool IsOperator(char32_t c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == '(' || c == ')';
}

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

class Reader : public quantity::TextScan {
 public:
  Reader(std::u32string folded, std::u32string typed, const Category& category, const Unit& unit,
         const UnitLexicon& lexicon)
      : TextScan(std::move(folded), std::move(typed)),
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

  void refuseWordHere();
  // `unit` converts nothing: no rates for a currency, or a factor that is no number above 0.
  // Named as typed at [at, at + length), or by its name when the text does not name it.
  void refuseConvertsNothing(const Unit& unit, std::size_t at, std::size_t length);

  const Category& category_;
  const Unit& unit_;
  const UnitLexicon& lexicon_;
  int depth_ = 0;
  int sourceUnit_ = 0;
};

// The word at the current position cannot be read: a word of the lexicon there is a unit out of
// place; the beginning of one at the end of the text is incomplete; anything else is unknown.
void Reader::refuseConvertsNothing(const Unit& unit, std::size_t at, std::size_t length) {
  const bool rates = category_.origin == UnitOrigin::kRates;
  refuse(rates ? QuantityFault::kNoRates : QuantityFault::kConvertsNothing, at, length);
  // The whole text refused for the unit read for: named by its name.
  if (&unit == &unit_ && at == 0 && length == f_.size()) refusal_.word = unit.name;
}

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
  // A Latin word goes on to its last letter: no word begins inside one ("abc", not "ab" and the
  // c of the speed of light).
  const auto latinGoesOn = [&](std::size_t at) {
    const auto letter = [](char32_t c) { return c >= 'a' && c <= 'z'; };
    return letter(f_[at - 1]) && letter(f_[at]);
  };
  std::size_t end = p_ + 1;
  while (end < f_.size() && f_[end] != ' ' && !IsOperator(f_[end]) && !startsNumber(end) &&
         (latinGoesOn(end) || lexicon_.longest(f_, end).length == 0))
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
    if (!converts && !IsUsableUnit(unit_))
      refuseConvertsNothing(unit_, 0, f_.size());
    else if (!converts || !std::isfinite(value))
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
    if (IsUsableUnit(*word.unit))
      refuse(QuantityFault::kNotFinite, word.start, word.length);
    else
      refuseConvertsNothing(*word.unit, word.start, word.length);
    return;
  }
  total->kind = Value::Kind::kAmount;
  total->x = first ? base : total->x + base;
}

// A number, then its units as people say amounts: 5尺3寸, 1斤2两, 1斤半, 三个半小时, 1米75,
// 1小时30.
Value Reader::amount() {
  const std::size_t start = p_;
  Numeral count = numeral(f_.size());
  if (failed()) return {};
  // 5千米 reads as 5000 米, the same; but 5百分度 is 5 of the unit 百分度, not 500 分度.
  if (count.lastMultiplier != kNoPosition) {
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
    // A unit that converts nothing (a currency without rates) is still named: the quantity is of
    // that category, and reading it there says why it converts nothing.
    const QuantityFault fault = reading.refusal.fault;
    if ((reading.state == QuantityState::kRead && reading.sourceUnit != 0) ||
        (reading.state == QuantityState::kRefused &&
         (fault == QuantityFault::kNoRates || fault == QuantityFault::kConvertsNothing)))
      found.push_back(number);
  }
  return found;
}

}  // namespace varnomel
