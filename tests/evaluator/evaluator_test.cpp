#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/calc/evaluator.h"
#include "core/text/numbertext.h"

namespace varnomel {
namespace {

struct Case {
  const char* name;
  std::string input;
  std::string expected;  // empty: invalid
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.input << '"'; }

std::string CaseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

class Evaluates : public testing::TestWithParam<Case> {};

TEST_P(Evaluates, ToTheExpectedText) {
  const Case& c = GetParam();
  EXPECT_EQ(EvaluateExpression(c.input), c.expected) << "input: " << c.input;
}

// The documented edge cases, with the results the sign and power rules give where they differ.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Evaluates,
    testing::Values(
        Case{"Empty", "", ""}, Case{"ThreeSpaces", "   ", ""},
        Case{"ProductBeforeSum", "1+2*3", "7"}, Case{"ProductThenSum", "2*3+4", "10"},
        Case{"DifferencesFromTheLeft", "10-4-3", "3"}, Case{"QuotientsFromTheLeft", "8/2/2", "2"},
        Case{"GroupFirst", "(1+2)*3", "9"}, Case{"NestedGroups", "((2+3)*4)", "20"},
        Case{"DigitBeforeGroup", "2(3+4)", "14"}, Case{"GroupBeforeGroup", "(1+2)(3+4)", "21"},
        Case{"DigitAfterGroup", "(2)3", "6"}, Case{"Power", "2^10", "1024"},
        Case{"LeadingMinusBindsLooserThanPower", "-2^2", "-4"},
        Case{"PowerBeforeSum", "2^3+1", "9"}, Case{"LeadingMinus", "-5", "-5"},
        Case{"LeadingPlus", "+5", "5"}, Case{"EmptyAddend", "2+", "2"},
        Case{"NoOperator", "5", "5"}, Case{"NoOperatorKeepsZeros", "007", "007"},
        Case{"Letters", "abc", "abc"}, Case{"CapitalsLowered", "ABC", "abc"},
        Case{"SpaceBetweenDigits", "1 000", "1000"}, Case{"DivisionByZero", "1/0", ""},
        Case{"DivisorAtThreshold", "1/0.0000001", ""},
        Case{"DivisorAboveThreshold", "1/0.00000011", "9090909.09090909"},
        Case{"UnclosedGroup", "(1+2", ""}, Case{"ReversedParentheses", ")1+2(", ""},
        Case{"EmptyGroup", "()", ""}, Case{"EmptyGroupInSum", "2+()", ""},
        Case{"Sine", "sin(90)", "1"}, Case{"SineInCapitalsWithSpaces", "SIN ( 90 )", "1"},
        Case{"Cosine180", "cos(180)", "-1"}, Case{"Cosine0", "cos(0)", "1"},
        Case{"Sine0", "sin(0)", "0"}, Case{"Log100", "log(100)", "2"}, Case{"Ln1", "ln(1)", "0"},
        Case{"Exp0", "e(0)", "1"}, Case{"DigitBeforeFunction", "2log(100)", "4"},
        Case{"Tan90", "tan(90)", ""}, Case{"TanOfSumWritten90", "tan(45+45)", ""},
        Case{"Ctg0", "ctg(0)", ""}, Case{"EmptySineArgument", "sin()", ""},
        Case{"InvalidArgument", "cos(1/0)", ""}, Case{"EmptyLogArgument", "log()", ""},
        Case{"NestedFunction", "sin(cos(0))", "0.0174524064372835"},
        Case{"NameWithoutParenthesis", "sin30", "sin30"}),
    CaseName);

// N1: every written value has 15 significant digits, plain positional, no "-0". (The degree
// examples changed with the exact degrees below.)
INSTANTIATE_TEST_SUITE_P(
    WrittenValues, Evaluates,
    testing::Values(Case{"TenthsAddUp", "0.1+0.2", "0.3"},
                    Case{"LargePowerHasNoExponent", "2^100", "1267650600228230000000000000000"},
                    Case{"ThirdHasFifteenDigits", "1/3", "0.333333333333333"},
                    Case{"Cos90IsZero", "cos(90)", "0"}, Case{"Sin30IsAHalf", "sin(30)", "0.5"},
                    Case{"Log1000RoundsToThree", "log(1000)", "3"},
                    Case{"TinyQuotient", "1/100000000000000000000", "0.00000000000000000001"},
                    Case{"NegativeZeroIsZero", "0*-1", "0"},
                    Case{"NegativeTinyValue", "0-1/100000000000000000000",
                         "-0.00000000000000000001"},
                    Case{"IntegralValueHasNoPoint", "2.5*4", "10"},
                    Case{"ChainedPrecisionIsTheText", "1/3*3", "0.999999999999999"}),
    CaseName);

// N2: a value that is not finite invalidates the whole expression.
INSTANTIATE_TEST_SUITE_P(
    NotFinite, Evaluates,
    testing::Values(Case{"LnOfZero", "ln(0)", ""}, Case{"LogOfNegative", "log(0-1)", ""},
                    Case{"PowerOverflow", "10^400", ""}, Case{"RootOfNegative", "(0-8)^0.5", ""},
                    Case{"InvalidInsideSum", "1+ln(0)", ""}, Case{"ExpOverflow", "e(1000)", ""},
                    Case{"ProductOverflow", "10^300*10^300", ""},
                    Case{"SumOverflow", "10^308+10^308", ""},
                    Case{"CtgOfZeroTangent", "ctg(0.0)", ""}, Case{"TanOf270", "tan(270)", ""},
                    Case{"CtgOf180", "ctg(180)", ""},
                    Case{"Tan90WrittenOtherwise", "tan(90.0)", ""},
                    Case{"Tan90WithALeadingZero", "tan(090)", ""}),
    CaseName);

// N3 through the evaluator: operands are read with TextToNumber.
INSTANTIATE_TEST_SUITE_P(OperandReading, Evaluates,
                         testing::Values(Case{"LeadingPoint", ".5+0", "0.5"},
                                         Case{"TrailingPoint", "5.+0", "5"},
                                         Case{"LonePoint", ".+1", "1"},
                                         Case{"SecondPointEndsTheNumber", "1.2.3+0", "1.2"},
                                         Case{"LettersAfterAPointIgnored", "12.abc+1", "13"},
                                         Case{"LettersAloneReadZero", "abc+1", "1"},
                                         Case{"NoExponentInNumbers", "1.e5+0", "1"},
                                         Case{"DigitThenLetterIsAProduct", "2abc", "0"},
                                         Case{"TwoSignsReadZero", "5---2", "5"}),
                         CaseName);

// N4: a sign after an operator, or first in an operand, belongs to the number.
INSTANTIATE_TEST_SUITE_P(
    Signs, Evaluates,
    testing::Values(Case{"TimesMinus", "2*-3", "-6"}, Case{"PowerOfMinus", "2^-1", "0.5"},
                    Case{"MinusMinus", "5--2", "7"}, Case{"PlusMinus", "5+-2", "3"},
                    Case{"MinusTimesMinus", "-3*-2", "6"}, Case{"MinusAfterProduct", "1-2*-3", "7"},
                    Case{"DivideByMinus", "2/-4", "-0.5"},
                    Case{"LeadingMinusOfPower", "-2^2", "-4"},
                    Case{"SignStaysOutsideTheBase", "3*-2^2", "-12"}, Case{"PlusSign", "2*+3", "6"},
                    Case{"MinusPlus", "5-+2", "3"},
                    Case{"SignBeforeExponentProduct", "2^-3*4", "0.5"}),
    CaseName);

// N5: the value of a group or function form stays one signed number.
INSTANTIATE_TEST_SUITE_P(WrittenBackSigns, Evaluates,
                         testing::Values(Case{"NegativeGroupSquared", "(-2)^2", "4"},
                                         Case{"DifferenceSquared", "(1-3)^2", "4"},
                                         Case{"ProductOfNegativeSquare", "3*(-2)^2", "12"},
                                         Case{"TimesNegativeGroup", "2*(1-4)", "-6"},
                                         Case{"MinusNegativeGroup", "5-(0-2)", "7"},
                                         Case{"NegativeGroups", "(0-3)(0-2)", "6"},
                                         Case{"MinusGroupSquared", "-(2)^2", "-4"},
                                         Case{"MinusNegativeGroupSquared", "-(-2)^2", "-4"},
                                         Case{"PowerOfMinusNegativeGroup", "3^-(0-2)", "9"},
                                         Case{"NegativeFunctionSquared", "sin(0-30)^2", "0.25"},
                                         Case{"SameAsNegativeArgument", "sin(-30)^2", "0.25"},
                                         Case{"TimesMinusNegativeGroup", "2*-(0-3)", "6"},
                                         Case{"NegativeCubeAfterSign", "2*-(0-2)^3", "16"},
                                         Case{"NegativeGroupAlone", "(0-2)", "-2"},
                                         Case{"NegativeGroupTwiceWrapped", "((0-2))", "-2"},
                                         Case{"NegativeFunctionValueAsArgument",
                                              "cos(sin(0-30)*0-60)", "0.5"},
                                         Case{"NegativeValueAfterLetters", "abc(0-3)", "abc-3"}),
                         CaseName);

// N6: powers group from the right.
INSTANTIATE_TEST_SUITE_P(
    PowersFromTheRight, Evaluates,
    testing::Values(Case{"Chain", "2^3^2", "512"}, Case{"SignedChain", "2^-3^2", "0.001953125"},
                    Case{"GroupedChain", "(2^3)^2", "64"}, Case{"LongChain", "2^1^2^3", "2"},
                    Case{"BaseStopsAtProduct", "2*3^2", "18"},
                    Case{"ExponentStopsAtProduct", "2^3*2", "16"}, Case{"EmptyBase", "^3", "0"},
                    Case{"EmptyExponent", "2^", "1"},
                    Case{"EmptyOperandBetweenPowers", "2^^3", "1"}),
    CaseName);

// N7: blanks and control characters go; full-width forms fold before lower-casing.
INSTANTIATE_TEST_SUITE_P(Normalisation, Evaluates,
                         testing::Values(Case{"LineBreak", "1+2\n+3", "6"},
                                         Case{"TabsAndCarriageReturns", "\t1\r+\v2\f", "3"},
                                         Case{"ControlCharacters",
                                              "1\x01+\x02"
                                              "2\x7f",
                                              "3"},
                                         Case{"NulIsDropped", std::string("1\0+2", 4), "3"},
                                         Case{"FullWidthCapitals", "ＳＩＮ（９０）", "1"},
                                         Case{"FullWidthOperators", "１＋２＊３", "7"},
                                         Case{"FullWidthSpace", "1\u30002", "12"},
                                         Case{"FullWidthLettersStay", "ａｂｃ", "abc"},
                                         Case{"OtherCharactersStay", "米", "米"},
                                         Case{"OtherCharactersAfterDigit", "2米", "0"},
                                         Case{"OtherCharactersInText", "米(1)", "米1"}),
                         CaseName);

// N9 and the literal consequences of the steps.
INSTANTIATE_TEST_SUITE_P(
    TextRules, Evaluates,
    testing::Values(
        Case{"TanOfGroup90", "tan((90))", ""}, Case{"CtgOfZeroText", "ctg(1-1)", ""},
        Case{"EmptyProductOperand", "3*", "0"}, Case{"EmptyQuotientOperand", "3/", ""},
        Case{"GroupKeepsItsText", "(007)", "007"}, Case{"GroupsJoinAcrossAPoint", "(1).(2)", "1.2"},
        Case{"PointNeverMultiplies", "2.(3)", "2.3"},
        Case{"LetterBeforeGroupDoesNotMultiply", "a(2)", "a2"},
        Case{"GroupBeforeLetterMultiplies", "(2)a", "0"}, Case{"SineWithoutClose", ")sin(1", "0"},
        Case{"StrayCloseBeforeOpen", "(1))(2)sin(5", ""},
        Case{"StrayCloseIsPlainWhenNoOpenFollows", "(1))sin(5", "0.0871557427476582"},
        // A form left open runs to the end of the text. Reduced in the order of the table, the
        // inner one must come first: sin( before cos(, never the other way round.
        Case{"FormsLeftOpenInTableOrder", "))cos(sin(1", "0"},
        Case{"FormsLeftOpenOutOfTableOrder", "))sin(cos(1", ""},
        Case{"FormLeftOpenInText", "a).e(1", "a).2.71828182845905"},
        Case{"Exp1", "e(1)", "2.71828182845905"}, Case{"LnBeforeE", "ln(e(2))", "2"},
        Case{"FunctionInsideWord", "the(0)", "th1"},
        Case{"FunctionsInTableOrder", "cos(sin(90)*60)", "0.5"},
        // A value written back is one number with the text around it, also when its text is long.
        Case{"LongValueJoinsAcrossAPoint", "(1/3).5", "0.333333333333333.5"},
        Case{"LongValueReadUpToItsOwnPoint", "(1/3).5*1", "0.333333333333333"},
        Case{"PointBeforeALongValue", "1.(1/3)*1", "1"},
        Case{"LongValuesJoined", "(10^20).(1/4)*1", "100000000000000000000"},
        Case{"LongValuesInText", "e(1).e(1)", "2.71828182845905.2.71828182845905"},
        // The first term of a sum is read from its own text, a group's value from
        // the fifteen digits written for it.
        Case{"FirstTermReadInFull", "1.0000000000000045+0.0000000000000006", "1.00000000000001"},
        Case{"GroupValueReadAsWritten", "(1.0000000000000045+0)+0.0000000000000006", "1"}),
    CaseName);

// Trigonometry in exact degrees: the angle is reduced modulo 360 exactly and folded into 0..45
// degrees before it becomes radians.
INSTANTIATE_TEST_SUITE_P(
    ExactDegrees, Evaluates,
    testing::Values(
        Case{"Sin30", "sin(30)", "0.5"}, Case{"Cos60", "cos(60)", "0.5"},
        Case{"Cos90", "cos(90)", "0"}, Case{"Sin180", "sin(180)", "0"},
        Case{"Tan45", "tan(45)", "1"}, Case{"Tan135", "tan(135)", "-1"},
        Case{"Ctg45", "ctg(45)", "1"}, Case{"Ctg90", "ctg(90)", "0"},
        Case{"SinOfNegative", "sin(-30)", "-0.5"}, Case{"SinPastAFullTurn", "sin(390)", "0.5"},
        Case{"Sin270", "sin(270)", "-1"}, Case{"Cos270", "cos(270)", "0"},
        Case{"Cos120", "cos(120)", "-0.5"}, Case{"TanOfNegative", "tan(-45)", "-1"},
        Case{"Sin45IsTheRootOfAHalf", "sin(45)", "0.707106781186548"},
        Case{"Cos225", "cos(225)", "-0.707106781186548"},
        Case{"Tan60", "tan(60)", "1.73205080756888"}, Case{"Sin1", "sin(1)", "0.0174524064372835"},
        Case{"Tan89", "tan(89)", "57.2899616307594"}, Case{"Ctg1", "ctg(1)", "57.2899616307594"},
        // 10^20 mod 360 is 280, exactly.
        Case{"HugeAngle", "sin(100000000000000000000)", "-0.984807753012208"},
        Case{"HugeAngleCosine", "cos(100000000000000000000)", "0.17364817766693"},
        Case{"Tan270IsNotFinite", "tan(270)", ""}, Case{"Ctg180IsNotFinite", "ctg(180)", ""},
        Case{"ExactValueInASum", "2sin(30)+3^2", "10"}),
    CaseName);

// What Chinese input methods type: the ideographic full stop, the multiplication, division and
// minus signs, and the Unicode spaces, all as the calculator and varnomel-cli read them.
INSTANTIATE_TEST_SUITE_P(
    ChineseInput, Evaluates,
    testing::Values(Case{"IdeographicFullStop", "1\u30025+1", "2.5"},
                    Case{"TimesSignAndFullWidth", "\uff081\uff0b2\uff09\u00d73", "9"},
                    Case{"DivisionSign", "6\u00f74", "1.5"}, Case{"MinusSign", "5\u22122", "3"},
                    Case{"MinusSignAfterTimes", "2\u00d7\u22123", "-6"},
                    Case{"NoBreakSpace", "1\u00a0000", "1000"},
                    Case{"ThinSpaces", "2\u2009\u00d7\u20093", "6"},
                    Case{"NarrowAndMathematicalSpaces", "1\u202f+\u205f1", "2"},
                    Case{"ZeroWidthSpace", "1\u200b2", "12"},
                    Case{"EnQuadToHairSpace", "1\u2000\u2001\u200a2", "12"},
                    // Only those code points: the next ones stay plain characters.
                    Case{"ZeroWidthJoinerStays", "1\u200c2", "0"},
                    Case{"MiddleDotStays", "2\u00b73", "0"},
                    // An overlong form of the times sign is not one.
                    Case{"OverlongTimesSignStays",
                         "2\xe0\x83\x97"
                         "3",
                         "0"}),
    CaseName);

std::string Repeat(std::string_view piece, size_t n) {
  std::string s;
  s.reserve(piece.size() * n);
  for (size_t i = 0; i < n; ++i) s += piece;
  return s;
}

// N8: one hundred nested forms are fine, the hundred-and-first is too deep.
TEST(EvaluatorDepth, OneHundredNestedFormsAreTheLimit) {
  EXPECT_EQ(EvaluateExpression(Repeat("sin(", 100) + "0" + Repeat(")", 100)), "0");
  EXPECT_EQ(EvaluateExpression(Repeat("sin(", 101) + "0" + Repeat(")", 101)), "");
  EXPECT_NE(EvaluateExpression(Repeat("cos(", 100) + "0" + Repeat(")", 100)), "");
  EXPECT_EQ(EvaluateExpression(Repeat("cos(", 101) + "0" + Repeat(")", 101)), "");
  // The depth is that of the evaluations: the sine forms are reduced first, each cosine inside
  // the innermost sine's argument, so 120 alternating levels need only 61 evaluations.
  EXPECT_NE(EvaluateExpression(Repeat("sin(cos(", 60) + "0" + Repeat(")", 120)), "");
  // Groups are not function forms: any depth of them is fine.
  EXPECT_EQ(EvaluateExpression(Repeat("(", 5000) + "1+1" + Repeat(")", 5000)), "2");
}

// The degree functions against long double arithmetic on the same exactly reduced angle: a wrong
// fold (a sign, a quadrant, a co-function) is off by far more than the tolerance.
TEST(DegreeFunctions, AgreeWithLongDoubleArithmetic) {
  constexpr long double kPi = 3.141592653589793238462643383279502884L;
  std::vector<double> angles;
  for (int quarter = -4 * 800; quarter <= 4 * 800; ++quarter) angles.push_back(quarter / 4.0);
  std::mt19937_64 random(3);
  for (int i = 0; i < 2000; ++i) {
    angles.push_back(std::ldexp(static_cast<double>(random() >> 11), -53) * 720 - 360);
    angles.push_back(static_cast<double>(random() >> 11) * 1e5);  // far past a full turn
  }
  for (double x : angles) {
    const long double r = std::fmod(static_cast<long double>(x), 360.0L) * kPi / 180;
    const long double expected[] = {std::sin(r), std::cos(r), std::tan(r), 1 / std::tan(r)};
    const double got[] = {SineOfDegrees(x), CosineOfDegrees(x), TangentOfDegrees(x),
                          CotangentOfDegrees(x)};
    for (int f = 0; f < 4; ++f) {
      if (std::fabs(expected[f]) > 1e12) continue;  // at a pole
      const long double tolerance = 9e-16L * std::fmax(1.0L, std::fabs(expected[f]));
      EXPECT_NEAR(static_cast<long double>(got[f]), expected[f], tolerance)
          << "function " << f << " of " << x << " degrees";
    }
  }
}

TEST(DegreeFunctions, ExactAtTheMultiplesOf30And45) {
  for (int k = -20; k <= 20; ++k) {
    const double turn = 360.0 * k, half = 180.0 * k;
    EXPECT_EQ(SineOfDegrees(half), 0) << k;
    EXPECT_EQ(CosineOfDegrees(90 + half), 0) << k;
    EXPECT_EQ(SineOfDegrees(90 + turn), 1) << k;
    EXPECT_EQ(CosineOfDegrees(180 + turn), -1) << k;
    EXPECT_EQ(TangentOfDegrees(45 + half), 1) << k;
    EXPECT_EQ(TangentOfDegrees(-45 + half), -1) << k;
    EXPECT_EQ(CotangentOfDegrees(135 + half), -1) << k;
    EXPECT_EQ(CotangentOfDegrees(90 + half), 0) << k;
    EXPECT_TRUE(std::isinf(TangentOfDegrees(90 + half))) << k;
    EXPECT_TRUE(std::isinf(CotangentOfDegrees(half))) << k;
    EXPECT_EQ(NumberToText(SineOfDegrees(30 + turn)), "0.5") << k;
    EXPECT_EQ(NumberToText(CosineOfDegrees(60 + turn)), "0.5") << k;
    EXPECT_EQ(NumberToText(SineOfDegrees(45 + turn)), "0.707106781186548") << k;
  }
  EXPECT_TRUE(std::isnan(SineOfDegrees(INFINITY)));
  EXPECT_TRUE(std::isnan(CosineOfDegrees(NAN)));
}

TEST(EvaluatorParts, ReduceParenthesesAndEvaluateFlat) {
  EXPECT_EQ(ReduceParentheses("(1+2)*(3-5)"), "-6");
  EXPECT_EQ(ReduceParentheses("(1"), "");
  EXPECT_EQ(ReduceParentheses("1)+1"), "2");  // no "(" left: the ")" is a plain character
  EXPECT_EQ(ReduceParentheses("(0-2)"), "-2");
  EXPECT_EQ(EvaluateFlat("-2^2"), "-4");
  EXPECT_EQ(EvaluateFlat("007"), "007");
  EXPECT_EQ(EvaluateFlat(""), "");
  EXPECT_EQ(EvaluateFlat("1+2*3-4/2"), "5");
  // The private mark has no meaning in a text given from outside.
  EXPECT_EQ(EvaluateFlat(std::string(1, kEvaluatorSignMark) + "2*3"), "6");
}

}  // namespace
}  // namespace varnomel
