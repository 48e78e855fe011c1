// The quantity reader over the shipped catalogue: every form it reads with its value, the texts
// that are only the beginning of a quantity, and every refusal with its position and reason.
#include "core/text/quantity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/shippedcatalogue.h"
#include "core/catalogue/unitnames.h"
#include "core/config/configfile.h"
#include "core/money/rates.h"

namespace varnomel {
namespace {

constexpr int kLength = 1, kArea = 2, kVolume = 3, kTemperature = 4, kMass = 5, kEnergy = 9,
              kTime = 14, kSpeed = 13, kStorage = 11, kPower = 21, kAngle = 22, kDataRate = 24,
              kMoney = 26;

// The shipped catalogue, with a day's rates for the currencies (1 EUR = 7.5 CNY = 1.05 USD).
class Catalogue {
 public:
  Catalogue() {
    for (int n = 1; n <= kCategoryCount; ++n) {
      Category category = LoadCategory(ShippedCatalogue(), n);
      if (n == kMoney) {
        ReferenceRates rates;
        rates.date = "2027-01-04";
        rates.currencies = {{"EUR", "1", 1}, {"CNY", "7.5", 7.5}, {"USD", "1.05", 1.05},
                            {"JPY", "160", 160}, {"GBP", "0.85", 0.85}};
        category = CurrencyCategory(rates);
      }
      lexicon_.setUnits(category);
    }
  }
  const UnitLexicon& lexicon() const { return lexicon_; }
  const Category& category(int n) const { return *lexicon_.category(n); }
  int unit(int n, std::string_view name) const {
    for (const Unit& u : category(n).units)
      if (u.name == name) return u.index;
    ADD_FAILURE() << "no unit " << name << " in category " << n;
    return 0;
  }
  QuantityReading read(std::string_view text, int n, std::string_view unitName) const {
    return ReadQuantity(text, category(n), unit(n, unitName), lexicon_);
  }

 private:
  UnitLexicon lexicon_;
};

const Catalogue& Shipped() {
  static const Catalogue catalogue;
  return catalogue;
}

struct ReadCase {
  const char* name;
  int category;
  const char* unit;  // the field read for
  const char* text;
  double value;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.text; }

class Reads : public testing::TestWithParam<ReadCase> {};

TEST_P(Reads, AsMeant) {
  const ReadCase& c = GetParam();
  const QuantityReading r = Shipped().read(c.text, c.category, c.unit);
  ASSERT_EQ(r.state, QuantityState::kRead)
      << c.text << ": fault " << static_cast<int>(r.refusal.fault) << " at "
      << r.refusal.position << " (" << r.refusal.word << ")";
  EXPECT_NEAR(r.value, c.value, std::abs(c.value) * 1e-12 + 1e-12) << c.text;
}

// The ten texts that fields used to turn into other numbers without a word, each as meant; the
// program's own output forms, pasted back; and every form of number and amount.
INSTANTIATE_TEST_SUITE_P(
    Texts, Reads,
    testing::Values(
        ReadCase{"ChiAndCunSum", kLength, "市尺", "5尺3寸", 5.3},
        ReadCase{"JinAndLiangSum", kMass, "市斤", "1斤2两", 1.2},
        ReadCase{"FeetAndInchesWithMarks", kLength, "英尺", "5'11\"", 5 + 11.0 / 12},
        ReadCase{"AFraction", kLength, "米", "1/3", 1.0 / 3},
        ReadCase{"AProduct", kLength, "米", "2*3", 6},
        ReadCase{"ENotation", kLength, "米", "1e3", 1000},
        ReadCase{"IdeographicFullStopAsPoint", kLength, "米", "1。5", 1.5},
        ReadCase{"FullWidthDigits", kLength, "米", "１２３", 123},
        ReadCase{"FullWidthMinusInCelsiusStaysNegative", kTemperature, "摄氏度", "－30", -30},
        ReadCase{"FullWidthCommaGroupingThousands", kLength, "米", "1，000", 1000},
        ReadCase{"GroupedResultPastedBack", kLength, "米", "1,234.5", 1234.5},
        ReadCase{"ENotationResultPastedBack", kLength, "米", "1.5E-3", 0.0015},
        ReadCase{"BigENotationResultPastedBack", kLength, "米", "1.23457E+10", 1.23457e10},
        ReadCase{"BlanksAroundIgnored", kTemperature, "摄氏度", " 36.6 ", 36.6},
        ReadCase{"CelsiusMarkOfItsOwnScale", kTemperature, "摄氏度", "36.6℃", 36.6},
        ReadCase{"ResultWithUnitPastedBack", kLength, "米", "12,345.7 厘米", 123.457},
        ReadCase{"TenThousandFormPastedBack", kLength, "米", "12.3457万", 123457},
        ReadCase{"HundredMillionFormPastedBack", kLength, "米", "1,234.57亿", 123457000000},
        // Digits and marks.
        ReadCase{"FullWidthPoint", kLength, "米", "１．５", 1.5},
        ReadCase{"FullWidthSpacesAroundTokens", kLength, "米", "　３　米　", 3},
        ReadCase{"MinusSign", kLength, "米", "−2", -2},
        ReadCase{"SmallHyphenMinus", kLength, "米", "﹣2", -2},
        ReadCase{"ChineseMinusWord", kLength, "米", "负3", -3},
        ReadCase{"PlusSign", kLength, "米", "+4", 4},
        ReadCase{"LeadingPoint", kLength, "米", ".5", 0.5},
        ReadCase{"GroupsOfThree", kLength, "米", "1,234,567", 1234567},
        ReadCase{"EmptyIsZero", kLength, "米", "", 0},
        // Number forms.
        ReadCase{"TimesTenToThePower", kLength, "米", "1.5×10^3", 1500},
        ReadCase{"TimesTenSuperscript", kLength, "米", "1.5×10³", 1500},
        ReadCase{"NegativeSuperscript", kLength, "米", "2×10⁻³", 0.002},
        ReadCase{"Percent", kLength, "米", "50%", 0.5},
        ReadCase{"TenThousand", kLength, "米", "1.5万", 15000},
        ReadCase{"HundredMillion", kLength, "米", "2亿", 2e8},
        ReadCase{"MixedNumber", kLength, "米", "1 1/2", 1.5},
        ReadCase{"VulgarHalf", kLength, "米", "½", 0.5},
        ReadCase{"WholeAndVulgarThird", kLength, "米", "2⅓", 2 + 1.0 / 3},
        ReadCase{"VulgarEighthOfAUnit", kLength, "英寸", "¾英寸", 0.75},
        // Chinese numerals.
        ReadCase{"ChineseDecimalPoint", kLength, "米", "三点五", 3.5},
        ReadCase{"ChineseFraction", kLength, "米", "三分之一", 1.0 / 3},
        ReadCase{"ChinesePercent", kLength, "米", "百分之五十", 0.5},
        ReadCase{"DigitsWithChineseGroups", kLength, "米", "3万5千", 35000},
        ReadCase{"ZeroInside", kLength, "米", "一百零五", 105},
        ReadCase{"TenAtTheStart", kLength, "米", "十二", 12},
        ReadCase{"LiangAsTwo", kLength, "米", "两千", 2000},
        ReadCase{"SpokenTenthsAfterWan", kLength, "米", "三万五", 35000},
        ReadCase{"SpokenTenthsAfterBai", kLength, "米", "一百五", 150},
        ReadCase{"FinancialForms", kLength, "米", "壹仟贰佰叁拾肆", 1234},
        ReadCase{"WanYi", kLength, "米", "1万亿", 1e12},
        ReadCase{"YiAndWan", kLength, "米", "三亿五千万", 350000000},
        ReadCase{"ChineseDigitString", kLength, "米", "二〇二七", 2027},
        ReadCase{"ChineseDecimalBeforeWan", kLength, "米", "三点五万", 35000},
        ReadCase{"HalfAJin", kMass, "市斤", "半斤", 0.5},
        ReadCase{"AJinAndAHalf", kMass, "市斤", "一斤半", 1.5},
        ReadCase{"ThreeAndAHalfHours", kTime, "小时", "三个半小时", 3.5},
        ReadCase{"MeasureWordBeforeUnit", kTime, "分钟", "3个小时", 180},
        ReadCase{"TwoLiangIsTheUnit", kMass, "市斤", "二两", 0.2},
        ReadCase{"TwoJinWithLiangAsNumeral", kMass, "市斤", "两斤", 2},
        // Arithmetic.
        ReadCase{"Precedence", kLength, "米", "1+2*3", 7},
        ReadCase{"Brackets", kLength, "米", "(1+2)*3", 9},
        ReadCase{"PowerBeforeMinus", kLength, "米", "-2^2", -4},
        ReadCase{"PowerRightToLeft", kLength, "米", "2^3^2", 512},
        ReadCase{"ChineseOperators", kLength, "米", "6÷4×2", 3},
        ReadCase{"FieldTextRulesAreNotTheCalculators", kLength, "米", "1/3*3", 1},
        ReadCase{"QuantitiesSubtracted", kLength, "米", "1米 - 5厘米", 0.95},
        ReadCase{"NumberTimesQuantity", kLength, "市尺", "2 × 3尺", 6},
        ReadCase{"QuantityOverNumber", kLength, "市尺", "3尺/2", 1.5},
        ReadCase{"NumberInASumIsInTheFieldsUnit", kLength, "厘米", "1米+5", 105},
        ReadCase{"BracketedNumberWithUnit", kLength, "厘米", "(1+2)米", 300},
        // Units: names, short names and symbols, resolved in the field's category.
        ReadCase{"UnitOfTheField", kLength, "厘米", "3米", 300},
        ReadCase{"BracketPartOfAName", kLength, "米", "2公里", 2000},
        ReadCase{"ChineseKiloIsTheUnitPrefix", kLength, "米", "5千米", 5000},
        ReadCase{"SymbolsAnyCase", kLength, "米", "2 KM", 2000},
        ReadCase{"EnglishName", kLength, "米", "3 feet", 0.9144},
        ReadCase{"ShortFormInLength", kLength, "米", "3分", 0.01},
        ReadCase{"ShortFormInTime", kTime, "秒", "3分", 180},
        ReadCase{"ShortFormInMass", kMass, "克", "3分", 1.5},
        ReadCase{"UnitWhoseNameBeginsWithANumeral", kAngle, "度", "100百分度", 90},
        ReadCase{"AliasGongfen", kLength, "米", "175公分", 1.75},
        // Names people say, each in its own category.
        ReadCase{"AliasPingmi", kArea, "平方米", "90平米", 90},
        ReadCase{"AliasPingfangAlone", kArea, "平方米", "120平方", 120},
        ReadCase{"AliasFangOfVolume", kVolume, "升", "2方", 2000},
        ReadCase{"AliasDakaOfEnergy", kEnergy, "千焦", "100大卡", 418.68},
        ReadCase{"AliasDuDianOfEnergy", kEnergy, "千焦", "1度电", 3600},
        ReadCase{"AliasDuOfEnergy", kEnergy, "千焦", "2度", 7200},
        ReadCase{"AliasPiOfPower", kPower, "瓦", "1.5匹", 1103.248125},
        ReadCase{"AliasKilometresPerHour", kSpeed, "米/秒", "36公里/小时", 10},
        ReadCase{"AliasMilesPerHour", kSpeed, "千米/时", "60英里/小时", 96.56064},
        ReadCase{"AliasPlural", kLength, "厘米", "2 inches", 5.08},
        ReadCase{"AliasPoundsOfMass", kMass, "克", "2 pounds", 907.18474},
        ReadCase{"AliasPoundsOfMoney", kMoney, "人民币", "2 pounds", 2 / 0.85 * 7.5},
        ReadCase{"AliasDollarsWithCapitals", kMoney, "人民币", "10 Dollars", 10 / 1.05 * 7.5},
        ReadCase{"AliasDaoOfMoney", kMoney, "人民币", "100刀", 100 / 1.05 * 7.5},
        ReadCase{"AliasFOfTemperature", kTemperature, "摄氏度", "212F", 100},
        ReadCase{"AliasCOfTemperature", kTemperature, "华氏度", "100 C", 212},
        ReadCase{"AliasDegreesFahrenheit", kTemperature, "摄氏度", "32 degrees Fahrenheit", 0},
        ReadCase{"AliasGallons", kVolume, "升", "1 gallons", 3.785411784},
        ReadCase{"AliasQianzhaoOfDataRates", kDataRate, "兆比特/秒", "1千兆", 1000},
        ReadCase{"AliasZhaoOfStorage", kStorage, "字节", "2兆", 2e6},
        ReadCase{"AliasJinAndGongjin", kMass, "市斤", "1公斤3两", 2.3},
        ReadCase{"MegabyteByItsBracketPart", kStorage, "字节", "1MB", 1e6},
        ReadCase{"MebibyteByItsBracketPart", kStorage, "字节", "1MiB", 1048576},
        // Compound amounts.
        ReadCase{"FeetAndInchesInWords", kLength, "英寸", "5ft 11in", 71},
        ReadCase{"HoursAndMinutes", kTime, "分钟", "1小时30分", 90},
        ReadCase{"MetresAndCentimetres", kLength, "米", "3米20厘米", 3.2},
        ReadCase{"SmallToLarge", kLength, "米", "20厘米3米", 3.2},
        ReadCase{"DegreesMinutesSeconds", kAngle, "度", "30°15′20″", 30 + 15.0 / 60 + 20.0 / 3600},
        ReadCase{"BareDigitIsATenth", kLength, "米", "1米8", 1.8},
        ReadCase{"BareDigitsAreDecimals", kLength, "米", "1米75", 1.75},
        ReadCase{"ChineseBareDigits", kLength, "米", "一米八", 1.8},
        ReadCase{"ChiAndBareCun", kLength, "市尺", "5尺3", 5.3},
        ReadCase{"JinAndBareLiang", kMass, "市斤", "1斤2", 1.2},
        ReadCase{"BareNumberInMinutes", kTime, "分钟", "1小时30", 90},
        ReadCase{"BareNumberInInches", kLength, "英寸", "5'11", 71},
        ReadCase{"CurrencyAlias", kMoney, "人民币", "3块5", 3.5},
        ReadCase{"CurrencyOfAnotherCountry", kMoney, "人民币", "100美元", 100 / 1.05 * 7.5},
        ReadCase{"CurrencySubunits", kMoney, "人民币", "3块5毛", 3.5},
        ReadCase{"CurrencyCode", kMoney, "人民币", "10 usd", 10 / 1.05 * 7.5},
        // Amounts in financial uppercase, as bills write them.
        ReadCase{"UppercaseYuanJiaoFen", kMoney, "人民币", "壹仟贰佰叁拾肆元伍角陆分", 1234.56},
        ReadCase{"UppercaseWholeYuanWithZheng", kMoney, "人民币", "壹佰元整", 100},
        ReadCase{"UppercaseZerosInside", kMoney, "人民币", "壹仟零伍元零柒分", 1005.07},
        ReadCase{"UppercaseZhengAfterJiao", kMoney, "人民币", "叁元贰角正", 3.2},
        ReadCase{"UppercaseTraditionalYuan", kMoney, "人民币", "貳拾圆整", 20},
        ReadCase{"UppercaseInDollarsField", kMoney, "美元", "柒元伍角", 1.05},
        // Temperature: one value, in its own scale or another's.
        ReadCase{"FahrenheitInCelsiusField", kTemperature, "摄氏度", "98.6°F", 37},
        ReadCase{"KelvinMark", kTemperature, "摄氏度", "300K", 26.85},
        ReadCase{"NoMarkIsTheFieldsScale", kTemperature, "华氏度", "-40", -40},
        ReadCase{"MinusBeforeAMark", kTemperature, "华氏度", "-40℃", -40},
        ReadCase{"BodyTemperatureSpoken", kTemperature, "摄氏度", "36度5", 36.5},
        ReadCase{"AbsoluteZeroItself", kTemperature, "华氏度", "-459.67", -459.67},
        ReadCase{"ArithmeticOnPlainNumbers", kTemperature, "摄氏度", "36+0.6", 36.6}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

struct IncompleteCase {
  const char* name;
  int category;
  const char* unit;
  const char* text;
};

class Incomplete : public testing::TestWithParam<IncompleteCase> {};

TEST_P(Incomplete, WaitsForMore) {
  const IncompleteCase& c = GetParam();
  const QuantityReading r = Shipped().read(c.text, c.category, c.unit);
  EXPECT_EQ(r.state, QuantityState::kIncomplete)
      << c.text << ": fault " << static_cast<int>(r.refusal.fault) << " value " << r.value;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Incomplete,
    testing::Values(IncompleteCase{"AnOperatorAtTheEnd", kLength, "米", "1+"},
                    IncompleteCase{"AnOpenBracket", kLength, "米", "(2"},
                    IncompleteCase{"AnExponentToCome", kLength, "米", "1e"},
                    IncompleteCase{"AnExponentSignToCome", kLength, "米", "1e-"},
                    IncompleteCase{"AFractionToCome", kLength, "米", "三分之"},
                    IncompleteCase{"AMinusAlone", kLength, "米", "-"},
                    IncompleteCase{"APointAlone", kLength, "米", "."},
                    IncompleteCase{"DecimalsToCome", kLength, "米", "1."},
                    IncompleteCase{"AGroupToCome", kLength, "米", "1,"},
                    IncompleteCase{"TheBeginningOfAUnit", kArea, "平方米", "5平"},
                    IncompleteCase{"TheBeginningOfASymbol", kLength, "米", "5 fo"},
                    IncompleteCase{"AMeasureWordBeforeItsUnit", kTime, "小时", "3个"},
                    IncompleteCase{"ChineseDecimalsToCome", kLength, "米", "三点"}),
    [](const testing::TestParamInfo<IncompleteCase>& info) { return info.param.name; });

struct RefusedCase {
  const char* name;
  int category;
  const char* unit;
  const char* text;
  QuantityFault fault;
  int position;
  const char* word;
  std::vector<int> categories = {};
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.text; }

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, SaysWhereAndWhy) {
  const RefusedCase& c = GetParam();
  const QuantityReading r = Shipped().read(c.text, c.category, c.unit);
  ASSERT_EQ(r.state, QuantityState::kRefused) << c.text << " read as " << r.value;
  EXPECT_EQ(r.refusal.fault, c.fault) << c.text;
  EXPECT_EQ(r.refusal.position, c.position) << c.text;
  if (*c.word) {
    EXPECT_EQ(r.refusal.word, c.word) << c.text;
  }
  if (!c.categories.empty()) {
    EXPECT_EQ(r.refusal.categories, c.categories) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Refused,
    testing::Values(
        RefusedCase{"ACommaAsDecimalPoint", kLength, "米", "1，5",
                    QuantityFault::kCommaNotGrouping, 1, "，"},
        RefusedCase{"AGroupOfFour", kLength, "米", "1,0000", QuantityFault::kCommaNotGrouping, 1,
                    ","},
        RefusedCase{"ACommaAfterDecimals", kLength, "米", "1.5,3", QuantityFault::kCommaNotGrouping,
                    3, ","},
        RefusedCase{"TwoPoints", kLength, "米", "1.2.3", QuantityFault::kSecondPoint, 3, "."},
        RefusedCase{"AUnitOfAnotherCategory", kLength, "米", "5克", QuantityFault::kUnitOfOtherCategory,
                    1, "克", {kMass}},
        RefusedCase{"AShortNameOfSeveralOtherCategories", kVolume, "升", "3分",
                    QuantityFault::kUnitOfOtherCategory, 1, "分", {kLength, kArea, kMass, kTime, kAngle, kMoney}},
        RefusedCase{"AUnitOfSpeedInLength", kLength, "米", "5千米/时",
                    QuantityFault::kUnitOfOtherCategory, 2, "米/时", {kSpeed}},
        RefusedCase{"LiangAfterANumberInLength", kLength, "米", "3两",
                    QuantityFault::kUnitOfOtherCategory, 1, "两", {kMass}},
        RefusedCase{"ProductOfLengths", kLength, "米", "2米*3米", QuantityFault::kProduct, 2, "*"},
        RefusedCase{"QuotientOfLengths", kLength, "米", "6米/3米", QuantityFault::kQuotient, 2, "/"},
        RefusedCase{"NumberOverLength", kLength, "米", "6/3米", QuantityFault::kNumberOverQuantity,
                    1, "/"},
        RefusedCase{"PowerOfLength", kLength, "米", "3米^2", QuantityFault::kPowerOfQuantity, 2,
                    "^"},
        RefusedCase{"SumOfTemperatures", kTemperature, "摄氏度", "36℃+1℃",
                    QuantityFault::kNotAdditive, 3, "+"},
        RefusedCase{"CompoundOfTemperatures", kTemperature, "摄氏度", "36℃1K",
                    QuantityFault::kNotAdditive, 4, "K"},
        RefusedCase{"ProductWithATemperature", kTemperature, "摄氏度", "2*30℃",
                    QuantityFault::kNotAdditive, 1, "*"},
        RefusedCase{"BelowAbsoluteZeroInCelsius", kTemperature, "摄氏度", "－300",
                    QuantityFault::kBelowLowest, 0, ""},
        RefusedCase{"BelowAbsoluteZeroInKelvin", kTemperature, "开尔文", "-1",
                    QuantityFault::kBelowLowest, 0, ""},
        RefusedCase{"BelowAbsoluteZeroByAMark", kTemperature, "开尔文", "-500°F",
                    QuantityFault::kBelowLowest, 0, ""},
        RefusedCase{"AnUnknownWord", kLength, "米", "5米啊", QuantityFault::kUnknownWord, 2, "啊"},
        RefusedCase{"AnUnknownLatinWord", kLength, "米", "5 mx", QuantityFault::kUnknownWord, 2,
                    "mx"},
        RefusedCase{"AnUnknownLatinWordEndingInASymbol", kTemperature, "摄氏度", "5 abc",
                    QuantityFault::kUnknownWord, 2, "abc"},
        RefusedCase{"AUnitWithoutNumber", kLength, "米", "米", QuantityFault::kUnitWithoutNumber, 0,
                    "米"},
        RefusedCase{"TwoNumbersSideBySide", kLength, "米", "1 000", QuantityFault::kMissingOperator,
                    2, "0"},
        RefusedCase{"NumberBeforeABracket", kLength, "米", "2(3)", QuantityFault::kMissingOperator,
                    1, "("},
        RefusedCase{"AClosingBracketAlone", kLength, "米", "2)", QuantityFault::kUnexpected, 1, ")"},
        RefusedCase{"DivisionByZero", kLength, "米", "1/0", QuantityFault::kDivisionByZero, 1, "/"},
        RefusedCase{"NotFinite", kLength, "米", "10^400", QuantityFault::kNotFinite, 0, ""},
        RefusedCase{"BareNumberWithAPoint", kLength, "米", "1米7.5",
                    QuantityFault::kBareNumberDigits, 2, "7.5"},
        RefusedCase{"BareNumberAfterAUnitWithNoNext", kLength, "米", "3光年5",
                    QuantityFault::kNoNextUnit, 3, "光年"},
        RefusedCase{"ChineseNumeralsOutOfOrder", kLength, "米", "五千三千", QuantityFault::kBadNumeral,
                    3, "千"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(Refusals, ProductsNameTheCategoryTheyGive) {
  const QuantityReading r = Shipped().read("2米×3米", kLength, "米");
  ASSERT_EQ(r.state, QuantityState::kRefused);
  EXPECT_EQ(r.refusal.left, kLength);
  EXPECT_EQ(r.refusal.right, kLength);
  EXPECT_EQ(r.refusal.result, kArea);
}

TEST(Bounds, TooLongTooDeep) {
  const std::string ones(kQuantityTextLimit + 1, '1');
  EXPECT_EQ(Shipped().read(ones, kLength, "米").refusal.fault, QuantityFault::kTooLong);
  EXPECT_EQ(Shipped().read(std::string(kQuantityTextLimit, '1'), kLength, "米").state,
            QuantityState::kRead);
  const std::string deep = std::string(kQuantityDepthLimit + 1, '(') + "1" +
                           std::string(kQuantityDepthLimit + 1, ')');
  EXPECT_EQ(Shipped().read(deep, kLength, "米").refusal.fault, QuantityFault::kTooDeep);
  const std::string fifty = std::string(kQuantityDepthLimit, '(') + "1" +
                            std::string(kQuantityDepthLimit, ')');
  EXPECT_EQ(Shipped().read(fifty, kLength, "米").state, QuantityState::kRead);
  std::string powers = "2";
  for (int i = 0; i < 60; ++i) powers += "^1";
  EXPECT_EQ(Shipped().read(powers, kLength, "米").refusal.fault, QuantityFault::kTooDeep);
}

// Positions count characters as typed, not bytes.
TEST(Refusals, PositionsCountCharacters) {
  const QuantityReading r = Shipped().read("五米三米啊", kLength, "米");
  ASSERT_EQ(r.state, QuantityState::kRefused);
  EXPECT_EQ(r.refusal.position, 4);
  EXPECT_EQ(r.refusal.word, "啊");
}

// A plain number reads exactly as the field's own rule reads it, and says that it was plain.
TEST(PlainNumbers, ReadAsTheFieldAlwaysHas) {
  for (const char* text : {"0", "-5", "250", "0.1", "1234567.891", "-0.000001", "5000"}) {
    const QuantityReading r = Shipped().read(text, kLength, "米");
    double field = 0;
    ASSERT_TRUE(ReadFieldNumber(text, &field));
    EXPECT_EQ(r.state, QuantityState::kRead) << text;
    EXPECT_TRUE(r.plain) << text;
    EXPECT_EQ(r.value, field) << text;
  }
  EXPECT_FALSE(Shipped().read("5尺", kLength, "米").plain);
}

TEST(SourceUnit, IsTheFirstUnitNamed) {
  const Catalogue& c = Shipped();
  EXPECT_EQ(c.read("5尺3寸", kLength, "米").sourceUnit, c.unit(kLength, "市尺"));
  EXPECT_EQ(c.read("98.6°F", kTemperature, "摄氏度").sourceUnit, c.unit(kTemperature, "华氏度"));
  EXPECT_EQ(c.read("5", kLength, "米").sourceUnit, 0);
}

TEST(Categories, OfAQuantityWithUnits) {
  const UnitLexicon& lexicon = Shipped().lexicon();
  EXPECT_EQ(QuantityCategories("5尺3寸", lexicon), std::vector<int>{kLength});
  EXPECT_EQ(QuantityCategories("5'11\"", lexicon), (std::vector<int>{kLength, kAngle}));
  EXPECT_EQ(QuantityCategories("98.6°F", lexicon), std::vector<int>{kTemperature});
  EXPECT_EQ(QuantityCategories("3个半小时", lexicon), std::vector<int>{kTime});
  EXPECT_TRUE(QuantityCategories("5", lexicon).empty());
  EXPECT_TRUE(QuantityCategories("5尺3秒", lexicon).empty());
}

// A unit that converts nothing is named for it: a currency while there are no rates, a factor
// that is no number above 0 — never "out of range".
TEST(ConvertsNothing, NamesTheUnitAndWhy) {
  UnitLexicon lexicon;
  const Category money = CurrencyCategory(ReferenceRates{});
  ASSERT_FALSE(money.units.empty());
  lexicon.setUnits(money);
  int dollar = 0;
  for (const Unit& u : money.units)
    if (u.symbol == "USD") dollar = u.index;
  const int yuan = money.units.front().index;
  QuantityReading r = ReadQuantity("100美元", money, yuan, lexicon);
  ASSERT_EQ(r.state, QuantityState::kRefused);
  EXPECT_EQ(r.refusal.fault, QuantityFault::kNoRates);
  EXPECT_EQ(r.refusal.word, "美元");
  EXPECT_EQ(r.refusal.position, 3);
  // Into a field that converts nothing, a quantity of another unit is named by the field's unit.
  r = ReadQuantity("1000日元", money, dollar, lexicon);
  EXPECT_EQ(r.refusal.fault, QuantityFault::kNoRates);
  EXPECT_EQ(QuantityCategories("100美元", lexicon), std::vector<int>{kMoney});

  Category own;
  own.number = 27;
  own.units = {{1302, "步", 1, "1", {}, ""}, {1303, "坏", -1, "-1", {}, ""}};
  lexicon.setUnits(own);
  r = ReadQuantity("3坏", own, 1302, lexicon);
  EXPECT_EQ(r.refusal.fault, QuantityFault::kConvertsNothing);
  EXPECT_EQ(r.refusal.word, "坏");
  r = ReadQuantity("3步", own, 1303, lexicon);
  EXPECT_EQ(r.refusal.fault, QuantityFault::kConvertsNothing);
  EXPECT_EQ(r.refusal.word, "坏");
  EXPECT_EQ(r.refusal.position, 0);
}

// A temperature scale converts wherever its entry stands: the reader asks the category, not the
// slot.
TEST(Lexicon, FollowsUnitsSetAnew) {
  UnitLexicon lexicon;
  Category custom;
  custom.number = 27;
  custom.units = {{1302, "步", 1, "1", {}, ""}, {1303, "里(古)", 0.002, "0.002", {}, ""}};
  lexicon.setUnits(custom);
  EXPECT_EQ(ReadQuantity("3步", custom, 1302, lexicon).value, 3);
  EXPECT_DOUBLE_EQ(ReadQuantity("1里", custom, 1302, lexicon).value, 500);
  custom.units.pop_back();
  lexicon.setUnits(custom);
  EXPECT_EQ(ReadQuantity("1里", custom, 1302, lexicon).state, QuantityState::kRefused);
}

}  // namespace
}  // namespace varnomel
