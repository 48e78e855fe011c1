#include "core/calc/worktext.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "core/text/numbertext.h"

namespace varnomel::worktext {

namespace {
constexpr double kSmallestDivisor = 0.0000001;
}  // namespace

// The value that reading back NumberToText(v) gives, without writing the text when it is clear:
// when v is the double nearest to a decimal D of at most 15 significant digits, v lies within
// half a unit in the last place of D, far closer than half a step of the 15-digit grid, so the
// text is D and reads back as v. Such a D is found as an integer v * 10^k below 10^15.
double Reread(double v) {
  static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  for (double ten : kTens) {
    const double scaled = v * ten;
    if (!(std::fabs(scaled) < 1e15)) break;
    if (scaled == std::trunc(scaled)) {
      if (scaled / ten == v) return v + 0.0;  // + 0.0: a negative zero is written "0"
      break;
    }
  }
  return TextToNumber(NumberToText(v));
}

// ---- Values in the work text ----

namespace {

double HeldValue(const char* p) {
  double v;
  std::memcpy(&v, p + 1, sizeof v);
  return v;
}

// A written value, with the mark in place of its minus.
void AppendMarked(const std::string& written, std::string* out) {
  if (!written.empty() && written[0] == '-') {
    out->push_back(kMark);
    out->append(written, 1);
  } else {
    *out += written;
  }
}

}  // namespace

// Writes a value back into the text: NumberToText, or the held form when that is shorter. A held
// value is the one its text reads back as, so that reading it needs no second round trip.
void WriteValue(double v, std::string* text) {
  const std::string written = NumberToText(v);
  if (written.size() <= kHeldBytes) return AppendMarked(written, text);
  const double reread = TextToNumber(written);
  char held[kHeldBytes];
  held[0] = kHeld;
  std::memcpy(held + 1, &reread, sizeof reread);
  held[kHeldBytes - 1] = kHeld;
  text->append(held, kHeldBytes);
}

// Appends the text [begin, end) with its held values written out.
void WriteOut(const char* begin, const char* end, std::string* out) {
  for (const char* p = begin; p < end;) {
    if (*p == kHeld) {
      AppendMarked(NumberToText(HeldValue(p)), out);
      p += kHeldBytes;
    } else {
      out->push_back(*p++);
    }
  }
}

// ---- Reading numbers ----

namespace {

// TextToNumber of an operand's body (what follows its signs), the mark read as the minus of a
// written value. One sign only: a sign after the mark reads as no number.
double ReadPlainBody(std::string_view body) {
  if (body.empty() || body[0] != kMark) return TextToNumber(body);
  if (body.size() > 1 && IsSign(body[1])) return 0;
  return -TextToNumber(body.substr(1));
}

bool ContinuesNumber(char c) { return IsDigit(c) || c == '.' || c == kHeld; }

}  // namespace

// The number a body starts with. A held value is read as its written text; where a number runs
// on across one (joined by a "." to the text beside it), the pieces are written out first.
double ReadBody(const char* p, const char* end) {
  if (p < end && *p == kHeld && (p + kHeldBytes == end || !ContinuesNumber(p[kHeldBytes])))
    return HeldValue(p);
  const char* q = p;
  if (q < end && *q == kMark) ++q;
  while (q < end && IsDigit(*q)) ++q;
  if (q < end && *q == '.') {
    ++q;
    while (q < end && IsDigit(*q)) ++q;
  }
  if (q == end || *q != kHeld) return ReadPlainBody({p, static_cast<size_t>(end - p)});

  // Only the pieces that can still belong to the number: digits, points and held values, until a
  // second point or a minus inside ends it.
  std::string number;
  int points = 0;
  for (const char* r = p; r < end && points < 2;) {
    if (*r == kHeld) {
      const std::string written = NumberToText(HeldValue(r));
      AppendMarked(written, &number);
      if (r != p && written[0] == '-') break;
      points += written.find('.') != std::string::npos;
      r += kHeldBytes;
    } else if (IsDigit(*r) || *r == '.' || (r == p && *r == kMark)) {
      points += *r == '.';
      number.push_back(*r++);
    } else {
      break;
    }
  }
  return ReadPlainBody(number);
}

// ---- Operators ----

namespace {

struct Signs {
  int count = 0;
  bool negative = false;  // the first sign is "-"
};

const char* SkipSigns(const char* p, const char* end, Signs* signs) {
  for (; p < end && IsSign(*p); ++p) {
    if (signs->count++ == 0) signs->negative = *p == '-';
  }
  return p;
}

// An operand's value as TextToNumber reads its text: one sign at most, two read as no number.
double ReadOperand(const char* p, const char* end) {
  Signs signs;
  p = SkipSigns(p, end, &signs);
  if (signs.count >= 2) return 0;
  const double v = ReadBody(p, end);
  return signs.negative ? -v : v;
}

// Past the operand at p: its signs, then its body up to the next operator.
const char* SkipOperand(const char* p, const char* end) {
  while (p < end && IsSign(*p)) ++p;
  while (p < end && !IsOperatorChar(*p)) p += *p == kHeld ? kHeldBytes : 1;
  return p;
}

// Past the chain of powers at p: operands joined by "^".
const char* SkipChain(const char* p, const char* end) {
  p = SkipOperand(p, end);
  while (p < end && *p == '^') p = SkipOperand(p + 1, end);
  return p;
}

// Where the last operand of the chain [begin, end) starts: just after its last "^".
const char* FindLastOperand(const char* begin, const char* end) {
  while (end > begin && end[-1] != '^') end -= end[-1] == kHeld ? kHeldBytes : 1;
  return end;
}

// Computes a chain of powers from the right. A base is the body of its operand; the operand's
// signs apply to the power, which is written back as text before it is the next exponent.
bool RaisePowers(const char* begin, const char* end, double* value) {
  const char* start = FindLastOperand(begin, end);
  double v = ReadOperand(start, end);
  while (start > begin) {
    const char* stop = start - 1;  // the "^"
    start = FindLastOperand(begin, stop);
    Signs signs;
    const char* body = SkipSigns(start, stop, &signs);
    const double power = std::pow(ReadBody(body, stop), v);
    if (!std::isfinite(power)) return false;
    v = signs.count >= 2 ? 0 : signs.negative ? -Reread(power) : Reread(power);
  }
  *value = v;
  return true;
}

}  // namespace

// Computes a text without groups that holds at least one operator: the powers, then products and
// quotients from the left within each term, then the sum of the terms from the left. The first
// term is read from its own text, every later partial sum from the digits written for it.
bool ComputeOperators(const char* begin, const char* end, double* result) {
  const char* p = begin;
  double sum = 0;
  bool summing = false, written = false;
  char pending = 0;
  if (IsSign(*p)) {  // a leading sign adds to or subtracts from 0
    summing = true;
    pending = *p++;
  }
  for (;;) {
    const char* stop = SkipChain(p, end);
    double term;
    if (!RaisePowers(p, stop, &term)) return false;
    p = stop;
    while (p < end && (*p == '*' || *p == '/')) {
      const char op = *p;
      stop = SkipChain(p + 1, end);
      double operand;
      if (!RaisePowers(p + 1, stop, &operand)) return false;
      p = stop;
      if (op == '/' && !(std::fabs(operand) > kSmallestDivisor)) return false;
      const double v = op == '*' ? term * operand : term / operand;
      if (!std::isfinite(v)) return false;
      term = Reread(v);
    }
    if (!summing) {
      if (p == end) {
        *result = term;
        return true;
      }
      sum = term;
      summing = true;
    } else {
      const double a = written ? Reread(sum) : sum;
      sum = pending == '+' ? a + term : a - term;
      written = true;
      if (!std::isfinite(sum)) return false;
      if (p == end) {
        *result = sum;
        return true;
      }
    }
    pending = *p++;  // "+" or "-": a chain stops only at an operator, and * and / are taken
  }
}

}  // namespace varnomel::worktext
