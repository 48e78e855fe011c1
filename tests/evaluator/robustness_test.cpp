#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/calc/evaluator.h"
#include "tests/evaluator/reference_evaluator.h"

namespace varnomel {
namespace {

// A small generator with a fixed sequence on every platform (std::uniform_int_distribution is
// not specified bit for bit).
class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  size_t below(size_t n) { return static_cast<size_t>(engine_() % n); }

 private:
  std::mt19937 engine_;
};

const std::vector<std::string>& Pieces() {
  static const std::vector<std::string> pieces = {
      "0",    "1",    "2",   "3",  "7",  "9",  "90", "45",   "0.5",  ".",    "+",
      "-",    "*",    "/",   "^",  "(",  ")",  "(",  ")",    "sin(", "cos(", "tan(",
      "ctg(", "log(", "ln(", "e(", "a",  "s",  "x",  " ",    "(0-",  "00",   "1e",
      "Ｓ",   "（",   "）",  "＋", "米", "\t", "\n", "\xff", "\x01", "E(",   "LOG("};
  return pieces;
}

std::string RandomExpression(Random& random, size_t maxPieces) {
  static const std::string chars = "0123456789.+-*/^()sincostanctglogle ";
  const size_t n = random.below(maxPieces + 1);
  const bool byPiece = random.below(2) == 0;
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    if (byPiece)
      s += Pieces()[random.below(Pieces().size())];
    else
      s.push_back(chars[random.below(chars.size())]);
  }
  return s;
}

bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t j = 1; j < n; ++j)
      if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

void ExpectSound(const std::string& input, const std::string& result) {
  EXPECT_EQ(result.find(kEvaluatorSignMark), std::string::npos) << '"' << input << '"';
  if (ValidUtf8(input)) {
    EXPECT_TRUE(ValidUtf8(result)) << '"' << input << '"';
  }
}

// The evaluator must give what the literal rewriting steps give, for every input.
TEST(EvaluatorAgreesWithTheLiteralSteps, OnRandomShortExpressions) {
  Random random(20240611);
  int valid = 0;
  for (int n = 0; n < 300000; ++n) {
    const std::string s = RandomExpression(random, n % 3 == 0 ? 30 : 12);
    const std::string result = EvaluateExpression(s);
    ASSERT_EQ(result, reference::EvaluateExpression(s)) << '"' << s << '"';
    ExpectSound(s, result);
    valid += !result.empty();
  }
  // The generator must reach the interesting paths, not only invalid texts.
  EXPECT_GT(valid, 60000);
}

TEST(EvaluatorAgreesWithTheLiteralSteps, OnLongerExpressions) {
  Random random(7);
  for (int n = 0; n < 60; ++n) {
    const std::string s = RandomExpression(random, 400 + 40 * static_cast<size_t>(n));
    ASSERT_EQ(EvaluateExpression(s), reference::EvaluateExpression(s)) << '"' << s << '"';
  }
  std::string sum;
  for (int i = 0; i < 300; ++i)
    sum += "(" + std::to_string(i % 7) + ".5*-2^2)/3-sin(" + std::to_string(i) + ")+";
  EXPECT_EQ(EvaluateExpression(sum), reference::EvaluateExpression(sum));
}

TEST(EvaluatorAgreesWithTheLiteralSteps, OnEveryByteAndPairOfBytes) {
  for (int a = 0; a < 256; ++a) {
    const std::string one(1, static_cast<char>(a));
    ASSERT_EQ(EvaluateExpression(one), reference::EvaluateExpression(one)) << a;
    ExpectSound(one, EvaluateExpression(one));
    for (int b = 0; b < 256; ++b) {
      const std::string two = one + static_cast<char>(b) + "+1";
      ASSERT_EQ(EvaluateExpression(two), reference::EvaluateExpression(two)) << a << ' ' << b;
    }
  }
}

// The depth bound counts evaluations as the rewriting in the order of the table nests them, which
// random short expressions never reach: random nests of forms around the limit.
TEST(EvaluatorAgreesWithTheLiteralSteps, OnDeepNestsOfForms) {
  static const char* const forms[] = {"sin(", "cos(", "tan(", "ctg(", "log(", "ln(", "e("};
  Random random(11);
  int valid = 0;
  for (int n = 0; n < 400; ++n) {
    const size_t levels = 90 + random.below(200);
    const size_t kinds = 1 + random.below(7);
    std::string s, closes;
    for (size_t i = 0; i < levels; ++i) {
      s += forms[random.below(kinds)];
      if (random.below(8) == 0) s += "1+";
      closes += ')';
    }
    s += "1" + closes.substr(0, levels - random.below(3));  // a ")" or two missing at times
    const std::string result = EvaluateExpression(s);
    ASSERT_EQ(result, reference::EvaluateExpression(s)) << '"' << s << '"';
    valid += !result.empty();
  }
  EXPECT_GT(valid, 40);
}

TEST(EvaluatorSurvives, InvalidUtf8) {
  const std::vector<std::string> inputs = {
      "\xff\xfe+1",    "\xef\xbc",       "1+\xef\xbc",    "\xef\xbc\x31",
      "\xe3\x80",      "(\xc3)",         "2\x80(3)",      "\xef\xbc\x88\xef\xbc\x89",
      "sin(\xf0\x9f)", "\xed\xa0\x80*2", "\xef \xbc\x81", "1\xc3",
      "2\xc3(3)",      "\xe2\x88",       "5\xe2\x88+1",   "\xc2",
      "\xe2\x80"};
  for (const std::string& s : inputs) {
    const std::string result = EvaluateExpression(s);
    EXPECT_EQ(result, reference::EvaluateExpression(s));
    ExpectSound(s, result);
  }
  EXPECT_EQ(EvaluateExpression("\xff\xfe+1"), "1");
  EXPECT_EQ(EvaluateExpression("\xef\xbc\x88\xef\xbc\x89"), "");  // full-width "()"
}

std::string Repeat(std::string_view piece, size_t n) {
  std::string s;
  s.reserve(piece.size() * n);
  for (size_t i = 0; i < n; ++i) s += piece;
  return s;
}

constexpr size_t kMegabyte = 1 << 20;

TEST(EvaluatorSurvives, AMegabyteOfOpeningParentheses) {
  EXPECT_EQ(EvaluateExpression(std::string(kMegabyte, '(')), "");
  EXPECT_EQ(EvaluateExpression(Repeat("(", kMegabyte / 2) + "1" + Repeat(")", kMegabyte / 2)), "1");
  EXPECT_EQ(EvaluateExpression(Repeat("(", kMegabyte / 4) + "0-1" + Repeat(")", kMegabyte / 4)),
            "-1");
  EXPECT_EQ(EvaluateExpression(Repeat("()", kMegabyte / 2)), "");
  EXPECT_EQ(EvaluateExpression(Repeat(")(", kMegabyte / 2)), "");
  // Each group keeps the long text of the one inside it.
  EXPECT_EQ(EvaluateExpression(Repeat("(", 100000) + Repeat("a", 100000) + Repeat(")", 100000)),
            Repeat("a", 100000));
}

TEST(EvaluatorSurvives, DeepFunctionNesting) {
  EXPECT_EQ(EvaluateExpression(Repeat("sin(", kMegabyte / 4)), "");
  EXPECT_EQ(EvaluateExpression(Repeat("sin(", 100000) + "0" + Repeat(")", 100000)), "");
  EXPECT_EQ(EvaluateExpression(Repeat("e(", 200000) + "0" + Repeat(")", 200000)), "");
  EXPECT_EQ(EvaluateExpression(Repeat("sin(1)", 100000)), "0");  // products of sines
}

TEST(EvaluatorSurvives, AMegabyteOfDigits) {
  const std::string digits(kMegabyte, '7');
  EXPECT_EQ(EvaluateExpression(digits), digits);     // no operator: the text as it is
  EXPECT_EQ(EvaluateExpression(digits + "+1"), "");  // reads as infinite
  EXPECT_EQ(EvaluateExpression("0." + digits + "*3"), "2.33333333333333");
  EXPECT_EQ(EvaluateExpression(std::string(kMegabyte, '.')), std::string(kMegabyte, '.'));
}

TEST(EvaluatorSurvives, LongChainsOfOperators) {
  EXPECT_EQ(EvaluateExpression(Repeat("1+", kMegabyte / 2) + "1"),
            std::to_string(kMegabyte / 2 + 1));
  EXPECT_EQ(EvaluateExpression(Repeat("2*", 1000) + "0"), "0");
  EXPECT_EQ(EvaluateExpression(Repeat("2*", 1100) + "0"), "");  // 2^1024 overflows first
  EXPECT_EQ(EvaluateExpression(Repeat("1^", kMegabyte / 2) + "1"), "1");
  EXPECT_EQ(EvaluateExpression(Repeat("1/", kMegabyte / 2) + "1"), "1");
  EXPECT_EQ(EvaluateExpression(std::string(kMegabyte, '-') + "1"), "0");  // many signs read 0
  EXPECT_EQ(EvaluateExpression(std::string(kMegabyte, '*')), "0");
  EXPECT_EQ(EvaluateExpression(std::string(kMegabyte, '^')), "0");  // 0^(0^(...0^0))
  EXPECT_EQ(EvaluateExpression(std::string(kMegabyte, ' ')), "");
}

TEST(EvaluatorSurvives, RandomBytes) {
  Random random(99);
  for (int round = 0; round < 8; ++round) {
    std::string s(kMegabyte / 8, '\0');
    for (char& c : s) c = static_cast<char>(random.below(256));
    ExpectSound(s, EvaluateExpression(s));
  }
  for (int round = 0; round < 4; ++round) {
    std::string s;
    while (s.size() < kMegabyte / 4) s += Pieces()[random.below(Pieces().size())];
    ExpectSound(s, EvaluateExpression(s));
  }
}

}  // namespace
}  // namespace varnomel
