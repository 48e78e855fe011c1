#include "tests/evaluator/reference_evaluator.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/calc/evaluator.h"
#include "core/text/numbertext.h"
#include "core/text/textops.h"

// Every step below rebuilds the text, with the 1-based text operations, the way the rules read.
// Written independently of core/calc/evaluator.cpp on purpose: only the number reader and writer,
// the trigonometric functions of degrees and the text operations are shared.

namespace varnomel::reference {

namespace {

using text::Find;
using text::FindLast;
using text::Left;
using text::Middle;
using text::Right;

// The sign of a written-back value. Any control character would do: normalisation removes them
// all from the input, so the mark can only come from the evaluator itself.
constexpr char kMark = '\x01';
constexpr int kMaxDepth = 100;

using Text = std::string;
using Result = std::optional<Text>;  // nullopt: the expression is invalid

long Len(std::string_view t) { return static_cast<long>(t.size()); }
std::string_view Char(std::string_view t, long p) { return Middle(t, p, 1); }
bool IsDigit(std::string_view c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }
bool IsOneOf(std::string_view c, std::string_view set) {
  return c.size() == 1 && set.find(c[0]) != std::string_view::npos;
}

// TextToNumber, with the mark read as the written value's own minus after an optional sign.
double Read(std::string_view t) {
  double sign = 1;
  if (IsOneOf(Char(t, 1), "+-")) {
    if (t[0] == '-') sign = -1;
    t = Right(t, Len(t) - 1);
  }
  if (Char(t, 1) == std::string_view(&kMark, 1)) {
    sign = -sign;
    t = Right(t, Len(t) - 1);
  }
  if (IsOneOf(Char(t, 1), "+-")) return 0;  // one sign only
  return sign * TextToNumber(t);
}

// NumberToText with the minus replaced by the mark, so that the value stays one signed number.
Result Write(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  Text t = NumberToText(v);
  if (!t.empty() && t[0] == '-') t[0] = kMark;
  return t;
}

// A "+" or "-" at position p of the scanned text t is a sign when it stands first or directly
// after an operator character.
bool IsOperatorAt(std::string_view t, long p) {
  const std::string_view c = Char(t, p);
  if (IsOneOf(c, "*/")) return true;
  if (!IsOneOf(c, "+-")) return false;
  return p > 1 && !IsOneOf(Char(t, p - 1), "+-*/^");
}

long FirstOperator(std::string_view t) {
  for (long p = 1; p <= Len(t); ++p)
    if (IsOperatorAt(t, p)) return p;
  return -1;
}

Result Flat(Text m) {
  if (Left(m, 1) == "-") m = "0" + m;
  if (Left(m, 1) == "+") m = "0" + m;

  while (Find(m, "^") != -1) {
    const long p = FindLast(m, "^");
    const Text lhs(Left(m, p - 1));
    const Text rhs(Right(m, Len(m) - p));
    long q = -1;
    for (long j = Len(lhs); j >= 1 && q == -1; --j)
      if (IsOneOf(Char(lhs, j), "+-*/^")) q = j;
    const Text prefix = q == -1 ? Text() : Text(Left(lhs, q));
    const Text base = q == -1 ? lhs : Text(Right(lhs, Len(lhs) - q));
    const long e = FirstOperator(rhs);
    const Text exponent = e == -1 ? rhs : Text(Left(rhs, e - 1));
    const Text suffix = e == -1 ? Text() : Text(Right(rhs, Len(rhs) - e + 1));
    const Result value = Write(std::pow(Read(base), Read(exponent)));
    if (!value) return std::nullopt;
    m = prefix + *value + suffix;
  }

  std::vector<Text> terms;
  std::vector<char> signs;
  for (long i = FirstOperator(m); i != -1; i = FirstOperator(m)) {
    const char op = m[static_cast<size_t>(i - 1)];
    if (op == '+' || op == '-') {
      terms.emplace_back(Left(m, i - 1));
      signs.push_back(op);
      m = Text(Right(m, Len(m) - i));
      continue;
    }
    const Text lhs(Left(m, i - 1));
    const Text rhs(Right(m, Len(m) - i));
    const long q = FirstOperator(rhs);
    const Text operand = q == -1 ? rhs : Text(Left(rhs, q - 1));
    const Text suffix = q == -1 ? Text() : Text(Right(rhs, Len(rhs) - q + 1));
    Result value;
    if (op == '*') {
      value = Write(Read(lhs) * Read(operand));
    } else {
      const double d = Read(operand);
      if (!(std::fabs(d) > 0.0000001)) return std::nullopt;
      value = Write(Read(lhs) / d);
    }
    if (!value) return std::nullopt;
    m = *value + suffix;
  }
  terms.push_back(m);

  Text result = terms[0];
  for (size_t k = 0; k < signs.size(); ++k) {
    const double a = Read(result), b = Read(terms[k + 1]);
    const double v = signs[k] == '+' ? a + b : a - b;
    if (!std::isfinite(v)) return std::nullopt;
    result = NumberToText(v);
  }
  if (result.empty()) return std::nullopt;
  return result;
}

Result Groups(Text s) {
  long o = Find(s, "(");
  while (o != -1) {
    long c = -1;
    for (long p = 1; p <= Len(s) && c == -1; ++p) {
      if (Char(s, p) == "(") o = p;
      if (Char(s, p) == ")") c = p;
    }
    if (c == -1 || Find(Left(s, c), "(") == -1) return std::nullopt;
    const Text before(Left(s, o - 1));
    const Text after(Right(s, Len(s) - c));
    const Text inner(Middle(s, o + 1, c - o - 1));
    Result v = Flat(inner);
    if (!v) return std::nullopt;
    if (!v->empty() && (*v)[0] == '-') (*v)[0] = kMark;
    s = before + *v + after;
    o = FindLast(s, "(");
  }
  return Flat(s);
}

struct Form {
  std::string_view name;
  int kind;
};
constexpr Form kForms[] = {{"sin(", 0}, {"cos(", 1}, {"tan(", 2}, {"ctg(", 3},
                           {"log(", 4}, {"ln(", 5},  {"e(", 6}};

// Steps 2 to 5; the text is already normalised (a function's argument is a piece of such a text).
Result Evaluate(Text s, int depth) {
  if (depth > kMaxDepth) return std::nullopt;
  long opens = 0, closes = 0;
  for (char ch : s) opens += ch == '(', closes += ch == ')';
  if (opens != closes) return std::nullopt;

  for (long p = 1; p <= Len(s); ++p) {
    const std::string_view c = Char(s, p), n = Char(s, p + 1);
    const bool follows = !n.empty() && !IsOneOf(n, ").+-*/^");
    if ((IsDigit(c) && !IsDigit(n) && follows) || (c == ")" && follows))
      s = Text(Left(s, p)) + "*" + Text(Right(s, Len(s) - p));
  }

  for (const Form& form : kForms) {
    const long L = Len(form.name);
    for (long k = Find(s, form.name); k != -1; k = Find(s, form.name)) {
      const Text before(Left(s, k - 1));
      const Text after(Right(s, Len(s) - k - L + 1));
      long i = Len(after) + 1, o = 0, c = 0;
      for (long p = 1; p <= Len(after); ++p) {
        if (Char(after, p) == "(") ++o;
        if (Char(after, p) == ")") ++c;
        if (c > o) {
          i = p;
          break;
        }
      }
      const Text argument(Left(after, i - 1));
      const Text rest(Right(after, Len(after) - i));
      const Result v = Evaluate(argument, depth + 1);
      if (!v || v->empty()) return std::nullopt;
      if (form.kind == 2 && *v == "90") return std::nullopt;
      if (form.kind == 3 && *v == "0") return std::nullopt;
      const double x = Read(*v);
      double value = 0;
      switch (form.kind) {
        case 0:
          value = SineOfDegrees(x);
          break;
        case 1:
          value = CosineOfDegrees(x);
          break;
        case 2:
          value = TangentOfDegrees(x);
          break;
        case 3:
          value = CotangentOfDegrees(x);
          break;
        case 4:
          value = std::log(x) / std::log(10.0);
          break;
        case 5:
          value = std::log(x);
          break;
        default:
          value = std::exp(x);
          break;
      }
      const Result written = Write(value);
      if (!written) return std::nullopt;
      s = before + *written + rest;
    }
  }
  return Groups(s);
}

// The code point of the UTF-8 sequence of two or three bytes at i, and its length; 0 when there
// is none (an overlong form is none either).
unsigned DecodeAt(std::string_view in, size_t i, size_t* length) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(in[i + k]); };
  const auto trail = [&](size_t k) { return i + k < in.size() && (byte(k) & 0xC0) == 0x80; };
  if ((byte(0) & 0xE0) == 0xC0 && trail(1)) {
    *length = 2;
    const unsigned code = ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    return code >= 0x80 ? code : 0;
  }
  if ((byte(0) & 0xF0) == 0xE0 && trail(1) && trail(2)) {
    *length = 3;
    const unsigned code = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    return code >= 0x800 ? code : 0;
  }
  return 0;
}

// What a Chinese input method types for an ASCII character; 0 when the character is a space.
std::optional<char> Folded(unsigned code) {
  if (code >= 0xFF01 && code <= 0xFF5E) return static_cast<char>(code - 0xFEE0);
  switch (code) {
    case 0x3002:
      return '.';
    case 0x00D7:
      return '*';
    case 0x00F7:
      return '/';
    case 0x2212:
      return '-';
    case 0x00A0:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return '\0';
  }
  if (code >= 0x2000 && code <= 0x200B) return '\0';
  return std::nullopt;
}

Text Normalise(std::string_view in) {
  Text out;
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(in[i]);
    size_t length = 1;
    const unsigned code = DecodeAt(in, i, &length);
    if (const std::optional<char> folded = code ? Folded(code) : std::nullopt) {
      i += length - 1;
      if (*folded == '\0') continue;
      b = static_cast<unsigned char>(*folded);
    }
    if (b <= 0x20 || b == 0x7F) continue;
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
    out.push_back(static_cast<char>(b));
  }
  return out;
}

}  // namespace

std::string EvaluateExpression(std::string_view expression) {
  Result r = Evaluate(Normalise(expression), 0);
  if (!r) return {};
  for (char& ch : *r)
    if (ch == kMark) ch = '-';
  return *r;
}

}  // namespace varnomel::reference
