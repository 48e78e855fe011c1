#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "core/numbertext.h"

namespace varnomel {
namespace {

struct ReadCase {
  const char* name;
  std::string text;
  double value;
};

class TextToNumberReads : public testing::TestWithParam<ReadCase> {};

TEST_P(TextToNumberReads, TheLeadingNumber) {
  const ReadCase& c = GetParam();
  const double v = TextToNumber(c.text);
  EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, TextToNumberReads,
    testing::Values(
        ReadCase{"Integer", "52", 52}, ReadCase{"Fraction", "0.0254", 0.0254},
        ReadCase{"LeadingPoint", ".5", 0.5}, ReadCase{"TrailingPoint", "5.", 5},
        ReadCase{"Minus", "-3", -3}, ReadCase{"Plus", "+7", 7}, ReadCase{"MinusPoint", "-.5", -0.5},
        ReadCase{"LoneMinus", "-", 0}, ReadCase{"LonePoint", ".", 0},
        ReadCase{"SignAndPoint", "+.", 0}, ReadCase{"Empty", "", 0}, ReadCase{"Letters", "abc", 0},
        ReadCase{"TrailingTextIgnored", "12abc", 12}, ReadCase{"StopsAtOperator", "3^2", 3},
        ReadCase{"NoExponent", "1e5", 1}, ReadCase{"NoLeadingBlanks", " 5", 0},
        ReadCase{"OneSignOnly", "--3", 0}, ReadCase{"SecondPointEnds", "1.2.3", 1.2},
        ReadCase{"NoDigitGrouping", "1,000", 1}, ReadCase{"NoHex", "0x10", 0},
        ReadCase{"NegativeZeroKeepsItsSign", "-0", -0.0}, ReadCase{"CorrectlyRounded", "0.1", 0.1},
        ReadCase{"ManyDigits", "3.14159265358979323846264338327950288", M_PI},
        ReadCase{"TooLargeIsInfinite", "1" + std::string(400, '0'),
                 std::numeric_limits<double>::infinity()},
        ReadCase{"FarTooSmallIsZero", "0." + std::string(400, '0') + "1", 0}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(TextToInt, TruncatesTowardZero) {
  EXPECT_EQ(TextToInt("2.9"), 2);
  EXPECT_EQ(TextToInt("-1.5"), -1);
  EXPECT_EQ(TextToInt("abc"), 0);
  EXPECT_EQ(TextToInt("99999999999"), INT_MAX);
  EXPECT_EQ(TextToInt("-99999999999"), INT_MIN);
}

struct WriteCase {
  const char* name;
  double value;
  std::string text;
};

class NumberToTextWrites : public testing::TestWithParam<WriteCase> {};

TEST_P(NumberToTextWrites, PlainFifteenDigits) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(NumberToText(c.value), c.text);
}

TEST_P(NumberToTextWrites, ReadsBackToTheRoundedValue) {
  const WriteCase& c = GetParam();
  if (c.text.empty()) return;
  const std::string again = NumberToText(TextToNumber(c.text));
  EXPECT_EQ(again, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, NumberToTextWrites,
    testing::Values(
        WriteCase{"Integer", 52, "52"}, WriteCase{"Zero", 0, "0"},
        WriteCase{"NegativeZero", -0.0, "0"}, WriteCase{"NegativeInteger", -4, "-4"},
        WriteCase{"Fraction", 2.5, "2.5"}, WriteCase{"SumOfTenths", 0.1 + 0.2, "0.3"},
        WriteCase{"Third", 1.0 / 3, "0.333333333333333"},
        WriteCase{"AlmostHalf", 0.5000000000000299, "0.50000000000003"},
        WriteCase{"AlmostThree", 2.9999999999999996, "3"},
        WriteCase{"RoundsUpToAPowerOfTen", 999999999999999.9, "1000000000000000"},
        WriteCase{"FifteenDigitsOfALargeInteger", 123456789012345678.0, "123456789012346000"},
        WriteCase{"PowerOfTwo", std::ldexp(1.0, 100), "1267650600228230000000000000000"},
        WriteCase{"Tiny", 1e-20, "0.00000000000000000001"},
        WriteCase{"NegativeTiny", -1e-20, "-0.00000000000000000001"},
        WriteCase{"Infinity", std::numeric_limits<double>::infinity(), ""},
        WriteCase{"NegativeInfinity", -std::numeric_limits<double>::infinity(), ""},
        WriteCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), ""}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(NumberToText, ExtremesArePositional) {
  const std::string largest = NumberToText(DBL_MAX);
  EXPECT_EQ(largest.size(), 309u);
  EXPECT_EQ(largest.substr(0, 16), "1797693134862320");
  EXPECT_EQ(largest.find_first_not_of('0', 15), std::string::npos);
  const std::string smallest = NumberToText(std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(smallest.substr(0, 2), "0.");
  EXPECT_EQ(smallest.find_first_not_of('0', 2), 325u);
  EXPECT_EQ(smallest.substr(325), "494065645841247");
  EXPECT_EQ(NumberToText(-DBL_MIN).substr(0, 3), "-0.");
}

struct FormatCase {
  const char* name;
  double value;
  int decimals;
  bool thousands;
  std::string text;
};

class FormatShows : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatShows, TheFieldText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(Format(c.value, {c.decimals, c.thousands}), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FormatShows,
    testing::Values(
        // F1: fifteen digits first, then D decimals with ties away from zero.
        FormatCase{"TieAwayFromZero", 2.675, 2, false, "2.68"},
        FormatCase{"EighthToTwoDecimals", 0.125, 2, false, "0.13"},
        FormatCase{"NegativeTie", -0.125, 2, false, "-0.13"},
        FormatCase{"TrailingZerosDropped", 2.5, 2, false, "2.5"},
        FormatCase{"IntegralHasNoPoint", 3, 4, false, "3"},
        FormatCase{"FifteenDigitsBeforeDecimals", 0.1 + 0.2, 20, false, "0.3"},
        FormatCase{"CarryIntoIntegerDigits", 999.995, 2, false, "1000"},
        FormatCase{"ZeroDecimalsRoundsHalfUp", 0.5, 0, false, "1"},
        FormatCase{"ZeroDecimalsNegative", -2.5, 0, false, "-3"},
        FormatCase{"ShownZeroHasNoMinus", -0.001, 2, false, "0"},
        FormatCase{"NegativeZero", -0.0, 2, false, "0"},
        FormatCase{"LargeIsPositional", 1e20, 0, false, "100000000000000000000"},
        FormatCase{"SmallIsPositional", 0.000012345, 8, false, "0.00001235"},
        FormatCase{"Grouped", 1234567.891, 2, true, "1,234,567.89"},
        FormatCase{"GroupedFourDigits", 1234, 0, true, "1,234"},
        FormatCase{"GroupedThreeDigitsUnchanged", 123, 0, true, "123"},
        FormatCase{"GroupedNegative", -1234567, 0, true, "-1,234,567"},
        FormatCase{"GroupedAfterCarry", 999.995, 2, true, "1,000"},
        FormatCase{"GroupedLarge", 1e20, 0, true, "100,000,000,000,000,000,000"},
        FormatCase{"FractionNotGrouped", 0.123456, 6, true, "0.123456"},
        // F2: the number of decimals is clamped to 0 ... 20.
        FormatCase{"NegativeDecimalsActAsZero", 2.5, -1, false, "3"},
        FormatCase{"ManyDecimalsActAsTwenty", 1.0 / 3, 25, false, "0.333333333333333"},
        FormatCase{"TwentyDecimalsOfATinyValue", 1e-21, 25, false, "0"},
        FormatCase{"TwentyDecimalsKeepTheTwentieth", 1e-20, 25, false, "0.00000000000000000001"},
        // F3: a value that is not finite shows as the empty text.
        FormatCase{"Infinity", std::numeric_limits<double>::infinity(), 2, false, ""},
        FormatCase{"NegativeInfinity", -std::numeric_limits<double>::infinity(), 2, true, ""},
        FormatCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 2, false, ""}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnomel
