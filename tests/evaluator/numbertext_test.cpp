#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/text/numbertext.h"
#include "tests/support/shownvalue.h"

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
  DisplayMode mode = DisplayMode::kFixedDecimals;
  bool wan = false;  // 大数用万、亿
};

constexpr DisplayMode kSignificant = DisplayMode::kSignificantDigits;
constexpr DisplayMode kFixed = DisplayMode::kFixedDecimals;
constexpr bool kWan = true;

class FormatShows : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatShows, TheFieldText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(Format(c.value, {c.decimals, c.thousands, c.mode, c.wan}), c.text);
}

// Every shown form, taken into editing, is a field text of exactly the number it showed.
TEST_P(FormatShows, ReadsBackAsWhatItShowedWhenEdited) {
  const FormatCase& c = GetParam();
  if (c.text.empty()) return;
  const FieldEdit edit = EditableFieldText(c.text, 0);
  double value = 0;
  ASSERT_TRUE(ReadFieldNumber(edit.text, &value)) << c.text << " as " << edit.text;
  EXPECT_EQ(value, ShownValue(c.text)) << c.text << " as " << edit.text;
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
        FormatCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 2, false, ""},
        FormatCase{"Zero", 0, 6, true, "0"},
        FormatCase{"TenMillionthAtSixDecimalsIsZero", 1e-7, 6, false, "0"},
        FormatCase{"QuadrillionGrouped", 1e15, 0, true, "1,000,000,000,000,000"},
        FormatCase{"HalfAtZeroDecimalsCarriesIntoAMillion", 999999.5, 0, false, "1000000"},
        FormatCase{"HalfAtZeroDecimalsGrouped", 999999.5, 0, true, "1,000,000"},
        FormatCase{"LightYearsInAMetreLookLikeNothing", 1 / 9460730472580800.0, 6, false, "0"},

        // Significant digits: D digits, positional from 1e-6 up to below 1e15.
        FormatCase{"SignificantZero", 0, 6, true, "0", kSignificant},
        FormatCase{"SignificantNegativeZero", -0.0, 6, true, "0", kSignificant},
        FormatCase{"LightYearsInAMetre", 1 / 9460730472580800.0, 6, true, "1.057E-16",
                   kSignificant},
        FormatCase{"FeetInAMetre", 1 / 0.3048, 6, true, "3.28084", kSignificant},
        FormatCase{"NanometresInAMetre", 1e9, 6, true, "1,000,000,000", kSignificant},
        FormatCase{"NanometresUngrouped", 1e9, 6, false, "1000000000", kSignificant},
        FormatCase{"Half", 0.5, 6, true, "0.5", kSignificant},
        FormatCase{"NegativeTiny", -0.0000001234567, 6, true, "-1.23457E-7", kSignificant},
        FormatCase{"TenMillionth", 1e-7, 6, false, "1E-7", kSignificant},
        FormatCase{"MillionthIsPositional", 1e-6, 6, false, "0.000001", kSignificant},
        FormatCase{"RoundedUpToAMillionthIsPositional", 0.00000095, 1, false, "0.000001",
                   kSignificant},
        FormatCase{"JustBelowAMillionth", 0.00000095, 2, false, "9.5E-7", kSignificant},
        FormatCase{"LargestPositional", 999999999999999, 15, true, "999,999,999,999,999",
                   kSignificant},
        FormatCase{"RoundedUpToAQuadrillion", 999999999999999, 6, true, "1E+15", kSignificant},
        FormatCase{"Quadrillion", 1e15, 6, true, "1E+15", kSignificant},
        FormatCase{"Huge", 2.5e20, 6, true, "2.5E+20", kSignificant},
        FormatCase{"NegativeHuge", -2.5e20, 6, false, "-2.5E+20", kSignificant},
        FormatCase{"MantissaRounded", 1.23456789e-20, 3, false, "1.23E-20", kSignificant},
        // Rounded to one digit, 999999.5 is 1E+6: its six zeros were nines.
        FormatCase{"ZeroDigitsActAsOne", 999999.5, 0, false, "1E+6", kSignificant},
        FormatCase{"ZeroDigitsActAsOneExact", 1000000.4, 0, true, "1,000,000", kSignificant},
        FormatCase{"NegativeDigitsActAsOne", 2.5, -3, false, "3", kSignificant},
        FormatCase{"ManyDigitsActAsFifteen", 1.0 / 3, 20, false, "0.333333333333333", kSignificant},
        FormatCase{"FifteenDigitsHideTheNoise", 0.1 + 0.2, 15, false, "0.3", kSignificant},
        // Integer digits beyond the significant ones: never a rounded-away digit written as 0.
        FormatCase{"IntegerDigitsRoundedAway", 123456789, 6, true, "1.23457E+8", kSignificant},
        FormatCase{"CentimetresOfAHundredMillionMetres", 12345678900, 6, true, "1.23457E+10",
                   kSignificant},
        FormatCase{"AllIntegerDigitsKept", 12345678900, 15, true, "12,345,678,900", kSignificant},
        FormatCase{"AsManyDigitsAsTheInteger", 123456789, 9, true, "123,456,789", kSignificant},
        FormatCase{"ExactZerosOfTheIntegerStay", 1000000000.6, 6, true, "1,000,000,000",
                   kSignificant},
        FormatCase{"OnlyTheLastIntegerDigitRoundedAway", 1000000001, 9, true, "1E+9",
                   kSignificant},
        FormatCase{"ZerosLeftByACarry", 999.6, 3, true, "1E+3", kSignificant},
        FormatCase{"ZerosLeftByACarryWithinTheDigits", 1199999999, 3, true, "1.2E+9",
                   kSignificant},
        FormatCase{"FractionRoundedAwayOnly", 1234.56789, 6, true, "1,234.57", kSignificant},
        FormatCase{"NegativeIntegerDigitsRoundedAway", -12345678900, 6, true, "-1.23457E+10",
                   kSignificant},
        FormatCase{"ExactQuadrillionLess", 120000000000000, 6, true, "120,000,000,000,000",
                   kSignificant},

        // 大数用万、亿: the same digits as a count of 万 or 亿, from 10,000 on.
        FormatCase{"TenThousands", 123456.7, 6, true, "12.3457万", kSignificant, kWan},
        FormatCase{"HundredMillions", 123456789, 6, true, "1.23457亿", kSignificant, kWan},
        FormatCase{"ThousandsOfHundredMillions", 123456789012, 6, true, "1,234.57亿",
                   kSignificant, kWan},
        FormatCase{"CountNotGroupedWithoutSeparators", 123456789012, 6, false, "1234.57亿",
                   kSignificant, kWan},
        FormatCase{"CentimetresAsHundredMillions", 12345678900, 6, true, "123.457亿",
                   kSignificant, kWan},
        FormatCase{"BelowTenThousandUnchanged", 9999, 6, true, "9,999", kSignificant, kWan},
        FormatCase{"RoundedUpToTenThousand", 9999.996, 6, true, "1万", kSignificant, kWan},
        FormatCase{"ExactlyTenThousand", 10000, 6, true, "1万", kSignificant, kWan},
        FormatCase{"NanometresInAMetreAsHundredMillions", 1e9, 6, true, "10亿", kSignificant,
                   kWan},
        FormatCase{"NegativeTenThousands", -123456.7, 6, true, "-12.3457万", kSignificant, kWan},
        FormatCase{"ExactZerosOfTheCount", 1.2e14, 6, true, "1,200,000亿", kSignificant, kWan},
        FormatCase{"CountDigitsRoundedAwayIsE", 123456789012345, 6, true, "1.23457E+14",
                   kSignificant, kWan},
        FormatCase{"QuadrillionStaysE", 1e15, 6, true, "1E+15", kSignificant, kWan},
        FormatCase{"TinyStaysE", 1.5e-7, 6, true, "1.5E-7", kSignificant, kWan},
        FormatCase{"SmallUnchanged", 0.125, 6, true, "0.125", kSignificant, kWan},
        FormatCase{"FixedTenThousandsKeepTheDecimals", 123456.789, 2, true, "12.345679万", kFixed,
                   kWan},
        FormatCase{"FixedHundredMillions", 1234567890123.45, 2, true, "12,345.6789012345亿",
                   kFixed, kWan},
        FormatCase{"FixedRoundedUpToTenThousand", 9999.995, 2, true, "1万", kFixed, kWan},
        FormatCase{"FixedJustBelowTenThousand", 9999.994, 2, true, "9,999.99", kFixed, kWan},
        FormatCase{"FixedNegative", -50000, 0, true, "-5万", kFixed, kWan},
        FormatCase{"FixedHugeStaysPositional", 1e20, 0, true, "1,000,000,000,000亿", kFixed,
                   kWan},
        FormatCase{"FixedZero", 0, 2, true, "0", kFixed, kWan},
        FormatCase{"SignificantTieAwayFromZero", 2.675, 3, false, "2.68", kSignificant},
        FormatCase{"SignificantNegativeTie", -0.125, 2, false, "-0.13", kSignificant},
        FormatCase{"SignificantFractionNotGrouped", 1234.5678, 8, true, "1,234.5678", kSignificant},
        FormatCase{"SmallestDouble", std::numeric_limits<double>::denorm_min(), 6, false,
                   "4.94066E-324", kSignificant},
        FormatCase{"LargestDouble", DBL_MAX, 6, true, "1.79769E+308", kSignificant},
        FormatCase{"SignificantInfinity", std::numeric_limits<double>::infinity(), 6, false, "",
                   kSignificant},
        FormatCase{"SignificantNotANumber", std::numeric_limits<double>::quiet_NaN(), 6, false, "",
                   kSignificant}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// A field with room for `width` characters (a UTF-8 character counts once).
struct FitCase {
  const char* name;
  double value;
  NumberFormat format;
  int width;
  std::string text;
};

size_t Characters(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

class FormatToFitShows : public testing::TestWithParam<FitCase> {};

TEST_P(FormatToFitShows, AFormThatFitsAndKeepsTheMagnitude) {
  const FitCase& c = GetParam();
  const auto fits = [&](std::string_view text) {
    return Characters(text) <= static_cast<size_t>(c.width);
  };
  const std::string shown = FormatToFit(c.value, c.format, fits);
  EXPECT_EQ(shown, c.text);
  // What a narrow field shows is the value to fewer digits, never another magnitude.
  if (!shown.empty() && c.value != 0) {
    const double ratio = ShownValue(shown) / c.value;
    EXPECT_GT(ratio, 0.5) << shown;
    EXPECT_LT(ratio, 2.0) << shown;
  }
}

constexpr NumberFormat kFixed3Grouped{3, true, kFixed};
constexpr NumberFormat kSignificant15{15, true, kSignificant};
constexpr NumberFormat kSignificant6Wan{6, true, kSignificant, kWan};

INSTANTIATE_TEST_SUITE_P(
    Widths, FormatToFitShows,
    testing::Values(
        FitCase{"FitsAsItIs", 1234567890.123, kFixed3Grouped, 17, "1,234,567,890.123"},
        FitCase{"OneDecimalLess", 1234567890.123, kFixed3Grouped, 15, "1,234,567,890.1"},
        FitCase{"NoDecimals", 1234567890.123, kFixed3Grouped, 13, "1,234,567,890"},
        FitCase{"ENotationWhenTheIntegerIsTooWide", 1234567890.123, kFixed3Grouped, 12,
                "1.2345679E+9"},
        FitCase{"AsManyDigitsAsFit", 1234567812.5, {2, true, kFixed}, 12, "1.2345678E+9"},
        FitCase{"UngroupedKeepsMoreDecimals", 1234567890.12, {2, false, kFixed}, 12,
                "1234567890.1"},
        FitCase{"NegativeInE", -1234567890.123, kFixed3Grouped, 12, "-1.234568E+9"},
        FitCase{"NoDecimalRoundsAnIntegerDigit", 99999999.96, {2, true, kFixed}, 10,
                "1E+8"},
        FitCase{"FixedHugeInE", 1e20, {0, true, kFixed}, 12, "1E+20"},
        FitCase{"SignificantE", 1.23456789012345e20, kSignificant15, 12, "1.234568E+20"},
        FitCase{"SignificantTinyE", 1 / 9460730472580800.0, kSignificant15, 10, "1.057E-16"},
        FitCase{"TinyPositionalToE", 0.000001234, {9, false, kFixed}, 8, "1.234E-6"},
        FitCase{"SmallFewerDecimals", 0.123456789012345, kSignificant15, 12, "0.123456789"},
        FitCase{"CarryIsNoFewerDecimals", 999999.96, {8, true, kSignificant}, 9, "1E+6"},
        FitCase{"CountWithFewerDecimals", 123456789012.345, {3, true, kFixed, kWan}, 9,
                "1,234.57亿"},
        FitCase{"CountWithOneDecimalLess", 123456789012, kSignificant6Wan, 8, "1,234.6亿"},
        FitCase{"CountWithoutDecimals", 123456789012, kSignificant6Wan, 7, "1,235亿"},
        FitCase{"CountTooWideInE", 1.2e14, kSignificant6Wan, 9, "1.2E+14"},
        FitCase{"NothingFitsGivesOneDigit", 12345, {0, false, kFixed}, 2, "1E+4"},
        FitCase{"ZeroFits", 0, kSignificant15, 1, "0"},
        FitCase{"NotFiniteIsEmpty", std::numeric_limits<double>::infinity(), kSignificant15, 5,
                ""}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(HiddenValueText, OnlyANonZeroValueShownAsZeroHasOne) {
  const NumberFormat six{6, true};
  EXPECT_EQ(HiddenValueText(1e-7, six), "1E-7");
  EXPECT_EQ(HiddenValueText(-1e-7, six), "-1E-7");
  EXPECT_EQ(HiddenValueText(1 / 9460730472580800.0, six), "1.05700083402462E-16");
  EXPECT_EQ(HiddenValueText(0.0004, {3, false}), "0.0004");
  EXPECT_EQ(HiddenValueText(0.4, {0, false}), "0.4");
  EXPECT_EQ(HiddenValueText(-0.4, {-2, false}), "-0.4");
  // Shown as a number that is not 0: nothing to add.
  EXPECT_EQ(HiddenValueText(0.0005, {3, false}), "");
  EXPECT_EQ(HiddenValueText(1234567, {0, true}), "");
  EXPECT_EQ(HiddenValueText(0, six), "");
  EXPECT_EQ(HiddenValueText(-0.0, six), "");
  EXPECT_EQ(HiddenValueText(std::numeric_limits<double>::infinity(), six), "");
  EXPECT_EQ(HiddenValueText(std::numeric_limits<double>::quiet_NaN(), six), "");
  // Significant digits never show a non-zero value as 0.
  EXPECT_EQ(HiddenValueText(1e-7, {6, true, kSignificant}), "");
}

// ---------------------------------------------------------------------------------------------
// What an input field holds.

// A reader that says whether it takes the text: the value it gives, or, for a text it refuses,
// the value left as it was.
struct TakeCase {
  const char* name;
  std::string text;
  bool taken;
  double value;
};

void ExpectTakes(bool (*read)(std::string_view, double*), const TakeCase& c) {
  double value = 12345;
  EXPECT_EQ(read(c.text, &value), c.taken) << '"' << c.text << '"';
  const double expected = c.taken ? c.value : 12345;
  EXPECT_EQ(value, expected) << '"' << c.text << '"';
  EXPECT_EQ(std::signbit(value), std::signbit(expected)) << '"' << c.text << '"';
}

std::string TakeCaseName(const testing::TestParamInfo<TakeCase>& info) { return info.param.name; }

class FieldText : public testing::TestWithParam<TakeCase> {};

TEST_P(FieldText, ReadsByTheFieldRule) { ExpectTakes(ReadFieldNumber, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Rule, FieldText,
    testing::Values(
        TakeCase{"Integer", "250", true, 250}, TakeCase{"Fraction", "0.0254", true, 0.0254},
        TakeCase{"Negative", "-2.5", true, -2.5}, TakeCase{"LeadingPoint", ".5", true, 0.5},
        TakeCase{"TrailingPointWhileTyping", "5.", true, 5}, TakeCase{"EmptyIsZero", "", true, 0},
        TakeCase{"LoneMinusWhileTyping", "-", true, -0.0},
        TakeCase{"LonePointWhileTyping", ".", true, 0},
        TakeCase{"MinusPointWhileTyping", "-.", true, -0.0},
        TakeCase{"GroupedAsShown", "1,234,567.89", true, 1234567.89},
        TakeCase{"GroupedNegative", "-5,000", true, -5000},
        TakeCase{"SeparatorTypedAfter", "5,0001", true, 50001},
        TakeCase{"ManyDigits", "3.14159265358979323846264338327950288", true, M_PI},
        TakeCase{"TooLargeIsInfinite", "1" + std::string(400, '0'), true,
                 std::numeric_limits<double>::infinity()},
        TakeCase{"TwoSeparators", "1,,000", false, 0}, TakeCase{"SeparatorFirst", ",5", false, 0},
        TakeCase{"SeparatorLast", "5,", false, 0}, TakeCase{"SeparatorAfterMinus", "-,5", false, 0},
        TakeCase{"SeparatorBeforePoint", "5,.5", false, 0},
        TakeCase{"SeparatorInTheFraction", "1.234,5", false, 0},
        TakeCase{"SecondPoint", "1.2.3", false, 0}, TakeCase{"Exponent", "1e5", false, 0},
        TakeCase{"ShownExponent", "1.057E-16", false, 0}, TakeCase{"Plus", "+5", false, 0},
        TakeCase{"MinusNotFirst", "5-", false, 0}, TakeCase{"TwoMinus", "--5", false, 0},
        TakeCase{"Letters", "abc", false, 0}, TakeCase{"TrailingLetters", "12abc", false, 0},
        TakeCase{"Blank", " 5", false, 0}, TakeCase{"FullWidthDigits", "１２", false, 0},
        TakeCase{"Hex", "0x10", false, 0}),
    TakeCaseName);

struct EditCase {
  const char* name;
  std::string shown;
  int caret;
  std::string text;
  int editCaret;
};

class EditableField : public testing::TestWithParam<EditCase> {};

TEST_P(EditableField, ReadsAsWhatItShowed) {
  const EditCase& c = GetParam();
  const FieldEdit edit = EditableFieldText(c.shown, c.caret);
  EXPECT_EQ(edit.text, c.text);
  EXPECT_EQ(edit.caret, c.editCaret);
  // The edited text is a field text of the same value as the one shown.
  double value = 0;
  EXPECT_TRUE(ReadFieldNumber(edit.text, &value)) << edit.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditableField,
    testing::Values(
        // "5,000" with the caret at the end: typing "1" then gives 50001.
        EditCase{"CaretAtTheEnd", "5,000", 5, "5000", 4},
        EditCase{"CaretBeforeTheSeparator", "5,000", 1, "5000", 1},
        EditCase{"CaretAfterTheSeparator", "5,000", 2, "5000", 1},
        EditCase{"CaretAtTheStart", "1,234,567.89", 0, "1234567.89", 0},
        EditCase{"CaretInTheFraction", "1,234,567.89", 11, "1234567.89", 9},
        EditCase{"NegativeGrouped", "-1,000", 3, "-1000", 2},
        EditCase{"NothingToDrop", "3.28084", 4, "3.28084", 4},
        EditCase{"CaretBeyondTheEnd", "1,000", 99, "1000", 4},
        EditCase{"NegativeCaret", "1,000", -3, "1000", 0}, EditCase{"Empty", "", 0, "", 0},
        EditCase{"TinyWrittenOut", "1.057E-16", 9, "0.0000000000000001057", 21},
        EditCase{"TinyCaretAfterFirstDigit", "1.057E-16", 1, "0.0000000000000001057", 18},
        EditCase{"TinyCaretBeforeE", "1.057E-16", 5, "0.0000000000000001057", 21},
        EditCase{"NegativeTinyCaretAfterMinus", "-1.23457E-7", 1, "-0.000000123457", 9},
        EditCase{"HugeWrittenOut", "2.5E+20", 7, "250000000000000000000", 21},
        EditCase{"HugeCaretAfterMantissa", "2.5E+20", 3, "250000000000000000000", 2},
        EditCase{"PowerOfTen", "1E+15", 5, "1000000000000000", 16},
        EditCase{"TenThousandsCaretAtTheEnd", "12.3457万", 8, "123457", 6},
        EditCase{"TenThousandsCaretBeforeTheUnit", "12.3457万", 7, "123457", 6},
        EditCase{"TenThousandsCaretAfterTheFirstDigit", "12.3457万", 1, "123457", 1},
        EditCase{"HundredMillionsGrouped", "1,234.57亿", 9, "123457000000", 12},
        EditCase{"HundredMillionsCaretAtTheStart", "10亿", 0, "1000000000", 0},
        EditCase{"NegativeTenThousands", "-5万", 3, "-50000", 6}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(EditableField, ATextOfAnotherFormStaysAsItIs) {
  for (const char* shown : {"1.2.3E5", "E5", "1E", "1E+x", "abc"}) {
    const FieldEdit edit = EditableFieldText(shown, 2);
    EXPECT_EQ(edit.text, shown);
    EXPECT_EQ(edit.caret, 2);
  }
}

// ---------------------------------------------------------------------------------------------
// Factors: the stored form and the hand-written one.

TEST(IsPlainNumberText, TheWholeTextIsOnePlainNumber) {
  for (const char* text : {"100", "0.0254", "-2", "+5", ".5", "5.", "39.370078740157480315"})
    EXPECT_TRUE(IsPlainNumberText(text)) << text;
  for (const char* text : {"", "-", ".", "1e5", " 1", "1 ", "1,000", "abc", "12abc", "1.2.3"})
    EXPECT_FALSE(IsPlainNumberText(text)) << text;
}

class FactorNumber : public testing::TestWithParam<TakeCase> {};

TEST_P(FactorNumber, ReadsTheWholeText) { ExpectTakes(ReadFactorNumber, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Grammar, FactorNumber,
    testing::Values(
        TakeCase{"Plain", "0.0254", true, 0.0254}, TakeCase{"Exponent", "1e-3", true, 0.001},
        TakeCase{"UpperCaseExponentWithPlus", "2.5E+20", true, 2.5e20},
        TakeCase{"PointBeforeExponent", "5.e3", true, 5000},
        TakeCase{"LeadingPointAndBlanks", "  .5e1 ", true, 5},
        TakeCase{"LeadingBlank", " 100", true, 100}, TakeCase{"Tab", "	7", true, 7},
        TakeCase{"Signs", "-2e0", true, -2},
        TakeCase{"ManyExponentDigits", "1e-0000000000000000000003", true, 0.001},
        TakeCase{"TooLargeIsInfinite", "1e400", true, std::numeric_limits<double>::infinity()},
        TakeCase{"TooLargeByItsDigits", "1" + std::string(400, '0') + "e-50", true,
                 std::numeric_limits<double>::infinity()},
        TakeCase{"TooSmallIsZero", "1e-400", true, 0},
        TakeCase{"TooSmallByItsDigits", "0.0001e-321", true, 0},
        TakeCase{"LargeDigitsSmallExponent", "1" + std::string(30, '0') + "e-330", true, 1e-300},
        TakeCase{"ExponentWithoutDigits", "1e", false, 0},
        TakeCase{"ExponentSignWithoutDigits", "1e+", false, 0},
        TakeCase{"ExponentOnly", "e5", false, 0}, TakeCase{"TrailingText", "12abc", false, 0},
        TakeCase{"Grouped", "1,000", false, 0}, TakeCase{"BlankInside", "1 000", false, 0},
        TakeCase{"Empty", "", false, 0}, TakeCase{"Blanks", "  ", false, 0},
        TakeCase{"InfinityWord", "inf", false, 0}, TakeCase{"NotANumberWord", "nan", false, 0},
        TakeCase{"Hex", "0x1p3", false, 0}),
    TakeCaseName);

TEST(ShortestNumberText, TheFewestDigitsThatReadBackPositional) {
  EXPECT_EQ(ShortestNumberText(0.1), "0.1");
  EXPECT_EQ(ShortestNumberText(1 / 0.0254), "39.37007874015748");
  EXPECT_EQ(ShortestNumberText(1 / 0.45359237), "2.2046226218487757");
  EXPECT_EQ(ShortestNumberText(1.6e-19), "0.00000000000000000016");
  EXPECT_EQ(ShortestNumberText(1e28), "1" + std::string(28, '0'));
  EXPECT_EQ(ShortestNumberText(100), "100");
  EXPECT_EQ(ShortestNumberText(-2.5), "-2.5");
  EXPECT_EQ(ShortestNumberText(0), "0");
  EXPECT_EQ(ShortestNumberText(-0.0), "0");
  EXPECT_EQ(ShortestNumberText(std::numeric_limits<double>::infinity()), "");
  EXPECT_EQ(ShortestNumberText(std::numeric_limits<double>::quiet_NaN()), "");
  const std::string largest = ShortestNumberText(DBL_MAX);
  EXPECT_EQ(largest.size(), 309u);
  EXPECT_EQ(largest.substr(0, 18), "179769313486231570");
  EXPECT_EQ(largest.find_first_not_of('0', 17), std::string::npos);
  EXPECT_EQ(ShortestNumberText(std::numeric_limits<double>::denorm_min()),
            "0." + std::string(323, '0') + "5");
}

TEST(ShortestNumberText, EveryDoubleReadsBackThroughThePlainRule) {
  std::mt19937_64 bits(20240611);
  for (int i = 0; i < 20000; ++i) {
    double value = 0;
    do {
      const std::uint64_t b = bits();
      std::memcpy(&value, &b, sizeof value);
    } while (!std::isfinite(value));
    const std::string text = ShortestNumberText(value);
    ASSERT_TRUE(IsPlainNumberText(text)) << text;
    ASSERT_EQ(TextToNumber(text), value) << text;
    std::string digits;
    for (char c : text)
      if (c >= '0' && c <= '9') digits.push_back(c);
    const size_t first = digits.find_first_not_of('0');
    const size_t last = digits.find_last_not_of('0');
    ASSERT_LE(last - first + 1, 17u) << text;
  }
}

}  // namespace
}  // namespace varnomel
