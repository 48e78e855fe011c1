// What the find box lists first for a query over the shipped catalogue with a day's rates: the
// answers of a question, why one cannot be read, and the units found by name, alias and rank.
#include "core/find/question.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/categorysource.h"
#include "core/catalogue/unitaliases.h"
#include "core/catalogue/unitnames.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/find/find.h"
#include "core/money/rates.h"
#include "core/text/utf8.h"
#include "messages/findtext.h"
#include "messages/quantitytext.h"

namespace varnomel {
namespace {

constexpr const char* kRatesDate = "2027-01-04";

// The shipped catalogue as a fresh installation shows it, with the rates of one day
// (1 EUR = 7.5 CNY = 1.05 USD = 160 JPY = 8.2 HKD = 0.85 GBP).
class Shipped {
 public:
  Shipped()
      : file_(ConfigFile(VARNOMEL_SHIPPED_CONFIG).Load()), index_(file_), questions_(lexicon_) {
    ReferenceRates rates;
    rates.date = kRatesDate;
    rates.currencies = {{"EUR", "1", 1},     {"CNY", "7.5", 7.5}, {"USD", "1.05", 1.05},
                        {"JPY", "160", 160}, {"HKD", "8.2", 8.2}, {"GBP", "0.85", 0.85}};
    const CategorySource source(file_);
    for (int n = 1; n <= kCategoryCount; ++n) lexicon_.setUnits(source.load(n, rates));
    index_.setUnits(source.load(kCurrencyCategory, rates));
    questions_.takeCaptions(file_);
  }

  // The rows as the box lists them: answers ("5尺3寸 = 176.667 厘米"), a refusal ("refused: "
  // and why), then the matches ("category:name").
  std::vector<std::string> rows(std::string_view query, std::size_t count) const {
    std::vector<std::string> out;
    const Question q = questions_.read(query);
    const NumberFormat format = ReadGeneralSettings(file_).numberFormat();
    for (const Answer& a : q.answers)
      out.push_back(messages::AnswerText(q, a, lexicon_, format, kRatesDate));
    if (q.state == QuestionState::kRefused)
      out.push_back("refused: " + messages::QuantityRefusalText(q.refusal, q.category, [&](int n) {
                      return index_.caption(n);
                    }));
    for (const FindMatch& m : index_.find(query, count))
      out.push_back(std::to_string(m.category) + ":" + std::string(m.name));
    if (out.size() > count) out.resize(count);
    return out;
  }
  Question read(std::string_view query) const { return questions_.read(query); }
  const UnitLexicon& lexicon() const { return lexicon_; }

 private:
  ConfigSnapshot file_;
  UnitLexicon lexicon_;
  FindIndex index_;
  QuestionReader questions_;
};

const Shipped& Catalogue() {
  static const Shipped shipped;
  return shipped;
}

struct FirstRows {
  const char* name;
  const char* query;
  std::vector<std::string> rows;  // the first rows, in order
};

class FirstRowsOf : public testing::TestWithParam<FirstRows> {};

TEST_P(FirstRowsOf, AQuery) {
  const FirstRows& c = GetParam();
  EXPECT_EQ(Catalogue().rows(c.query, c.rows.size()), c.rows) << c.query;
}

INSTANTIATE_TEST_SUITE_P(
    Questions, FirstRowsOf,
    testing::Values(
        // A quantity and the unit it is wanted in, with or without a word between.
        FirstRows{"DollarsInYuan", "100美元 人民币", {"100美元 = 714.29 人民币 · 2027-01-04"}},
        FirstRows{"ChiAndCunInCentimetres", "5尺3寸 厘米", {"5尺3寸 = 176.667 厘米"}},
        FirstRows{"FahrenheitInCelsiusByItsShortName", "98.6°F 摄氏", {"98.6°F = 37 摄氏度"}},
        FirstRows{"EqualsQuestionMark", "1亩 = ? 平方米", {"1亩 = 666.667 平方米"}},
        FirstRows{"EqualsQuestionMarkTogether", "1亩=?平方米", {"1亩 = 666.667 平方米"}},
        FirstRows{"HoursAndAHalfInMinutes", "3个半小时 分钟", {"3个半小时 = 210 分钟"}},
        FirstRows{"Zhuan", "5尺转厘米", {"5尺 = 166.667 厘米"}},
        FirstRows{"Huancheng", "5尺换成厘米", {"5尺 = 166.667 厘米"}},
        FirstRows{"Huansuancheng", "5尺 换算成 厘米", {"5尺 = 166.667 厘米"}},
        FirstRows{"DengyuDuoshao", "5尺等于多少厘米", {"5尺 = 166.667 厘米"}},
        FirstRows{"ShiDuoshaoWithAQuestionMark", "5尺是多少米？", {"5尺 = 1.66667 米"}},
        FirstRows{"EnglishTo", "5 ft to cm", {"5 ft = 152.4 厘米"}},
        FirstRows{"EnglishIn", "5 ft in cm", {"5 ft = 152.4 厘米"}},
        FirstRows{"InAloneIsTheInch", "5 ft in", {"5 ft = 60 英寸"}},
        FirstRows{"CurrencyCodes", "100 usd in cny", {"100 usd = 714.29 人民币 · 2027-01-04"}},
        FirstRows{"AUnitBeginningWithANumeral", "1.5匹 千瓦", {"1.5匹 = 1.10325 千瓦"}},
        FirstRows{
            "FuelByAReciprocalRule", "7.5升/百公里 mpg", {"7.5升/百公里 = 31.3619 英里/加仑(美)"}},
        FirstRows{"ACategoryAsTheTarget",
                  "5'11\" 长度",
                  {"5'11\" = 1.8034 米", "5'11\" = 180.34 厘米", "5'11\" = 5.91667 英尺",
                   "5'11\" = 71 英寸", "5'11\" = 5.4102 市尺"}},
        // A quantity alone: the category's most used units.
        FirstRows{"AQuantityAlone",
                  "5尺3寸",
                  {"5尺3寸 = 1.76667 米", "5尺3寸 = 176.667 厘米", "5尺3寸 = 5.79615 英尺",
                   "5尺3寸 = 69.5538 英寸", "5尺3寸 = 5.3 市尺"}},
        FirstRows{"ASeparatorWithNothingAfterIt", "1斤 等于多少", {"1斤 = 0.5 千克(公斤)"}},
        FirstRows{"ATemperatureAlone",
                  "36.6 C",
                  {"36.6 C = 36.6 摄氏度", "36.6 C = 97.88 华氏度", "36.6 C = 309.75 开尔文"}},
        FirstRows{"MoneyAlone",
                  "3块5",
                  {"3块5 = 3.50 人民币 · 2027-01-04", "3块5 = 0.49 美元 · 2027-01-04"}},
        // An alias of several categories: the other side decides, or each reading is listed.
        FirstRows{"FenByTheTargetInTime", "3分 秒", {"3分 = 180 秒"}},
        FirstRows{"LiangByTheTargetInMass", "2两 克", {"2两 = 100 克"}},
        FirstRows{"LiangAsTheTarget", "1斤 两", {"1斤 = 10 市两"}},
        FirstRows{"PoundOfMass", "1 pound 克", {"1 pound = 453.592 克"}},
        FirstRows{"PoundOfMoney", "1 pound 人民币", {"1 pound = 8.82 人民币 · 2027-01-04"}},
        FirstRows{"DuOfElectricity", "100度 焦耳", {"100度 = 360,000,000 焦耳"}},
        FirstRows{"DuOfTemperature", "37度 华氏度", {"37度 = 98.6 华氏度"}},
        FirstRows{"DuOfAngles", "30度 弧度", {"30度 = 0.523599 弧度"}},
        FirstRows{"APrimeOfLengthAndOfAngles", "5' 分", {"5' = 457.2 市分", "5' = 5 分"}},
        FirstRows{"FenAloneInEveryCategory",
                  "3分",
                  {"3分 = 0.01 米", "3分 = 200 平方米", "3分 = 0.0015 千克(公斤)", "3分 = 180 秒",
                   "3分 = 0.05 度", "3分 = 0.03 人民币 · 2027-01-04"}},
        // Names people say, read in a question.
        FirstRows{"PingmiAndAcres", "100平米 亩", {"100平米 = 0.15 亩"}},
        FirstRows{"DaqiaInKilojoules", "300大卡 千焦", {"300大卡 = 1,256.04 千焦"}},
        FirstRows{"DuDianInMegajoules", "10度电 兆焦", {"10度电 = 36 兆焦"}},
        FirstRows{
            "KphAsPeopleWriteIt", "100公里/小时 英里/小时", {"100公里/小时 = 62.1371 英里/时"}},
        FirstRows{"DollarsInYen", "10 dollars 日币", {"10 dollars = 1,524 日元 · 2027-01-04"}},
        FirstRows{"DegreesFahrenheit",
                  "212 degrees fahrenheit 摄氏度",
                  {"212 degrees fahrenheit = 100 摄氏度"}},
        FirstRows{"GallonsInLitres", "2 gallons 公升", {"2 gallons = 7.57082 升"}},
        // Questions that cannot be read say why, where the matches would be.
        FirstRows{"AUnitOfAnotherCategory", "5克 厘米", {"refused: 第 2 个字符：“克”是质量的单位"}},
        FirstRows{
            "ACommaThatGroupsNothing", "1，5米 厘米", {"refused: 第 2 个字符：逗号只用作千位分隔"}},
        FirstRows{"DivisionByZero", "1米/0 厘米", {"refused: 第 3 个字符：不能除以零"}},
        FirstRows{
            "AWordThatNamesNothing", "5 furlongs 米", {"refused: 第 3 个字符：不认识“furlongs”"}},
        FirstRows{"BelowAbsoluteZero", "-500℃ 华氏度", {"refused: 低于绝对零度 (−273.15 ℃)"}},
        // Not yet a question, or no question at all: the matches only.
        FirstRows{"ANumberSoFar", "5", {}}, FirstRows{"ATargetBeingTyped", "100美元 人", {}},
        FirstRows{"ASeparatorBeingTyped", "5 ft t", {}},
        FirstRows{"AUnitNameThatBeginsWithANumeral", "两", {"5:市两"}},
        FirstRows{"ASymbolThatBeginsWithADigit", "1/s", {"23:次/秒"}}),
    [](const testing::TestParamInfo<FirstRows>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    NamesAndRanks, FirstRowsOf,
    testing::Values(
        // The names people say find their unit first.
        FirstRows{"Pingmi", "平米", {"2:平方米"}}, FirstRows{"Gongfen", "公分", {"1:厘米"}},
        FirstRows{"Daka", "大卡", {"9:千卡(国际)"}},
        FirstRows{"Kaluli", "卡路里", {"9:千卡(国际)"}}, FirstRows{"Gongsheng", "公升", {"3:升"}},
        FirstRows{"Fang", "方", {"3:立方米"}}, FirstRows{"Pi", "匹", {"21:马力(米制)"}},
        FirstRows{"Gongli", "公里", {"1:千米(公里)"}},
        FirstRows{"KilometresPerHour", "公里/小时", {"13:千米/时"}},
        FirstRows{"MilesPerHour", "英里/小时", {"13:英里/时"}},
        FirstRows{"NauticalMilesPerHour", "海里/时", {"13:节"}},
        FirstRows{"Gangbi", "港币", {"26:港元"}}, FirstRows{"Meijin", "美金", {"26:美元"}},
        FirstRows{"Ribi", "日币", {"26:日元"}}, FirstRows{"Kuai", "块", {"26:人民币"}},
        FirstRows{"Yuan", "元", {"26:人民币"}}, FirstRows{"Mu", "亩", {"2:亩"}},
        FirstRows{"Fendi", "分地", {"2:分(0.1亩)"}}, FirstRows{"Qing", "顷", {"2:市顷"}},
        FirstRows{"Gongjin", "公斤", {"5:千克(公斤)"}}, FirstRows{"Qian", "钱", {"5:市钱"}},
        FirstRows{"Huashi", "华氏", {"4:华氏度"}}, FirstRows{"Sheshi", "摄氏", {"4:摄氏度"}},
        FirstRows{"Kaishi", "开氏", {"4:开尔文"}}, FirstRows{"Dollar", "dollar", {"26:美元"}},
        FirstRows{"Dollars", "dollars", {"26:美元"}}, FirstRows{"Inches", "inches", {"1:英寸"}},
        FirstRows{"Feet", "feet", {"1:英尺"}}, FirstRows{"Miles", "miles", {"1:英里"}},
        FirstRows{"Ounces", "ounces", {"5:盎司(常衡)"}},
        FirstRows{"Gallons", "gallons", {"3:美制加仑"}},
        FirstRows{"DegreesFahrenheit", "degrees fahrenheit", {"4:华氏度"}},
        FirstRows{"PinyinOfAnAlias", "pingmi", {"2:平方米"}},
        // An alias of several units lists each, the most needed first.
        FirstRows{"PoundsOfMassAndOfMoney", "pounds", {"5:磅", "26:英镑"}},
        FirstRows{"DuOfEveryCategory", "度", {"4:摄氏度", "9:千瓦时(度)", "22:度"}},
        FirstRows{
            "FenOfEveryCategory", "分", {"14:分钟", "2:分(0.1亩)", "1:市分", "5:市分", "22:分"}},
        FirstRows{"LiangIsTheUnit", "两", {"5:市两"}},
        // The unit meant first: an exact match, then the more needed unit.
        FirstRows{"Jin", "斤", {"5:市斤"}}, FirstRows{"JinInPinyin", "jin", {"5:市斤"}},
        FirstRows{"F", "F", {"4:华氏度"}}, FirstRows{"C", "C", {"4:摄氏度", "13:光速(真空)"}},
        FirstRows{"m", "m", {"1:米"}}, FirstRows{"g", "g", {"5:克", "12:重力加速度(g)"}},
        FirstRows{"L", "L", {"3:升"}}, FirstRows{"kg", "kg", {"5:千克(公斤)"}},
        FirstRows{
            "MiByPopularity", "米", {"1:米", "1:厘米", "1:千米(公里)", "2:平方米", "1:毫米"}}),
    [](const testing::TestParamInfo<FirstRows>& info) { return info.param.name; });

// The answer says where its quantity goes: the field of the first unit it names.
TEST(Answers, KnowTheFieldToTypeTheQuantityInto) {
  const Question q = Catalogue().read("  5尺3寸 = ? 厘米 ");
  ASSERT_EQ(q.state, QuestionState::kAnswered);
  EXPECT_EQ(q.quantity, "5尺3寸");
  ASSERT_EQ(q.answers.size(), 1u);
  const Category& length = *Catalogue().lexicon().category(1);
  EXPECT_EQ(length.unit(q.answers[0].sourceUnit)->name, "市尺");
  EXPECT_EQ(length.unit(q.answers[0].unitIndex)->name, "厘米");
  EXPECT_NEAR(q.answers[0].value, 176.6666666666667, 1e-9);
}

// The answer names its unit as the caller shows it (the windows in English: "centimetre"), the
// name as written without a caller's name; the currencies' date follows either way.
TEST(Answers, NameTheUnitAsTheCallerShowsIt) {
  const NumberFormat format;
  const auto english = [](int category, const Unit& unit) {
    return std::to_string(category) + "/" + unit.name + "/en";
  };
  const Question length = Catalogue().read("5尺3寸 厘米");
  ASSERT_EQ(length.answers.size(), 1u);
  const std::string shown =
      messages::AnswerText(length, length.answers[0], Catalogue().lexicon(), format, kRatesDate);
  EXPECT_EQ(shown.substr(shown.rfind(' ') + 1), "厘米");
  const std::string named = messages::AnswerText(length, length.answers[0], Catalogue().lexicon(),
                                                 format, kRatesDate, english);
  EXPECT_EQ(named.substr(named.rfind(' ') + 1), "1/厘米/en");
  EXPECT_EQ(named.substr(0, named.rfind(' ')), shown.substr(0, shown.rfind(' ')));

  const Question money = Catalogue().read("100美元 人民币");
  ASSERT_FALSE(money.answers.empty());
  const std::string yuan = messages::AnswerText(money, money.answers[0], Catalogue().lexicon(),
                                                format, kRatesDate, english);
  EXPECT_NE(yuan.find("/人民币/en · 2027-01-04"), std::string::npos) << yuan;
}

// Typing a question key by key: a beginning waits, never says it cannot be read, and every
// reading on the way is an answer of what is typed so far.
TEST(Answers, FollowEveryKeystroke) {
  const std::string question = "5尺3寸 to 厘米";
  std::vector<QuestionState> states;
  for (std::size_t end = 0; end < question.size();) {
    NextCodePoint(question, &end);
    const Question q = Catalogue().read(question.substr(0, end));
    EXPECT_NE(q.state, QuestionState::kRefused) << question.substr(0, end);
    states.push_back(q.state);
  }
  EXPECT_EQ(states.front(), QuestionState::kIncomplete);  // 5
  EXPECT_EQ(states.back(), QuestionState::kAnswered);
}

// A text longer than any quantity is refused at once, however it goes on.
TEST(Answers, ATooLongTextIsRefusedAtOnce) {
  const std::string text = "1" + std::string(100000, '+') + " 米";
  const Question q = Catalogue().read(text);
  ASSERT_EQ(q.state, QuestionState::kRefused);
  EXPECT_EQ(q.refusal.fault, QuantityFault::kTooLong);
  EXPECT_EQ(Catalogue().read(std::string(kQuantityTextLimit - 3, '1') + "米").state,
            QuestionState::kAnswered);
}

TEST(Answers, ARefusalCountsCharactersOfTheWholeQuery) {
  const Question q = Catalogue().read("  五米三米啊 厘米");
  ASSERT_EQ(q.state, QuestionState::kRefused);
  EXPECT_EQ(q.refusal.fault, QuantityFault::kUnknownWord);
  EXPECT_EQ(q.refusal.position, 6);
  EXPECT_EQ(q.refusal.word, "啊");
}

// Any text, made of the pieces questions are made of: an answer always has rows, a refusal its
// reason, and a quantity typed into its field is a quantity of the answer's category.
TEST(Answers, AnyTextGivesAConsistentReading) {
  const std::vector<std::string> pieces = {
      "5",    "3.5",  "1，000", "1,5",      "½",      "三",   "两",   "半", "个",   "十", "千",
      "万",   "-",    "+",      "*",        "/",      "(",    ")",    "^",  "=",    "?",  "=?",
      " ",    "转",   "换成",   "等于多少", "是多少", "to",   "in",   "尺", "寸",   "米", "厘米",
      "公里", "km",   "ft",     "'",        "\"",     "分",   "度",   "°F", "C",    "F",  "斤",
      "公斤", "克",   "美元",   "人民币",   "usd",    "块",   "平米", "亩", "小时", "秒", "长度",
      "匹",   "千瓦", "大卡",   "啊",       "x",      "\xFF", "１",   "。"};
  std::uint64_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::size_t>(seed >> 33);
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const std::size_t count = 1 + next() % 8;
    for (std::size_t k = 0; k < count; ++k) text += pieces[next() % pieces.size()];
    const Question q = Catalogue().read(text);
    switch (q.state) {
      case QuestionState::kAnswered: {
        ASSERT_FALSE(q.answers.empty()) << text;
        ASSERT_FALSE(q.quantity.empty()) << text;
        const Answer& a = q.answers.front();
        const Category& category = *Catalogue().lexicon().category(a.category);
        ASSERT_NE(category.unit(a.sourceUnit), nullptr) << text;
        const QuantityReading typed =
            ReadQuantity(q.quantity, category, a.sourceUnit, Catalogue().lexicon());
        EXPECT_EQ(typed.state, QuantityState::kRead) << text;
        break;
      }
      case QuestionState::kRefused:
        EXPECT_NE(q.refusal.fault, QuantityFault::kNone) << text;
        EXPECT_NE(q.category, 0) << text;
        EXPECT_TRUE(q.answers.empty()) << text;
        break;
      default:
        EXPECT_TRUE(q.answers.empty()) << text;
    }
  }
}

// The units a quantity alone is answered in are the shipped list's, and a category of the user's
// own answers in its first units.
TEST(Answers, InTheUnitsOfTheListOrTheFirstOnes) {
  for (int n = 1; n <= 27; ++n) {
    if (n == kCurrencyCategory) continue;
    const Category& category = *Catalogue().lexicon().category(n);
    for (const AnswerUnit& unit : ShippedAnswerUnits(n)) {
      bool found = false;
      for (const Unit& u : category.units) found = found || u.name == unit.name;
      EXPECT_TRUE(found) << n << " " << unit.name;
    }
  }
  UnitLexicon lexicon;
  Category own;
  own.number = 27;
  own.units = {{1302, "步", 1, "1", {}, ""}, {1303, "里(古)", 0.002, "0.002", {}, ""}};
  lexicon.setUnits(own);
  const Question q = QuestionReader(lexicon).read("300步");
  ASSERT_EQ(q.state, QuestionState::kAnswered);
  ASSERT_EQ(q.answers.size(), 2u);
  EXPECT_EQ(q.answers[0].unitIndex, 1302);
  EXPECT_EQ(q.answers[1].unitIndex, 1303);
  EXPECT_DOUBLE_EQ(q.answers[1].value, 0.6);
}

// Every shipped unit ranked by popularity is a real unit, and no two share a rank.
TEST(Popularity, RanksRealUnitsOnce) {
  std::vector<int> ranks;
  for (const UnitPopularity& p : kShippedUnitPopularity) {
    ranks.push_back(p.rank);
    if (p.category == kCurrencyCategory) continue;  // the day's rates hold only a few currencies
    const Category* category = Catalogue().lexicon().category(p.category);
    ASSERT_NE(category, nullptr);
    bool found = false;
    for (const Unit& u : category->units) found = found || u.name == p.name;
    EXPECT_TRUE(found) << p.category << " " << p.name;
    EXPECT_EQ(PopularityRank(p.category, p.name), p.rank);
  }
  std::sort(ranks.begin(), ranks.end());
  EXPECT_EQ(std::adjacent_find(ranks.begin(), ranks.end()), ranks.end());
  EXPECT_GE(ranks.size(), 200u);
  EXPECT_EQ(PopularityRank(1, "米"), 1);
  EXPECT_EQ(PopularityRank(27, "米"), 0);
}

}  // namespace
}  // namespace varnomel
