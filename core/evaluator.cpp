#include "core/evaluator.h"

#include <cmath>
#include <vector>

#include "core/numbertext.h"

// The evaluator is defined as a sequence of text rewrites, each of which rebuilds the whole text.
// Done literally that is quadratic in the length of the expression, so every step here gives the
// result of those rewrites without rebuilding: the function forms are replaced in one pass per
// form, the groups are closed with a stack, and a flat text is cut once into operands and
// operators. Every value that the rewrites would write back as text is still rounded through
// NumberToText and TextToNumber, so the digits are the same.

namespace varnomel {

namespace {

constexpr char kMark = kEvaluatorSignMark;
// Left in place of the "(" of a group whose value is its own text; dropped before the text is
// evaluated. Like the mark, a control character that normalisation never lets through.
constexpr char kGone = '\x02';
constexpr double kDegrees = 3.14159265359;
constexpr double kSmallestDivisor = 0.0000001;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }
bool IsOperatorChar(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

// TextToNumber, with the mark read as the written value's own minus after an optional sign.
double ReadNumber(std::string_view t) {
  double sign = 1;
  size_t i = 0;
  if (i < t.size() && IsSign(t[i])) {
    if (t[i] == '-') sign = -1;
    ++i;
  }
  if (i < t.size() && t[i] == kMark) {
    sign = -sign;
    ++i;
  }
  if (i < t.size() && IsSign(t[i])) return 0;  // one sign only
  return sign * TextToNumber(t.substr(i));
}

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

// NumberToText with the minus replaced by the mark.
void AppendWritten(double v, std::string* out) {
  const std::string t = NumberToText(v);
  if (!t.empty() && t[0] == '-') {
    out->push_back(kMark);
    out->append(t, 1);
  } else {
    *out += t;
  }
}

// ---- Flat texts ----

// One operand of a flat text: the signs that stand before it and its body, up to the next
// operator. A power or product replaces the body by a computed value, written as text only when
// the value is the result.
struct Operand {
  std::string_view text;  // signs and body
  size_t signs = 0;
  bool computed = false;
  double exact = 0;  // computed: the value before writing
};

// A computed body reads as its written text; a body of the text reads with TextToNumber.
double BodyValue(const Operand& o) {
  return o.computed ? Reread(o.exact) : ReadNumber(o.text.substr(o.signs));
}

double OperandValue(const Operand& o) {
  if (!o.computed) return ReadNumber(o.text);
  if (o.signs >= 2) return 0;  // a second sign is no number
  const double v = Reread(o.exact);
  return o.signs == 1 && o.text[0] == '-' ? -v : v;
}

Operand Computed(double v) {
  Operand o;
  o.computed = true;
  o.exact = v;
  return o;
}

bool Flat(std::string_view m, std::string* out) {
  size_t i = 0;
  while (i < m.size() && !IsOperatorChar(m[i])) ++i;
  if (i == m.size()) {
    // No operator: the text is the result as it stands.
    if (m.empty()) return false;
    out->assign(m);
    return true;
  }

  std::vector<Operand> operands;
  std::vector<char> ops;  // ops[k] stands between operands[k] and operands[k + 1]; 0 once merged
  i = 0;
  auto readOperand = [&] {
    Operand o;
    const size_t start = i;
    // A "+" or "-" first in an operand is its sign, never an operator.
    while (i < m.size() && IsSign(m[i])) ++i, ++o.signs;
    while (i < m.size() && !IsOperatorChar(m[i])) ++i;
    o.text = m.substr(start, i - start);
    operands.push_back(o);
  };
  if (IsSign(m[0])) {
    // A leading sign becomes an addition to or subtraction from 0.
    Operand zero;
    zero.text = "0";
    operands.push_back(zero);
    ops.push_back(m[0]);
    i = 1;
  }
  readOperand();
  while (i < m.size()) {
    ops.push_back(m[i++]);
    readOperand();
  }

  // Powers from the right. The base is the body of the operand before "^" (its signs stay
  // outside), the exponent the whole operand after it.
  for (size_t k = ops.size(); k-- > 0;) {
    if (ops[k] != '^') continue;
    Operand& base = operands[k];
    const double v = std::pow(BodyValue(base), OperandValue(operands[k + 1]));
    if (!std::isfinite(v)) return false;
    base.computed = true;
    base.exact = v;
    ops[k] = 0;
  }

  // Products and quotients from the left within each term, then the sum of the terms.
  Operand term = operands[0];
  bool summing = false;
  char pending = 0;
  // The sum so far: the first term as read, then each sum before it is written and read back.
  double sum = 0;
  bool written = false;
  auto addTerm = [&]() -> bool {
    if (!summing) {
      sum = OperandValue(term);
      summing = true;
      return true;
    }
    const double a = written ? Reread(sum) : sum, b = OperandValue(term);
    sum = pending == '+' ? a + b : a - b;
    written = true;
    return std::isfinite(sum);
  };
  for (size_t k = 0; k < ops.size(); ++k) {
    const char op = ops[k];
    if (op == 0) continue;
    const Operand& next = operands[k + 1];
    if (op == '*' || op == '/') {
      const double a = OperandValue(term), b = OperandValue(next);
      if (op == '/' && !(std::fabs(b) > kSmallestDivisor)) return false;
      const double v = op == '*' ? a * b : a / b;
      if (!std::isfinite(v)) return false;
      term = Computed(v);
    } else {
      if (!addTerm()) return false;
      pending = op;
      term = next;
    }
  }
  if (summing) {
    if (!addTerm()) return false;
    *out = NumberToText(sum);
    return true;
  }
  out->clear();
  if (term.computed)
    AppendWritten(term.exact, out);
  else
    out->assign(term.text);
  return !out->empty();
}

// ---- Groups ----

bool Groups(std::string_view s, std::string* out) {
  struct Open {
    size_t at;       // position of the "(" in the work text
    bool operators;  // an operator stands directly inside the group
  };
  std::string work;
  work.reserve(s.size());
  std::vector<Open> opens;
  const size_t lastOpen = s.rfind('(');
  std::string scratch, value;

  // The text from position `from` on, without the marks of kept groups.
  auto compacted = [&](size_t from) -> std::string_view {
    if (work.find(kGone, from) == std::string::npos) return std::string_view(work).substr(from);
    scratch.clear();
    for (size_t j = from; j < work.size(); ++j)
      if (work[j] != kGone) scratch.push_back(work[j]);
    return scratch;
  };

  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '(') {
      opens.push_back({work.size(), false});
      work.push_back('(');
    } else if (c == ')') {
      if (opens.empty()) {
        // A ")" with no "(" before it: invalid while any "(" is left, else a plain character.
        if (lastOpen != std::string_view::npos && lastOpen > i) return false;
        work.push_back(')');
        continue;
      }
      const Open open = opens.back();
      opens.pop_back();
      if (work.size() == open.at + 1) return false;  // "()"
      if (!open.operators) {
        // No operator inside: the group's value is its text, so only the parentheses go.
        work[open.at] = kGone;
        continue;
      }
      if (!Flat(compacted(open.at + 1), &value)) return false;
      work.resize(open.at);
      if (value[0] == '-') {
        work.push_back(kMark);
        work.append(value, 1);
      } else {
        work += value;
      }
    } else {
      if (IsOperatorChar(c) && !opens.empty()) opens.back().operators = true;
      work.push_back(c);
    }
  }
  if (!opens.empty()) return false;
  return Flat(compacted(0), out);
}

// ---- Function forms ----

enum class Function { kSin, kCos, kTan, kCtg, kLog, kLn, kExp };

struct Form {
  std::string_view name;
  Function function;
};

constexpr Form kForms[] = {
    {"sin(", Function::kSin}, {"cos(", Function::kCos}, {"tan(", Function::kTan},
    {"ctg(", Function::kCtg}, {"log(", Function::kLog}, {"ln(", Function::kLn},
    {"e(", Function::kExp},
};

double Apply(Function f, double x) {
  const double r = x * kDegrees / 180;
  switch (f) {
    case Function::kSin:
      return std::sin(r);
    case Function::kCos:
      return std::cos(r);
    case Function::kTan:
      return std::tan(r);
    case Function::kCtg:
      return 1 / TextToNumber(NumberToText(std::tan(r)));
    case Function::kLog:
      return std::log(x) / std::log(10.0);
    case Function::kLn:
      return std::log(x);
    case Function::kExp:
      return std::exp(x);
  }
  return 0;
}

bool Evaluate(std::string_view in, int depth, std::string* out);

// Replaces every occurrence of each form, in the order of the table. An occurrence is found again
// only behind the value just written (a value holds no letter and no "("), so one pass from left
// to right per form finds them in the same order as searching the rebuilt text from its start.
// The result is `in` itself when no form occurs, else the text kept in *storage. Nothing but the
// text before the current form is held while its argument is evaluated, so deep nesting costs
// little memory per level.
bool ReduceForms(std::string_view in, int depth, std::string* storage, std::string_view* result) {
  std::string_view s = in;
  std::string rebuilt, argumentValue;
  for (const Form& form : kForms) {
    size_t k = s.find(form.name);
    if (k == std::string_view::npos) continue;
    rebuilt.clear();
    size_t done = 0;
    while (k != std::string_view::npos) {
      rebuilt.append(s.substr(done, k - done));
      const size_t from = k + form.name.size();
      size_t end = from;
      for (long level = 0; end < s.size(); ++end) {
        if (s[end] == '(') {
          ++level;
        } else if (s[end] == ')') {
          if (level == 0) break;
          --level;
        }
      }
      if (!Evaluate(s.substr(from, end - from), depth + 1, &argumentValue)) return false;
      if (form.function == Function::kTan && argumentValue == "90") return false;
      if (form.function == Function::kCtg && argumentValue == "0") return false;
      const double v = Apply(form.function, ReadNumber(argumentValue));
      if (!std::isfinite(v)) return false;
      AppendWritten(v, &rebuilt);
      done = end < s.size() ? end + 1 : s.size();
      k = s.find(form.name, done);
    }
    rebuilt.append(s.substr(done));
    storage->swap(rebuilt);
    s = *storage;
  }
  *result = s;
  return true;
}

// A digit or ")" followed by a letter, "(" or other character gets a "*"; "." never does.
bool NeedsProduct(char c, char next) {
  const bool follows = std::string_view(").+-*/^").find(next) == std::string_view::npos;
  return follows && ((IsDigit(c) && !IsDigit(next)) || c == ')');
}

// The text with the implied products, or `in` itself when it has none to insert (always so for
// a function's argument, which is cut from a text that already has them).
std::string_view WithImpliedProducts(std::string_view in, std::string* storage) {
  size_t p = 0;
  while (p + 1 < in.size() && !NeedsProduct(in[p], in[p + 1])) ++p;
  if (p + 1 >= in.size()) return in;
  storage->reserve(in.size() + in.size() / 8 + 1);
  storage->assign(in.substr(0, p));
  for (; p < in.size(); ++p) {
    storage->push_back(in[p]);
    if (p + 1 < in.size() && NeedsProduct(in[p], in[p + 1])) storage->push_back('*');
  }
  return *storage;
}

// Steps after normalisation. A function's argument is a piece of an already normalised text, so
// the recursion starts here and keeps the marks of values already written into it.
bool Evaluate(std::string_view in, int depth, std::string* out) {
  if (depth > kEvaluatorMaxDepth) return false;
  size_t opens = 0, closes = 0;
  for (char c : in) {
    opens += c == '(';
    closes += c == ')';
  }
  if (opens != closes) return false;
  std::string implied, reduced;
  std::string_view s = WithImpliedProducts(in, &implied);
  if (!ReduceForms(s, depth, &reduced, &s)) return false;
  return Groups(s, out);
}

// Folds the full-width forms (U+FF01..U+FF5E to ASCII, U+3000 to a space), then drops blanks and
// control characters and lower-cases A-Z. Other bytes, valid UTF-8 or not, pass unchanged.
std::string Normalise(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(in[i]);
    if (b == 0xEF && i + 2 < in.size()) {
      const unsigned char b1 = static_cast<unsigned char>(in[i + 1]);
      const unsigned char b2 = static_cast<unsigned char>(in[i + 2]);
      if (b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) {
        b = static_cast<unsigned char>(b2 - 0x60);  // U+FF01..U+FF3F -> 0x21..0x5F
        i += 2;
      } else if (b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) {
        b = static_cast<unsigned char>(b2 - 0x20);  // U+FF40..U+FF5E -> 0x60..0x7E
        i += 2;
      }
    } else if (b == 0xE3 && i + 2 < in.size() && in[i + 1] == '\x80' && in[i + 2] == '\x80') {
      i += 2;  // U+3000, the full-width space
      continue;
    }
    if (b <= 0x20 || b == 0x7F) continue;
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
    out.push_back(static_cast<char>(b));
  }
  return out;
}

std::string Unmarked(std::string s) {
  for (char& c : s)
    if (c == kMark) c = '-';
  return s;
}

std::string WithoutMarks(std::string_view in) {
  std::string s;
  s.reserve(in.size());
  for (char c : in)
    if (c != kMark && c != kGone) s.push_back(c);
  return s;
}

}  // namespace

std::string EvaluateExpression(std::string_view expression) {
  std::string result;
  if (!Evaluate(Normalise(expression), 0, &result)) return {};
  return Unmarked(std::move(result));
}

std::string ReduceParentheses(std::string_view expression) {
  std::string result;
  if (!Groups(WithoutMarks(expression), &result)) return {};
  return Unmarked(std::move(result));
}

std::string EvaluateFlat(std::string_view expression) {
  std::string result;
  if (!Flat(WithoutMarks(expression), &result)) return {};
  return Unmarked(std::move(result));
}

}  // namespace varnomel
