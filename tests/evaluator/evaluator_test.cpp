#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/evaluator.h"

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
        Case{"NestedFunction", "sin(cos(0))", "0.0174524064372847"},
        Case{"NameWithoutParenthesis", "sin30", "sin30"}),
    CaseName);

// N1: every written value has 15 significant digits, plain positional, no "-0".
INSTANTIATE_TEST_SUITE_P(
    WrittenValues, Evaluates,
    testing::Values(Case{"TenthsAddUp", "0.1+0.2", "0.3"},
                    Case{"LargePowerHasNoExponent", "2^100", "1267650600228230000000000000000"},
                    Case{"ThirdHasFifteenDigits", "1/3", "0.333333333333333"},
                    Case{"Cos90ShowsTheShortPi", "cos(90)", "-0.000000000000103633598160032"},
                    Case{"Sin30", "sin(30)", "0.50000000000003"},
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
                    Case{"CtgOfZeroTangent", "ctg(0.0)", ""}),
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
INSTANTIATE_TEST_SUITE_P(
    WrittenBackSigns, Evaluates,
    testing::Values(
        Case{"NegativeGroupSquared", "(-2)^2", "4"}, Case{"DifferenceSquared", "(1-3)^2", "4"},
        Case{"ProductOfNegativeSquare", "3*(-2)^2", "12"},
        Case{"TimesNegativeGroup", "2*(1-4)", "-6"}, Case{"MinusNegativeGroup", "5-(0-2)", "7"},
        Case{"NegativeGroups", "(0-3)(0-2)", "6"}, Case{"MinusGroupSquared", "-(2)^2", "-4"},
        Case{"MinusNegativeGroupSquared", "-(-2)^2", "-4"},
        Case{"PowerOfMinusNegativeGroup", "3^-(0-2)", "9"},
        Case{"NegativeFunctionSquared", "sin(0-30)^2", "0.25000000000003"},
        Case{"SameAsNegativeArgument", "sin(-30)^2", "0.25000000000003"},
        Case{"TimesMinusNegativeGroup", "2*-(0-3)", "6"},
        Case{"NegativeCubeAfterSign", "2*-(0-2)^3", "16"},
        Case{"NegativeGroupAlone", "(0-2)", "-2"},
        Case{"NegativeGroupTwiceWrapped", "((0-2))", "-2"},
        Case{"NegativeFunctionValueAsArgument", "cos(sin(0-30)*0-60)", "0.49999999999994"},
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
                                         Case{"OtherCharactersInText", "米(1)", "米1"},
                                         Case{"NoBreakSpaceIsPlain", "1\u00a0+1", "1"}),
                         CaseName);

// N9 and the literal consequences of the steps.
INSTANTIATE_TEST_SUITE_P(
    TextRules, Evaluates,
    testing::Values(
        Case{"Tan90Point0IsNotTheText90", "tan(90.0)", "-9649380295141.23"},
        Case{"Tan090IsNotTheText90", "tan(090)", "-9649380295141.23"},
        Case{"TanOfGroup90", "tan((90))", ""},
        Case{"Ctg45IsTheReciprocalOfTheTangentText", "ctg(45)", "0.9999999999999"},
        Case{"CtgOfZeroText", "ctg(1-1)", ""},
        Case{"SinOfShortPi", "sin(180)", "-0.000000000000207267196320065"},
        Case{"Tan45", "tan(45)", "1.0000000000001"}, Case{"EmptyProductOperand", "3*", "0"},
        Case{"EmptyQuotientOperand", "3/", ""}, Case{"GroupKeepsItsText", "(007)", "007"},
        Case{"GroupsJoinAcrossAPoint", "(1).(2)", "1.2"},
        Case{"PointNeverMultiplies", "2.(3)", "2.3"},
        Case{"LetterBeforeGroupDoesNotMultiply", "a(2)", "a2"},
        Case{"GroupBeforeLetterMultiplies", "(2)a", "0"}, Case{"SineWithoutClose", ")sin(1", "0"},
        Case{"StrayCloseBeforeOpen", "(1))(2)sin(5", ""},
        Case{"StrayCloseIsPlainWhenNoOpenFollows", "(1))sin(5", "0.0871557427476639"},
        Case{"Exp1", "e(1)", "2.71828182845905"}, Case{"LnBeforeE", "ln(e(2))", "2"},
        Case{"FunctionInsideWord", "the(0)", "th1"},
        Case{"FunctionsInTableOrder", "cos(sin(90)*60)", "0.49999999999994"},
        Case{"DegreesConstant", "cos(60)", "0.49999999999994"},
        // The first term of a sum is read from its own text, a group's value from
        // the fifteen digits written for it.
        Case{"FirstTermReadInFull", "1.0000000000000045+0.0000000000000006", "1.00000000000001"},
        Case{"GroupValueReadAsWritten", "(1.0000000000000045+0)+0.0000000000000006", "1"}),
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
