#include "core/calc/evaluator.h"

#include <cmath>
#include <cstddef>
#include <string_view>

#include "core/calc/worktext.h"
#include "core/text/numbertext.h"

// The evaluator is defined as a sequence of rewrites of the whole text: normalise it, insert the
// implied products, replace every function form (in the order of the table, each argument
// evaluated on its own), then every group innermost first, then the powers, products and sums of
// what is left, every value written back as text. Done literally that is quadratic and holds
// several copies of the text. Here the input is read once, from left to right, and gives the
// same result:
//
// - Normalisation and the implied products are applied to each character as it is read.
// - Every "(" opens a level: the argument of a function form when a form's name stands right
//   before it, else a group. The text of the open levels is gathered at the end of one work text,
//   and a ")" reduces its level where it stands: a form, or a group with an operator directly
//   inside, becomes the text of its value; a group without one only loses its parentheses, its
//   text staying in the level around it.
// - A text with nothing left open inside it is computed in one pass over its operators, each
//   chain of powers read a second time from its end.
//
// Reducing each form when its ")" is read, rather than in the order of the table, gives the same
// values: a form's argument lies whole between its parentheses, and a value holds no letter and
// no parenthesis, so no form changes another one's argument. The order shows in two places only,
// both kept: how deep the evaluations nest (see OpenLevel), and a text in which a ")" closes
// nothing, where a form left open runs to the end of the text (see Finish).

namespace varnomel {

namespace {

using worktext::ComputeOperators;
using worktext::IsDigit;
using worktext::IsOperatorChar;
using worktext::kHeld;
using worktext::kMark;
using worktext::ReadBody;
using worktext::Reread;
using worktext::WriteOut;
using worktext::WriteValue;

constexpr double kPi = 3.141592653589793;  // the double nearest to pi

// ---- Function forms ----

enum Function { kSin, kCos, kTan, kCtg, kLog, kLn, kExp, kFunctions };

// In the order of the table; a form is its name directly followed by "(". No name ends another,
// so the letters before a "(" name one form at most.
constexpr std::string_view kNames[kFunctions] = {"sin", "cos", "tan", "ctg", "log", "ln", "e"};

double ApplyFunction(int function, double x) {
  switch (function) {
    case kSin:
      return SineOfDegrees(x);
    case kCos:
      return CosineOfDegrees(x);
    case kTan:
      return TangentOfDegrees(x);
    case kCtg:
      return CotangentOfDegrees(x);
    case kLog:
      return std::log(x) / std::log(10.0);
    case kLn:
      return std::log(x);
    default:
      return std::exp(x);
  }
}

// ---- Reading the expression ----

// The character that the bytes at p stand for after normalisation, 0 when they are dropped, and
// how many bytes they take. Full-width forms (U+FF01..U+FF5E) become ASCII before lower-casing;
// what Chinese input methods type for ".", "*", "/" and "-" (U+3002, U+00D7, U+00F7, U+2212)
// becomes those; blanks, control characters and the Unicode spaces (U+00A0, U+2000..U+200B,
// U+202F, U+205F, U+3000) go. Other bytes, valid UTF-8 or not, pass unchanged.
char Normalised(const unsigned char* p, const unsigned char* end, size_t* length) {
  *length = 1;
  unsigned char b = p[0];
  const ptrdiff_t left = end - p;
  if (b >= 0x80 && left >= 2) {
    const unsigned char b1 = p[1], b2 = left >= 3 ? p[2] : 0;
    *length = 2;
    if (b == 0xC2 && b1 == 0xA0) return 0;
    if (b == 0xC3 && b1 == 0x97) return '*';
    if (b == 0xC3 && b1 == 0xB7) return '/';
    *length = 3;
    if (b == 0xEF && b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) {
      b = static_cast<unsigned char>(b2 - 0x60);  // U+FF01..U+FF3F -> 0x21..0x5F
    } else if (b == 0xEF && b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) {
      b = static_cast<unsigned char>(b2 - 0x20);  // U+FF40..U+FF5E -> 0x60..0x7E
    } else if (b == 0xE3 && b1 == 0x80 && (b2 == 0x80 || b2 == 0x82)) {
      return b2 == 0x82 ? '.' : 0;
    } else if (b == 0xE2 && ((b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8B) || b2 == 0xAF)) ||
                             (b1 == 0x81 && b2 == 0x9F))) {
      return 0;
    } else if (b == 0xE2 && b1 == 0x88 && b2 == 0x92) {
      return '-';
    } else {
      *length = 1;
    }
  }
  if (b <= 0x20 || b == 0x7F) return 0;
  if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
  return static_cast<char>(b);
}

// A digit or ")" followed by a letter, "(" or other character gets a "*"; "." never does.
bool NeedsProduct(char c, char next) {
  if (c != ')' && !(IsDigit(c) && !IsDigit(next))) return false;
  return next != ')' && next != '.' && !IsOperatorChar(next);
}

// ---- The levels ----

enum class Steps {
  kAll,     // EvaluateExpression
  kGroups,  // ReduceParentheses: no forms, and a "(" left open is invalid
  kFlat,    // EvaluateFlat: parentheses are plain characters
};

class Evaluation {
 public:
  Evaluation(Steps steps, size_t inputSize) : steps_(steps) {
    // The most the work text can need: every value held (ten bytes) for a form of four input
    // characters, and an implied product after it. Only the bytes used are ever touched.
    text_.reserve(inputSize + inputSize * 7 / 4 + 16);
  }

  bool failed() const { return failed_; }

  void Take(char c) {
    if (steps_ != Steps::kFlat) {
      if (c == '(') return OpenLevel();
      if (c == ')') {
        if (open_ > 0) return CloseLevel();
        ++strays_;  // closes nothing: a plain character, as long as no group follows
      }
    }
    if (IsOperatorChar(c)) level_.operators = true;
    text_.push_back(c);
  }

  bool Finish(std::string* result);

 private:
  static constexpr int kGroup = -1, kTop = -2;  // a level's kind, else its function

  struct Level {
    int kind = kTop;
    bool operators = false;  // an operator stands directly inside
    size_t start = 0;        // where its text begins in text_
  };

  void Fail() { failed_ = true; }
  int FormBefore() const;
  void OpenLevel();
  void CloseLevel();
  void SaveLevel(int kind);
  void RestoreLevel();

  Steps steps_;
  bool failed_ = false;
  std::string text_;  // the text of every open level, innermost last
  Level level_;       // the innermost open level
  // The levels around it, innermost last. See SaveLevel.
  std::string saved_;
  size_t open_ = 0, openForms_ = 0;
  size_t strays_ = 0;  // ")" that closed nothing
  // depths_[f]: the depth of the innermost open form whose function is f or earlier in the table.
  unsigned char depths_[kFunctions] = {};
};

int Evaluation::FormBefore() const {
  const size_t room = text_.size() - level_.start;
  if (room == 0) return kGroup;
  const char last = text_.back();
  if (last != 'n' && last != 's' && last != 'g' && last != 'e') return kGroup;
  const std::string_view tail(text_);
  for (int f = 0; f < kFunctions; ++f) {
    const std::string_view name = kNames[f];
    if (room >= name.size() && tail.substr(tail.size() - name.size()) == name) return f;
  }
  return kGroup;
}

// The rewriting reduces the forms in the order of the table, each one's argument evaluated one
// level deeper; a form met inside the argument of a later one is reduced first, at the outer
// level. So a form is evaluated one level below the innermost form around it whose function
// comes no later in the table, and that depth is what the bound counts.
void Evaluation::OpenLevel() {
  const int kind = steps_ == Steps::kAll ? FormBefore() : kGroup;
  if (kind == kGroup) {
    // After a ")" that closed nothing, a group outside every form can never be reduced.
    if (strays_ > 0 && openForms_ == 0) return Fail();
  } else {
    if (depths_[kind] + 1 > kEvaluatorMaxDepth) return Fail();
    text_.resize(text_.size() - kNames[kind].size());
  }
  SaveLevel(kind);
}

// A saved level takes a few bytes, so that a text of nothing but "(" costs one byte for each:
//   [the depths a form changed] [more of the distance, 7 bits a byte] [header]
// The header holds the saved level's kind (0 for a group, 1 + its function for a form) and
// operator flag (bit 3), whether the depths were saved (bit 4), whether distance bytes precede
// (bit 5) and the low two bits of the distance from the saved level's start to the new one's.
void Evaluation::SaveLevel(int kind) {
  const size_t distance = text_.size() - level_.start;
  bool depthsSaved = false;
  if (kind != kGroup) {
    const unsigned char depth = static_cast<unsigned char>(depths_[kind] + 1);
    for (int f = kind + 1; f < kFunctions; ++f) depthsSaved = depthsSaved || depths_[f] != depth;
    if (depthsSaved) {
      for (int f = kind + 1; f < kFunctions; ++f) saved_.push_back(static_cast<char>(depths_[f]));
    }
    for (int f = kind; f < kFunctions; ++f) depths_[f] = depth;
    ++openForms_;
  }
  unsigned char groups[sizeof(size_t) * 8 / 7 + 1];
  int n = 0;
  for (size_t high = distance >> 2; high != 0; high >>= 7) groups[n++] = high & 0x7F;
  for (int i = n - 1; i >= 0; --i)
    saved_.push_back(static_cast<char>(groups[i] | (i + 1 < n ? 0x80 : 0)));
  const int code = level_.kind >= 0 ? level_.kind + 1 : 0;
  saved_.push_back(static_cast<char>(code | (level_.operators ? 0x08 : 0) |
                                     (depthsSaved ? 0x10 : 0) | (n > 0 ? 0x20 : 0) |
                                     (distance & 3) << 6));
  level_ = {kind, false, text_.size()};
  ++open_;
}

void Evaluation::RestoreLevel() {
  auto pop = [this] {
    const auto b = static_cast<unsigned char>(saved_.back());
    saved_.pop_back();
    return b;
  };
  const unsigned char header = pop();
  size_t distance = header >> 6;
  if (header & 0x20) {
    for (int shift = 2;; shift += 7) {
      const unsigned char b = pop();
      distance |= static_cast<size_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
  }
  if (level_.kind >= 0) {
    const int closed = level_.kind;
    if (header & 0x10) {
      for (int f = kFunctions - 1; f > closed; --f) depths_[f] = pop();
    }
    --depths_[closed];
    --openForms_;
  }
  --open_;
  const int code = header & 0x07;
  level_.kind = open_ == 0 ? kTop : code == 0 ? kGroup : code - 1;
  level_.operators = (header & 0x08) != 0;
  level_.start -= distance;
}

void Evaluation::CloseLevel() {
  const char* begin = text_.data() + level_.start;
  const char* end = text_.data() + text_.size();
  if (begin == end) return Fail();  // "()", and a form without an argument
  double value = 0;
  if (level_.kind == kGroup) {
    // Without an operator inside, only the parentheses go.
    if (level_.operators) {
      if (!ComputeOperators(begin, end, &value)) return Fail();
      text_.resize(level_.start);
      WriteValue(value, &text_);
    }
  } else {
    // The checks of tan( and ctg( are on the text of the argument's value.
    const int function = level_.kind;
    double x;
    if (level_.operators) {
      if (!ComputeOperators(begin, end, &value)) return Fail();
      x = Reread(value);
      if ((function == kTan && x == 90) || (function == kCtg && x == 0)) return Fail();
    } else {
      const std::string_view argument(begin, static_cast<size_t>(end - begin));
      if ((function == kTan && argument == "90") || (function == kCtg && argument == "0"))
        return Fail();
      x = ReadBody(begin, end);
    }
    value = ApplyFunction(function, x);
    if (!std::isfinite(value)) return Fail();
    text_.resize(level_.start);
    WriteValue(value, &text_);
  }
  RestoreLevel();
}

bool Evaluation::Finish(std::string* result) {
  if (steps_ == Steps::kAll) {
    // The numbers of "(" and ")" must agree: as many ")" closed nothing as "(" are left open.
    if (open_ != strays_) Fail();
    // A form left open runs to the end of the text. In the order of the table it is reduced
    // with every level still open after it inside its argument, which is then unbalanced, so the
    // open levels must all be forms whose functions come earlier in the table the further in
    // they are. Each is then reduced at the end, the innermost first.
    int inner = kGroup;
    while (!failed_ && open_ > 0) {
      if (level_.kind <= inner) return false;
      inner = level_.kind;
      CloseLevel();
    }
  } else if (open_ > 0) {
    Fail();
  }
  if (failed_ || text_.empty()) return false;
  if (level_.operators) {
    double value;
    if (!ComputeOperators(text_.data(), text_.data() + text_.size(), &value)) return false;
    *result = NumberToText(value);
    return true;
  }
  // No operator: the text is the result as it stands.
  if (text_.find(kHeld) == std::string::npos) {
    result->swap(text_);
  } else {
    result->clear();
    WriteOut(text_.data(), text_.data() + text_.size(), result);
  }
  for (char& c : *result)
    if (c == kMark) c = '-';
  return true;
}

// Feeds the normalised expression, with its implied products, to the evaluation.
void TakeNormalised(std::string_view expression, Evaluation* evaluation) {
  const auto* p = reinterpret_cast<const unsigned char*>(expression.data());
  const auto* end = p + expression.size();
  char previous = 0;
  while (p < end && !evaluation->failed()) {
    size_t length;
    const char c = Normalised(p, end, &length);
    p += length;
    if (c == 0) continue;
    if (previous != 0 && NeedsProduct(previous, c)) evaluation->Take('*');
    evaluation->Take(c);
    previous = c;
  }
}

// A text given as already normalised; the private characters have no meaning in it.
std::string EvaluateAsGiven(std::string_view expression, Steps steps) {
  Evaluation evaluation(steps, expression.size());
  for (size_t i = 0; i < expression.size() && !evaluation.failed(); ++i) {
    if (expression[i] != kMark && expression[i] != kHeld) evaluation.Take(expression[i]);
  }
  std::string result;
  if (!evaluation.Finish(&result)) return {};
  return result;
}

double Radians(double degrees) { return degrees * kPi / 180; }

// The folds below are exact: fmod always is, and each subtraction takes two numbers within a
// factor of two of each other. At 45 degrees the double nearest to pi/4 is a little short, and
// its sine would be written 0.707106781186547 instead of the correctly rounded root of 1/2.
const double kRootOfHalf = std::sqrt(0.5);

// The functions of 0 <= a <= 90, each past 45 degrees through its co-function of 90 - a.
double SineOfFolded(double a) {
  if (a == 45) return kRootOfHalf;
  return a > 45 ? std::cos(Radians(90 - a)) : std::sin(Radians(a));
}

double CosineOfFolded(double a) {
  if (a == 45) return kRootOfHalf;
  return a > 45 ? std::sin(Radians(90 - a)) : std::cos(Radians(a));
}

double TangentOfFolded(double a) {
  if (a == 45) return 1;
  return a > 45 ? 1 / std::tan(Radians(90 - a)) : std::tan(Radians(a));
}

double CotangentOfFolded(double a) {
  if (a == 45) return 1;
  return a > 45 ? std::tan(Radians(90 - a)) : 1 / std::tan(Radians(a));
}

// The tangent's period is 180 degrees: folds the angle into 0..90 and returns the sign to apply.
double FoldHalfTurn(double degrees, double* a) {
  double sign = 1;
  *a = std::fmod(degrees, 180.0);
  if (*a < 0) {
    *a = -*a;
    sign = -1;
  }
  if (*a > 90) {
    *a = 180 - *a;
    sign = -sign;
  }
  return sign;
}

}  // namespace

std::string EvaluateExpression(std::string_view expression) {
  Evaluation evaluation(Steps::kAll, expression.size());
  TakeNormalised(expression, &evaluation);
  std::string result;
  if (!evaluation.Finish(&result)) return {};
  return result;
}

std::string ReduceParentheses(std::string_view expression) {
  return EvaluateAsGiven(expression, Steps::kGroups);
}

std::string EvaluateFlat(std::string_view expression) {
  return EvaluateAsGiven(expression, Steps::kFlat);
}

double SineOfDegrees(double degrees) {
  double a = std::fmod(degrees, 360.0), sign = 1;
  if (a < 0) {
    a = -a;
    sign = -1;
  }
  if (a >= 180) {
    a -= 180;
    sign = -sign;
  }
  if (a > 90) a = 180 - a;
  return sign * SineOfFolded(a);
}

double CosineOfDegrees(double degrees) {
  double a = std::fabs(std::fmod(degrees, 360.0)), sign = 1;
  if (a >= 180) {
    a -= 180;
    sign = -1;
  }
  if (a > 90) {
    a = 180 - a;
    sign = -sign;
  }
  return sign * CosineOfFolded(a);
}

double TangentOfDegrees(double degrees) {
  double a;
  const double sign = FoldHalfTurn(degrees, &a);
  return sign * TangentOfFolded(a);
}

double CotangentOfDegrees(double degrees) {
  double a;
  const double sign = FoldHalfTurn(degrees, &a);
  return sign * CotangentOfFolded(a);
}

}  // namespace varnomel
