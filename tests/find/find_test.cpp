// Finding units by name, pinyin, symbol and ASCII part, over the shipped catalogue and over small
// fixtures that show one rule each.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/unitaliases.h"
#include "core/config/configfile.h"
#include "core/find/find.h"
#include "core/text/gbk.h"
#include "core/text/pinyin.h"
#include "core/text/utf8.h"

namespace varnomel {
namespace {

// "category:name" of each match, the way a failure reads best.
std::vector<std::string> Describe(const std::vector<FindMatch>& matches) {
  std::vector<std::string> out;
  for (const FindMatch& m : matches)
    out.push_back(std::to_string(m.category) + ":" + std::string(m.name));
  return out;
}

std::vector<std::string> Readings(char32_t c) {
  std::vector<std::string> out;
  for (const std::uint16_t r : PinyinReadings(c)) out.emplace_back(PinyinSyllable(r));
  return out;
}

Category MakeCategory(int number, const std::vector<std::string>& names) {
  Category c;
  c.number = number;
  int index = CategoryStart(number);
  for (const std::string& name : names) c.units.push_back({++index, name, 1.0, "", {}, ""});
  return c;
}

TEST(Pinyin, EveryReadingOfAPolyphonicCharacterWithoutTones) {
  EXPECT_EQ(Readings(U'长'), (std::vector<std::string>{"zhang", "chang"}));
  EXPECT_EQ(Readings(U'重'), (std::vector<std::string>{"zhong", "chong"}));
  EXPECT_EQ(Readings(U'绿'), (std::vector<std::string>{"lv", "lu"}));  // ü as v
  EXPECT_EQ(Readings(U'米'), (std::vector<std::string>{"mi"}));
  EXPECT_EQ(Readings(U'龥'), (std::vector<std::string>{"yu"}));  // the last of GBK's block
}

TEST(Pinyin, NothingForCharactersOutsideGbkOrNotHan) {
  EXPECT_TRUE(PinyinReadings(U'm').empty());
  EXPECT_TRUE(PinyinReadings(U'，').empty());
  EXPECT_TRUE(PinyinReadings(0x9FA6).empty());   // a Han character GBK lacks
  EXPECT_TRUE(PinyinReadings(0x20000).empty());  // beyond the Basic Multilingual Plane
  EXPECT_TRUE(PinyinReadings(0xFFFF).empty());   // the table's end marker is no character
  EXPECT_EQ(PinyinSyllable(60000), "");
}

struct Folding {
  const char* text;
  const char* folded;
};

class FoldForFindTest : public ::testing::TestWithParam<Folding> {};

TEST_P(FoldForFindTest, ComparesInOneForm) {
  EXPECT_EQ(FoldForFind(GetParam().text), GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(Cases, FoldForFindTest,
                         ::testing::Values(Folding{"ＫＭ", "km"}, Folding{"Ying Chi", "yingchi"},
                                           Folding{"yīng chǐ", "yingchi"}, Folding{"YĪNG", "ying"},
                                           Folding{"lǜ nü", "lvnv"},
                                           Folding{"a\xCC\x84", "a"},  // a + combining macron
                                           Folding{"千米（公里）", "千米(公里)"},
                                           Folding{"千\u3000米\t", "千米"}, Folding{"µm", "μm"},
                                           Folding{"°F", "°f"}, Folding{"", ""},
                                           Folding{"\xFF"
                                                   "a",
                                                   "\xEF\xBF\xBD"
                                                   "a"}));  // a bad byte reads as U+FFFD

TEST(Utf8, BadSequencesReadAsReplacementOneByteAtATime) {
  for (const std::string bad : {"\xC0\xAF", "\xE4\xB8", "\xED\xA0\x80", "\x80"}) {
    std::size_t pos = 0;
    EXPECT_EQ(NextCodePoint(bad, &pos), kReplacementCharacter) << bad.size();
    EXPECT_EQ(pos, 1u);
  }
  std::size_t pos = 0;
  const std::string text = "长\U0001F600";
  EXPECT_EQ(NextCodePoint(text, &pos), U'长');
  EXPECT_EQ(NextCodePoint(text, &pos), U'\U0001F600');
  EXPECT_EQ(pos, text.size());
  std::string out;
  AppendUtf8(U'长', &out);
  AppendUtf8(0xD800, &out);
  EXPECT_EQ(out, "长\uFFFD");
}

// The catalogue as it ships: what a user finds in a fresh installation.
class ShippedFind : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    index_ = new FindIndex(ConfigFile(VARNOMEL_SHIPPED_CONFIG).Load());
  }
  static void TearDownTestSuite() {
    delete index_;
    index_ = nullptr;
  }
  static FindIndex* index_;
};
FindIndex* ShippedFind::index_ = nullptr;

struct Query {
  const char* name;
  const char* query;
  std::vector<std::string> first;  // the first matches, in order
};

class ShippedQuery : public ShippedFind, public ::testing::WithParamInterface<Query> {};

TEST_P(ShippedQuery, FindsTheseFirst) {
  const Query& q = GetParam();
  EXPECT_EQ(Describe(index_->find(q.query, q.first.size())), q.first);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShippedQuery,
    ::testing::Values(
        // Chinese: the name itself, then the names holding it, the most needed units first.
        Query{"ChineseName", "英尺", {"1:英尺", "2:平方英尺", "3:立方英尺"}},
        Query{"BracketedPartIsAName", "公里", {"1:千米(公里)"}},
        Query{"OneCharacterNamesAndAliasesFirst", "度", {"4:摄氏度", "9:千瓦时(度)", "22:度"}},
        // Pinyin spelled out, with or without spaces and tone marks, in any letter case.
        Query{"PinyinWhole", "yingchi", {"1:英尺", "2:平方英尺"}},
        Query{"PinyinWithSpaces", "ying chi", {"1:英尺", "2:平方英尺"}},
        Query{"PinyinWithToneMarks", "yīng chǐ", {"1:英尺", "2:平方英尺"}},
        Query{"PinyinOfTheBracketedName", "gongli", {"1:千米(公里)"}},
        Query{"PinyinAcrossASlash", "qianmishi", {"13:千米/时"}},
        // Initials.
        Query{"Initials", "yc", {"1:英寸", "1:英尺"}},
        Query{"InitialsInCapitals", "YC", {"1:英寸", "1:英尺"}},
        Query{"InitialsOfTheBracketedName", "gl", {"1:千米(公里)"}},
        Query{"InitialsAcrossASlash", "qmsh", {"13:千米/时"}},
        // Every reading of a polyphonic character.
        Query{"PolyphonicChang", "changdun", {"5:长吨(英吨)", "6:长吨力"}},
        Query{"PolyphonicZhang", "zhangdun", {"5:长吨(英吨)", "6:长吨力"}},
        Query{"PolyphonicZhong", "zhongli", {"12:重力加速度(g)"}},
        Query{"PolyphonicChong", "chongli", {"12:重力加速度(g)"}},
        // Symbols and English names of shipped units.
        Query{"SymbolKm", "km", {"1:千米(公里)", "2:平方千米"}},
        Query{"EnglishMile", "mile", {"1:英里"}}, Query{"SymbolFt", "ft", {"1:英尺"}},
        Query{"SymbolLb", "lb", {"5:磅"}}, Query{"SymbolPsi", "psi", {"7:磅力/平方英寸"}},
        Query{"SymbolKWh", "kWh", {"9:千瓦时(度)"}}, Query{"SymbolPa", "Pa", {"7:帕斯卡"}},
        Query{"SymbolDegreeF", "°F", {"4:华氏度"}}, Query{"SymbolDegF", "degF", {"4:华氏度"}},
        Query{"SymbolCelsiusSign", "℃", {"4:摄氏度"}}, Query{"SymbolRpm", "rpm", {"23:转/分"}},
        Query{"SymbolAsTyped", "m2", {"2:平方米"}},
        Query{"SymbolWithMiddleDot", "N·m", {"8:牛顿·米", "25:牛·米"}},
        // Full-width forms as a Chinese keyboard types them.
        Query{"FullWidthSymbol", "ｋｍ", {"1:千米(公里)", "2:平方千米"}},
        Query{"FullWidthCapitals", "ＰＳＩ", {"7:磅力/平方英寸"}},
        // Nothing to find.
        Query{"NoMatch", "zzzq", {}}, Query{"EmptyQuery", "", {}},
        Query{"OnlyBlanks", " \u3000 ", {}}),
    [](const ::testing::TestParamInfo<Query>& info) { return std::string(info.param.name); });

TEST_F(ShippedFind, CaptionsOfAllCategories) {
  EXPECT_EQ(index_->caption(1), "长度");
  EXPECT_EQ(index_->caption(25), "扭矩");
  EXPECT_EQ(index_->caption(32), "自定义");
  EXPECT_EQ(index_->caption(0), "");
  EXPECT_EQ(index_->caption(33), "");
}

// Exact matches first; then the more needed units before the less needed and the unranked; then
// by rank; then in category and key order.
TEST_F(ShippedFind, EveryMatchIsARealUnitInTheOrderOfTheRules) {
  const ConfigSnapshot file = ConfigFile(VARNOMEL_SHIPPED_CONFIG).Load();
  const std::vector<FindMatch> matches = index_->find("m");
  ASSERT_GT(matches.size(), 100u);
  const auto key = [](const FindMatch& m) {
    const int popularity = PopularityRank(m.category, m.name);
    return std::tuple(m.rank != FindRank::kExact, popularity == 0 ? 1 << 30 : popularity,
                      static_cast<int>(m.rank), m.unitIndex);
  };
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const FindMatch& m = matches[i];
    const Category category = LoadCategory(file, m.category);
    const Unit* unit = category.unit(m.unitIndex);
    ASSERT_NE(unit, nullptr) << m.unitIndex;
    EXPECT_EQ(unit->name, m.name);
    if (i > 0) {
      EXPECT_LT(key(matches[i - 1]), key(m)) << matches[i - 1].name << " before " << m.name;
    }
  }
  EXPECT_EQ(index_->find("m", 3).size(), 3u);
  EXPECT_TRUE(index_->find("m", 0).empty());
}

// An alias finds its unit and says so where it matched better than the name did.
TEST_F(ShippedFind, AnAliasIsNamedWhereItMatched) {
  const std::vector<FindMatch> pingmi = index_->find("pingmi", 1);
  ASSERT_EQ(pingmi.size(), 1u);
  EXPECT_EQ(pingmi[0].name, "平方米");
  EXPECT_EQ(pingmi[0].alias, "平米");
  EXPECT_EQ(pingmi[0].rank, FindRank::kExact);
  const std::vector<FindMatch> pi = index_->find("匹", 1);
  ASSERT_EQ(pi.size(), 1u);
  EXPECT_EQ(pi[0].alias, "匹");
  // The name itself: no alias to name.
  const std::vector<FindMatch> metre = index_->find("米", 1);
  ASSERT_EQ(metre.size(), 1u);
  EXPECT_TRUE(metre[0].alias.empty());
  // An alias for a part of a unit (角 of 人民币) finds no unit.
  FindIndex index;
  Category money;
  money.number = kCurrencyCategory;
  money.units = {{CategoryStart(kCurrencyCategory) + 1, "人民币", 1, "1", {}, "CNY"}};
  index.setUnits(money);
  EXPECT_TRUE(index.find("角").empty());
  EXPECT_EQ(Describe(index.find("块")), (std::vector<std::string>{"26:人民币"}));
}

// The units a user works with (常用, the history) come before the others matched as well, never
// before a better match.
TEST_F(ShippedFind, TheUsersUnitsStandFirstAmongThoseMatchedAsWell) {
  FindIndex index(ConfigFile(VARNOMEL_SHIPPED_CONFIG).Load());
  const std::vector<FindMatch> before = index.find("英");
  const auto exact = static_cast<std::size_t>(
      std::count_if(before.begin(), before.end(),
                    [](const FindMatch& m) { return m.rank == FindRank::kExact; }));
  ASSERT_GT(exact, 0u);
  ASSERT_GT(before.size(), exact + 2);
  // The last unit found, and one of the exact matches but the first.
  const int last = before.back().unitIndex, second = before[1].unitIndex;
  index.setPreferred({last, last, second});
  const std::vector<FindMatch> after = index.find("英");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[0].unitIndex, second);
  // First after the exact matches, never before one.
  EXPECT_EQ(after[exact].unitIndex, last);
  for (std::size_t i = 0; i < exact; ++i) EXPECT_EQ(after[i].rank, FindRank::kExact) << i;
  // Nothing preferred: the order as before.
  index.setPreferred({});
  EXPECT_EQ(Describe(index.find("英")), Describe(before));
}

// The four ranks, each held by a unit of a later category than the rank below it.
TEST(FindRanking, ExactThenPrefixThenInitialsThenSubstring) {
  FindIndex index;
  index.setUnits(MakeCategory(1, {"千英寸"}));  // inside the pinyin: qian ying cun
  index.setUnits(MakeCategory(2, {"英制寸"}));  // initials: ying zhi cun
  index.setUnits(MakeCategory(3, {"yzcm"}));    // the start of the name
  index.setUnits(MakeCategory(4, {"yzc"}));     // the whole name
  const std::vector<FindMatch> m = index.find("yzc");
  EXPECT_EQ(Describe(m), (std::vector<std::string>{"4:yzc", "3:yzcm", "2:英制寸"}));
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].rank, FindRank::kExact);
  EXPECT_EQ(m[1].rank, FindRank::kPrefix);
  EXPECT_EQ(m[2].rank, FindRank::kInitials);

  const std::vector<FindMatch> y = index.find("yingcun");
  EXPECT_EQ(Describe(y), (std::vector<std::string>{"1:千英寸"}));
  ASSERT_EQ(y.size(), 1u);
  EXPECT_EQ(y[0].rank, FindRank::kSubstring);
  // A syllable still being typed keeps the spelled-out rank.
  ASSERT_EQ(index.find("yingzh").size(), 1u);
  EXPECT_EQ(index.find("yingzh")[0].rank, FindRank::kPrefix);
}

TEST(FindUserUnits, AsciiPartOfANameTheUserAdded) {
  FindIndex index;
  index.setUnits(MakeCategory(30, {"英寸", "密耳（mil）", "绿豆"}));
  const std::vector<FindMatch> m = index.find("mil");
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m[0].name, "密耳（mil）");
  EXPECT_EQ(m[0].category, 30);
  EXPECT_EQ(m[0].unitIndex, CategoryStart(30) + 2);
  EXPECT_EQ(m[0].rank, FindRank::kExact);
  EXPECT_EQ(Describe(index.find("MI")), (std::vector<std::string>{"30:密耳（mil）"}));
  EXPECT_EQ(Describe(index.find("me")), (std::vector<std::string>{"30:密耳（mil）"}));
  // ü typed as v or as u.
  EXPECT_EQ(Describe(index.find("lvdou")), (std::vector<std::string>{"30:绿豆"}));
  EXPECT_EQ(Describe(index.find("ludou")), (std::vector<std::string>{"30:绿豆"}));
}

TEST(FindUserUnits, SymbolsBelongToTheShippedNameOnly) {
  FindIndex index;
  index.setUnits(MakeCategory(1, {"英尺"}));
  EXPECT_EQ(Describe(index.find("feet")), (std::vector<std::string>{"1:英尺"}));
  // Renamed: the shipped symbols no longer apply, the new name and its pinyin do at once.
  index.setUnits(MakeCategory(1, {"呎"}));
  EXPECT_TRUE(index.find("feet").empty());
  EXPECT_TRUE(index.find("英尺").empty());
  EXPECT_EQ(Describe(index.find("chi")), (std::vector<std::string>{"1:呎"}));
  // The same name in a category it is not shipped in has no symbols either.
  index.setUnits(MakeCategory(26, {"英尺"}));
  EXPECT_EQ(Describe(index.find("feet")), std::vector<std::string>{});
  EXPECT_EQ(Describe(index.find("yingchi")), (std::vector<std::string>{"26:英尺"}));
}

TEST(FindUserUnits, OddQueriesFindNothingOrPlainSubstrings) {
  FindIndex index;
  index.setUnits(MakeCategory(1, {"米", "千米(公里)"}));
  EXPECT_TRUE(index.find(std::string(200, 'a')).empty());  // longer than any pinyin
  EXPECT_TRUE(index.find("\xFF\xFE").empty());
  EXPECT_EQ(Describe(index.find(")")), (std::vector<std::string>{"1:千米(公里)"}));
  EXPECT_TRUE(index.find("米米").empty());
  index.setUnits(MakeCategory(0, {"米"}));  // no such category: ignored
  index.setUnits(MakeCategory(33, {"米"}));
  EXPECT_EQ(index.find("米").size(), 2u);
}

// Units saved by the unit manager are found once the index is built from the file again.
TEST(FindFromFile, RebuiltFromTheFileAfterTheUnitManagerSaved) {
  std::string dir = (std::filesystem::temp_directory_path() / "varnomel-find-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/config.dat";
  std::string gbk;
  ASSERT_TRUE(
      Utf8ToGbk("[按钮的命名]\r\nunit1=长度\r\nunit30=我的\r\n[unit1]\r\n2=米,1\r\n", &gbk));
  std::ofstream(path, std::ios::binary) << gbk;

  ConfigFile config(path);
  FindIndex index(config.Load());
  EXPECT_EQ(index.caption(30), "我的");
  EXPECT_EQ(Describe(index.find("mi")), (std::vector<std::string>{"1:米"}));
  EXPECT_TRUE(index.find("mil").empty());

  ASSERT_TRUE(SaveUnits(config, 30, {{"密耳(mil)", "39370.0787401575"}}));
  index = FindIndex(config.Load());
  EXPECT_EQ(Describe(index.find("mil")), (std::vector<std::string>{"30:密耳(mil)"}));
  EXPECT_EQ(index.find("mil")[0].unitIndex, CategoryStart(30) + 1);
  // Or just the one category, from the file as it is now.
  ASSERT_TRUE(SaveUnits(config, 30, {{"丝米", "10000"}}));
  index.setUnits(LoadCategory(config.Load(), 30));
  EXPECT_TRUE(index.find("mil").empty());
  EXPECT_EQ(Describe(index.find("sm")), (std::vector<std::string>{"30:丝米"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace varnomel
