// 人民币大写 both ways: each amount written as a bill writes it, by every rule for the zeros, 整 and
// the sign, and each of those texts read back by the quantity reader as the same amount.
#include "core/money/cnyupper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/text/numbertext.h"

namespace varnomel {
namespace {

struct UpperCase {
  const char* name;
  double amount;
  const char* upper;
};

void PrintTo(const UpperCase& c, std::ostream* out) { *out << c.name; }

// The amount in 分, rounded on its decimal text as the program rounds it (0.285 is 29 分 though
// the double below it times 100 is 28.4999…).
long long Cents(double yuan) {
  NumberFormat cents;
  cents.decimals = 2;
  return std::llround(std::stod(Format(yuan, cents)) * 100);
}

class CnyUpperTable : public testing::TestWithParam<UpperCase> {};

TEST_P(CnyUpperTable, WritesTheAmount) {
  const CnyUpper upper = CnyUppercase(GetParam().amount);
  ASSERT_TRUE(upper.ok());
  EXPECT_EQ(upper.text, GetParam().upper);
}

TEST_P(CnyUpperTable, ReadsItBack) {
  const QuantityReading r = ReadYuanAmount(GetParam().upper);
  ASSERT_EQ(r.state, QuantityState::kRead) << "fault " << static_cast<int>(r.refusal.fault)
                                           << " at " << r.refusal.position;
  EXPECT_EQ(Cents(r.value), Cents(GetParam().amount));
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, CnyUpperTable,
    testing::Values(
        // The amounts the program's users write most.
        UpperCase{"YuanJiaoFen", 1234.56, "壹仟贰佰叁拾肆元伍角陆分"},
        UpperCase{"WholeHundredEndsWithZheng", 100, "壹佰元整"},
        UpperCase{"ZerosInsideAndBeforeFen", 1005.07, "壹仟零伍元零柒分"},
        UpperCase{"JiaoAloneNoYuanNoZheng", 0.5, "伍角"},
        UpperCase{"NegativeEndingAtJiao", -3.20, "负叁元贰角"},
        UpperCase{"HundredMillion", 100000000, "壹亿元整"},
        // (一) a zero between digits is 零.
        UpperCase{"AnnexZeroBetweenDigits", 1409.50, "壹仟肆佰零玖元伍角"},
        UpperCase{"ZeroAtTheTens", 305, "叁佰零伍元整"},
        // (二) several zeros in a row are one 零.
        UpperCase{"AnnexZerosInARow", 6007.14, "陆仟零柒元壹角肆分"},
        UpperCase{"ThreeZerosInARow", 10001, "壹万零壹元整"},
        // (三) the 元 digit 0 before a 角: one 零; the 万 digit 0 before a 仟: none.
        UpperCase{"AnnexYuanDigitZeroBeforeJiao", 1680.32, "壹仟陆佰捌拾元零叁角贰分"},
        UpperCase{"AnnexWanDigitZeroBeforeQian", 107000.53, "壹拾万柒仟元零伍角叁分"},
        UpperCase{"TensOfYuanAndJiao", 10.5, "壹拾元零伍角"},
        UpperCase{"WanWrittenThenQian", 25000, "贰万伍仟元整"},
        // (四) the 角 digit 0 before a 分: 零 after 元.
        UpperCase{"AnnexJiaoZeroBeforeFen", 16309.02, "壹万陆仟叁佰零玖元零贰分"},
        UpperCase{"YuanDigitAndJiaoZeroBeforeFen", 10.07, "壹拾元零柒分"},
        // Zeros between the 万 and 亿 sections.
        UpperCase{"ZerosThatBeginASection", 100500, "壹拾万零伍佰元整"},
        UpperCase{"AWholeZeroSectionInside", 100000001, "壹亿零壹元整"},
        UpperCase{"ZeroSectionThenThousands", 100001000, "壹亿零壹仟元整"},
        UpperCase{"ZeroAtTheStartOfTheWanSection", 100010000, "壹亿零壹万元整"},
        UpperCase{"TensOfWanAfterYi", 100100000, "壹亿零壹拾万元整"},
        UpperCase{"ThousandsOfWanAfterYi", 110000000, "壹亿壹仟万元整"},
        UpperCase{"TenThousand", 10000, "壹万元整"},
        UpperCase{"TensOfYi", 1234567890, "壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元整"},
        UpperCase{"TheLargestAmount", 999999999999.99,
                  "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        // 整, the cents and the sign.
        UpperCase{"TenIsYiShi", 10, "壹拾元整"},
        UpperCase{"FenAlone", 0.07, "柒分"},
        UpperCase{"JiaoAndFenWithoutYuan", 0.56, "伍角陆分"},
        UpperCase{"Zero", 0, "零元整"},
        UpperCase{"OneYuanAndFenOnly", 1.01, "壹元零壹分"},
        UpperCase{"RoundedUpToTheFen", 2.345, "贰元叁角伍分"},
        UpperCase{"RoundedIntoTheNextYuan", 9.999, "壹拾元整"},
        UpperCase{"DoubleOfATenthRoundsAsWritten", 0.285, "贰角玖分"},
        UpperCase{"NegativeWithFen", -1005.07, "负壹仟零伍元零柒分"},
        UpperCase{"NegativeWhole", -100, "负壹佰元整"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CnyUppercase, TooLargeOrNoNumberIsNoText) {
  EXPECT_EQ(CnyUppercase(1e12).fault, CnyUpperFault::kTooLarge);
  EXPECT_EQ(CnyUppercase(-1e12).fault, CnyUpperFault::kTooLarge);
  // Rounded to the 分 it reaches 1 万亿.
  EXPECT_EQ(CnyUppercase(999999999999.996).fault, CnyUpperFault::kTooLarge);
  EXPECT_EQ(CnyUppercase(std::numeric_limits<double>::infinity()).fault,
            CnyUpperFault::kNotFinite);
  EXPECT_EQ(CnyUppercase(std::nan("")).fault, CnyUpperFault::kNotFinite);
  EXPECT_EQ(CnyUppercase(1e12).text, "");
  // No amount at all has no sign.
  EXPECT_EQ(CnyUppercase(-0.001).text, "零元整");
}

// The other forms the rules allow, and the older characters, read as the same amount.
TEST(ReadYuanAmount, TheFormsTheRulesAllowToo) {
  const struct {
    const char* text;
    double amount;
  } cases[] = {
      {"壹拾万零柒仟元伍角叁分", 107000.53}, {"壹仟陆佰捌拾元叁角贰分", 1680.32},
      {"壹仟肆佰零玖元伍角整", 1409.5},      {"壹佰元正", 100},
      {"貳拾圆整", 20},                      {"陸萬元整", 60000},
      {"壹億元整", 1e8},                     {"1234.56", 1234.56},
      {"3块5", 3.5},                         {"1.5万", 15000},
  };
  for (const auto& c : cases) {
    const QuantityReading r = ReadYuanAmount(c.text);
    ASSERT_EQ(r.state, QuantityState::kRead) << c.text;
    EXPECT_EQ(Cents(r.value), Cents(c.amount)) << c.text;
  }
  EXPECT_EQ(ReadYuanAmount("壹佰美元").state, QuantityState::kRefused);
}

// The find box's question for the uppercase: the word at either end of an amount.
TEST(ReadUppercaseQuestion, TheWordBeforeOrAfterAnAmount) {
  const struct {
    const char* query;
    double amount;
  } questions[] = {{"1234.56 大写", 1234.56}, {"大写 1234.56", 1234.56}, {"3块5大写", 3.5},
                   {" 人民币大写100 ", 100},  {"大写　1.5万", 15000}};
  for (const auto& q : questions) {
    const std::optional<QuantityReading> r = ReadUppercaseQuestion(q.query);
    ASSERT_TRUE(r) << q.query;
    ASSERT_EQ(r->state, QuantityState::kRead) << q.query;
    EXPECT_EQ(Cents(r->value), Cents(q.amount)) << q.query;
  }
  for (const char* none : {"1234.56", "大写", "大写 ", "12大写34", "大写字母"})
    EXPECT_FALSE(ReadUppercaseQuestion(none).has_value() &&
                 ReadUppercaseQuestion(none)->state == QuantityState::kRead)
        << none;
  EXPECT_FALSE(ReadUppercaseQuestion("1234.56"));
  EXPECT_FALSE(ReadUppercaseQuestion("大写"));
  EXPECT_EQ(ReadUppercaseQuestion("大写 12+")->state, QuantityState::kIncomplete);
  EXPECT_EQ(ReadUppercaseQuestion("大写 abc")->state, QuantityState::kRefused);
}

}  // namespace
}  // namespace varnomel
