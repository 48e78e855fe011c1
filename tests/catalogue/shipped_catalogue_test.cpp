// The shipped config.dat read by the program's own reader and engine: what a user sees when
// typing into a freshly installed copy.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/categorysource.h"
#include "core/catalogue/unitnames.h"
#include "core/catalogue/unittexts.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/money/rates.h"
#include "core/text/quantity.h"

namespace varnomel {
namespace {

std::string ShippedPath() { return VARNOMEL_SHIPPED_CONFIG; }

// Categories 1 ... 25 and 27 ship units, 26 holds the currencies; the rest are left to the user.
constexpr int kShippedCategories = 27;
constexpr int kFuel = 27;

class ShippedCatalogue : public ::testing::Test {
 protected:
  ShippedCatalogue() : config_(ShippedPath()), file_(config_.Load()) {}

  // Unit index by name within a category; loads the category as the main window does.
  std::map<std::string, int> Load(int category) {
    std::map<std::string, int> byName;
    for (const Unit& unit : LoadCategory(file_, category).units) byName[unit.name] = unit.index;
    return byName;
  }

  ConfigFile config_;
  ConfigSnapshot file_;
  Converter converter_;
};

TEST_F(ShippedCatalogue, SettingsLayoutAndCaptions) {
  const GeneralSettings s = ReadGeneralSettings(file_);
  EXPECT_EQ(s.remember, 1);
  EXPECT_EQ(s.lastPage, 0);
  EXPECT_EQ(s.decimals, 6);
  EXPECT_TRUE(s.thousands);
  EXPECT_EQ(s.span, 245);
  EXPECT_EQ(s.gap, 20);
  EXPECT_EQ(s.perColumn, 17);
  EXPECT_EQ(s.display, DisplayMode::kSignificantDigits);
  EXPECT_EQ(ReadSkinStyle(file_), 1);
  // 49 units in columns of 17 must stay on the 760-pixel page: the third column's caption
  // starts at 2 * 245 + 140 and needs about 105 pixels.
  EXPECT_LE((kUnitsPerCategory - 1) / s.perColumn * s.span + 140 + 105, 760);
  EXPECT_LE((s.perColumn - 1) * s.gap + 20 + 16, 384);
  EXPECT_EQ(ReadCategoryCaption(file_, 1), "长度");
  EXPECT_EQ(ReadCategoryCaption(file_, 11), "计算机容量");
  EXPECT_EQ(ReadCategoryCaption(file_, 20), "亮度");
  EXPECT_EQ(ReadCategoryCaption(file_, 21), "功率");
  EXPECT_EQ(ReadCategoryCaption(file_, 24), "数据传输速率");
  EXPECT_EQ(ReadCategoryCaption(file_, 25), "扭矩");
  EXPECT_EQ(ReadCategoryCaption(file_, 27), "油耗");
  EXPECT_EQ(ReadCategoryCaption(file_, 32), "自定义");
}

TEST_F(ShippedCatalogue, EveryShippedUnitLoadsWithAUsableFactorOrRule) {
  const CategorySource source(file_);
  for (int category = 1; category <= kShippedCategories; ++category) {
    SCOPED_TRACE(category);
    if (source.origin(category) == UnitOrigin::kRates) continue;
    const Category loaded = LoadCategory(file_, category);
    const std::vector<Unit>& units = loaded.units;
    const int count = static_cast<int>(units.size());
    EXPECT_GT(count, 0);
    EXPECT_LE(count, kUnitsPerCategory);
    for (const Unit& unit : units) {
      SCOPED_TRACE(unit.name);
      EXPECT_FALSE(unit.name.empty());
      const std::string value = config_.Read(UnitSectionName(category), std::to_string(unit.index));
      EXPECT_EQ(unit.factorText, value.substr(value.find(',') + 1));
      EXPECT_TRUE(IsUsableFactor(unit.factorText));
      EXPECT_TRUE(IsUsableUnit(unit));
      if (unit.rule.kind == ConversionRule::Kind::kReciprocal) {
        // The file writes the rule the program ships for the name, each constant as the
        // shortest text of its double.
        EXPECT_EQ(unit.factorText, RuleText(FindShippedRule(unit.name)->rule));
        continue;
      }
      const double f = unit.factor;
      EXPECT_TRUE(std::isfinite(f));
      EXPECT_GT(f, 0);
      // Each shipped factor is the shortest text of its double, the text the program itself
      // writes for it: nothing the unit manager stores can be nearer the definition.
      EXPECT_EQ(ShortestNumberText(f), unit.factorText);
    }
    if (loaded.origin != UnitOrigin::kScales) {
      EXPECT_EQ(units.front().factor, 1.0) << "reference unit first";
    }
  }
  for (int category = kShippedCategories + 1; category <= kCategoryCount; ++category)
    EXPECT_TRUE(LoadCategory(file_, category).units.empty()) << category;
}

// The shipped entries keep the keys every config.dat has had: section unit4, keys 152 ... 156.
TEST_F(ShippedCatalogue, TemperatureScalesKeepTheirKeys) {
  const std::map<std::string, int> units = Load(4);
  EXPECT_EQ(
      units,
      (std::map<std::string, int>{
          {"摄氏度", 152}, {"开尔文", 153}, {"列氏度", 154}, {"华氏度", 155}, {"兰氏度", 156}}));
  EXPECT_EQ(CategorySource(file_).origin(4), UnitOrigin::kScales);
  const FieldTexts texts =
      converter_.convert(LoadCategory(file_, 4), units.at("华氏度"), "212", {2, false});
  EXPECT_EQ(texts, (FieldTexts{{units.at("摄氏度"), "100"},
                               {units.at("开尔文"), "373.15"},
                               {units.at("列氏度"), "80"},
                               {units.at("兰氏度"), "671.67"}}));
}

// Units defined exactly in terms of one another show their definition to the last of 15 decimals:
// the factors hold the nearest doubles to the definitions, so no digit of noise reaches the
// 15 significant digits shown.
constexpr NumberFormat kFifteen{15, false};

// Typing `typed` into the field of `from` shows `shown` in the field of `to`, with 6 decimals or
// in the format given.
struct Typing {
  int category;
  const char* from;
  const char* typed;
  const char* to;
  const char* shown;
  NumberFormat format = {6, false};
};

void PrintTo(const Typing& t, std::ostream* os) {
  *os << "unit" << t.category << ": " << t.typed << " " << t.from << " -> " << t.to;
}

class ShippedConversion : public ShippedCatalogue, public ::testing::WithParamInterface<Typing> {};

TEST_P(ShippedConversion, ShowsTheExactValue) {
  const Typing& t = GetParam();
  const std::map<std::string, int> units = Load(t.category);
  ASSERT_TRUE(units.count(t.from)) << t.from;
  ASSERT_TRUE(units.count(t.to)) << t.to;
  const int from = units.at(t.from);
  const int to = units.at(t.to);
  std::string shown;
  for (const auto& [index, text] :
       converter_.convert(LoadCategory(file_, t.category), from, t.typed, t.format))
    if (index == to) shown = text;
  EXPECT_EQ(shown, t.shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Everyday, ShippedConversion,
    ::testing::Values(
        Typing{1, "英寸", "1", "厘米", "2.54"},
        Typing{1, "市尺", "3", "米", "1"},
        Typing{1, "英里", "1", "千米(公里)", "1.609344"},
        Typing{1, "海里", "1", "米", "1852"},
        Typing{1, "天文单位", "1", "千米(公里)", "149597870.7"},
        Typing{2, "亩", "15", "公顷", "1"},
        Typing{2, "英亩", "1", "平方米", "4046.856422"},
        Typing{2, "坪", "121", "平方米", "400"},
        Typing{3, "美制加仑", "1", "升", "3.785412"},
        Typing{3, "英制加仑", "1", "升", "4.54609"},
        Typing{3, "桶(石油)", "1", "美制加仑", "42"},
        Typing{3, "市斗", "1", "市升", "10"},
        Typing{5, "市斤", "1", "克", "500"},
        Typing{5, "磅", "1", "千克(公斤)", "0.453592"},
        Typing{5, "金衡盎司", "1", "克", "31.103477"},
        Typing{5, "担", "1", "市斤", "100"},
        Typing{6, "千克力(公斤力)", "1", "牛顿", "9.80665"},
        Typing{6, "磅力", "1", "牛顿", "4.448222"},
        Typing{7, "标准大气压", "1", "毫米汞柱", "759.999892"},
        Typing{7, "标准大气压", "1", "托", "760"},
        Typing{7, "磅力/平方英寸", "1", "千帕", "6.894757"},
        Typing{7, "巴", "1", "千帕", "100"},
        Typing{8, "千克力·米", "1", "焦耳", "9.80665"},
        Typing{8, "马力·时(米制)", "1", "千焦", "2647.7955"},
        Typing{9, "千瓦时(度)", "1", "兆焦", "3.6"},
        Typing{9, "吨油当量", "1", "千卡(国际)", "10000000"},
        Typing{9, "千卡(国际)", "1", "千焦", "4.1868"},
        Typing{9, "卡(热化学)", "1", "焦耳", "4.184"},
        Typing{9, "英热单位(国际)", "1", "焦耳", "1055.055853"},
        Typing{10, "克/立方厘米", "1", "千克/立方米", "1000"},
        Typing{11, "GiB(2^30字节)", "1", "字节", "1073741824"},
        Typing{11, "吉字节(GB)", "1", "GiB(2^30字节)", "0.931323"},
        Typing{11, "字节", "1", "位(bit)", "8"},
        Typing{12, "重力加速度(g)", "1", "米/二次方秒", "9.80665"},
        Typing{13, "千米/时", "36", "米/秒", "10"},
        Typing{13, "节", "1", "千米/时", "1.852"},
        Typing{14, "天", "1", "秒", "86400"},
        Typing{14, "时辰(2小时)", "12", "天", "1"},
        Typing{15, "厘斯(cSt)", "1", "平方毫米/秒", "1"},
        Typing{16, "厘泊(cP)", "1", "毫帕·秒", "1"},
        Typing{17, "立方米/时", "3.6", "升/秒", "1"},
        Typing{18, "吨/时", "3.6", "千克/秒", "1"},
        Typing{19, "千坎德拉", "1", "坎德拉", "1000"},
        Typing{20, "熙提", "1", "坎德拉/平方米", "10000"},
        Typing{21, "马力(米制)", "1", "瓦", "735.49875"},
        Typing{21, "冷吨(美制)", "1", "千瓦", "3.516853"},
        Typing{21, "千卡/时", "1", "瓦", "1.163"},
        Typing{22, "圈", "1", "密位", "6000"},
        Typing{22, "弧度", "3.14159265358979", "度", "180"},
        Typing{22, "象限", "1", "百分度", "100"},
        Typing{23, "转/分", "60", "赫兹", "1"},
        Typing{23, "兆赫", "1", "千赫", "1000"},
        Typing{24, "MiB/s", "1", "比特/秒", "8388608"},
        Typing{24, "千字节/秒", "1", "千比特/秒", "8"},
        Typing{25, "磅力·英尺", "1", "牛·米", "1.355818"},
        Typing{25, "千克力·米", "1", "牛·米", "9.80665"}));

// Fuel: litres per 100 km, and the reciprocals of the distances on a litre or a gallon, both
// ways; 30 mpg (US) is 100/30 US gallons per 100 miles.
INSTANTIATE_TEST_SUITE_P(
    Fuel, ShippedConversion,
    ::testing::Values(
        Typing{kFuel, "升/百公里", "7.5", "公里/升", "13.333333"},
        Typing{kFuel, "升/百公里", "7.5", "英里/加仑(美)", "31.361944"},
        Typing{kFuel, "升/百公里", "7.5", "英里/加仑(英)", "37.664125"},
        Typing{kFuel, "升/百公里", "7.5", "加仑(美)/百英里", "3.188578"},
        Typing{kFuel, "升/百公里", "7.5", "加仑(英)/百英里", "2.655046"},
        Typing{kFuel, "英里/加仑(美)", "30", "升/百公里", "7.840486"},
        Typing{kFuel, "英里/加仑(美)", "30", "公里/升", "12.754311"},
        Typing{kFuel, "英里/加仑(美)", "30", "英里/加仑(英)", "36.028498"},
        Typing{kFuel, "英里/加仑(美)", "30", "加仑(美)/百英里", "3.333333"},
        Typing{kFuel, "英里/加仑(美)", "30", "加仑(英)/百英里", "2.775581"},
        Typing{kFuel, "公里/升", "20", "升/百公里", "5"},
        Typing{kFuel, "加仑(英)/百英里", "1", "英里/加仑(英)", "100"},
        Typing{kFuel, "英里/加仑(美)", "1", "升/百公里", "235.214583333333", kFifteen},
        Typing{kFuel, "英里/加仑(英)", "1", "升/百公里", "282.480936331822", kFifteen},
        Typing{kFuel, "加仑(美)/百英里", "1", "升/百公里", "2.35214583333333", kFifteen},
        Typing{kFuel, "公里/升", "1", "升/百公里", "100", kFifteen},
        // No fuel on a distance is an endless distance on a litre, and the other way round.
        Typing{kFuel, "升/百公里", "0", "公里/升", "∞"},
        Typing{kFuel, "升/百公里", "0", "英里/加仑(英)", "∞"},
        Typing{kFuel, "升/百公里", "0", "加仑(美)/百英里", "0"},
        Typing{kFuel, "加仑(英)/百英里", "0", "英里/加仑(美)", "∞"},
        Typing{kFuel, "公里/升", "0", "升/百公里", "∞"},
        Typing{kFuel, "公里/升", "-0", "加仑(美)/百英里", "∞"},
        Typing{kFuel, "公里/升", "", "英里/加仑(美)", "0"},
        Typing{kFuel, "英里/加仑(英)", "0", "加仑(英)/百英里", "∞"}));

INSTANTIATE_TEST_SUITE_P(
    ExactDefinitions, ShippedConversion,
    ::testing::Values(
        Typing{1, "英寸", "1", "厘米", "2.54", kFifteen},
        Typing{1, "英尺", "1", "米", "0.3048", kFifteen},
        Typing{1, "码", "1", "米", "0.9144", kFifteen},
        Typing{1, "英里", "1", "米", "1609.344", kFifteen},
        Typing{1, "海里", "1", "米", "1852", kFifteen},
        Typing{1, "光年", "1", "千米(公里)", "9460730472580.8", kFifteen},
        Typing{2, "亩", "1", "平方米", "666.666666666667", kFifteen},
        Typing{2, "英亩", "1", "平方米", "4046.8564224", kFifteen},
        Typing{2, "平方英里", "1", "平方千米", "2.589988110336", kFifteen},
        Typing{2, "坪", "1", "平方米", "3.30578512396694", kFifteen},
        Typing{3, "美制加仑", "1", "升", "3.785411784", kFifteen},
        Typing{3, "美制液量盎司", "1", "毫升", "29.5735295625", kFifteen},
        Typing{3, "英制加仑", "1", "升", "4.54609", kFifteen},
        Typing{3, "桶(石油)", "1", "升", "158.987294928", kFifteen},
        Typing{5, "磅", "1", "克", "453.59237", kFifteen},
        Typing{5, "磅", "1", "毫克", "453592.37", kFifteen},
        Typing{5, "市斤", "1", "克", "500", kFifteen},
        Typing{5, "市两", "1", "克", "50", kFifteen},
        Typing{5, "盎司(常衡)", "1", "克", "28.349523125", kFifteen},
        Typing{5, "金衡盎司", "1", "克", "31.1034768", kFifteen},
        Typing{6, "磅力", "1", "牛顿", "4.4482216152605", kFifteen},
        Typing{7, "标准大气压", "1", "帕斯卡", "101325", kFifteen},
        Typing{7, "毫米汞柱", "1", "帕斯卡", "133.322387415", kFifteen},
        Typing{7, "托", "1", "帕斯卡", "133.322368421053", kFifteen},
        Typing{7, "磅力/平方英寸", "1", "帕斯卡", "6894.75729316836", kFifteen},
        Typing{9, "千瓦时(度)", "1", "焦耳", "3600000", kFifteen},
        Typing{8, "马力·时(英制)", "1", "焦耳", "2684519.53769617", kFifteen},
        Typing{9, "千卡(国际)", "1", "焦耳", "4186.8", kFifteen},
        Typing{9, "英热单位(国际)", "1", "焦耳", "1055.05585262", kFifteen},
        Typing{9, "吨标准煤", "1", "焦耳", "29307000000", kFifteen},
        Typing{11, "GiB(2^30字节)", "1", "字节", "1073741824", kFifteen},
        Typing{12, "重力加速度(g)", "1", "米/二次方秒", "9.80665", kFifteen},
        Typing{13, "千米/时", "1", "米/秒", "0.277777777777778", kFifteen},
        Typing{13, "英里/时", "1", "千米/时", "1.609344", kFifteen},
        Typing{14, "格里历年", "1", "秒", "31556952", kFifteen}));

// The significant digits a new user sees, from the shipped settings.
INSTANTIATE_TEST_SUITE_P(
    SignificantDigits, ShippedConversion,
    ::testing::Values(
        Typing{1, "米", "1", "光年", "1.057E-16", {6, true, DisplayMode::kSignificantDigits}},
        Typing{1, "米", "1", "英尺", "3.28084", {6, true, DisplayMode::kSignificantDigits}},
        Typing{1, "米", "1", "纳米", "1,000,000,000", {6, true, DisplayMode::kSignificantDigits}},
        Typing{5, "磅", "1", "毫克", "453,592", {6, true, DisplayMode::kSignificantDigits}},
        Typing{9, "电子伏特", "1", "焦耳", "1.60218E-19",
               {6, true, DisplayMode::kSignificantDigits}}));
// clang-format on

TEST_F(ShippedCatalogue, ANewUserSeesSignificantDigits) {
  const NumberFormat format = ReadGeneralSettings(file_).numberFormat();
  const std::map<std::string, int> units = Load(1);
  std::map<int, std::string> shown;
  for (const auto& [index, text] :
       converter_.convert(LoadCategory(file_, 1), units.at("米"), "1", format))
    shown[index] = text;
  EXPECT_EQ(shown[units.at("光年")], "1.057E-16");
  EXPECT_EQ(shown[units.at("天文单位")], "6.68459E-12");
  EXPECT_EQ(shown[units.at("英尺")], "3.28084");
  EXPECT_EQ(shown[units.at("纳米")], "1,000,000,000");
}

// What the fuel fields' tool tips say: a reciprocal as a constant over the first unit.
TEST_F(ShippedCatalogue, FuelDefinitionsAgainstLitresPer100Kilometres) {
  const Category fuel = LoadCategory(file_, kFuel);
  const std::map<std::string, int> units = Load(kFuel);
  const std::map<std::string, std::string> expected = {
      {"升/百公里", ""},
      {"公里/升", "公里/升 = 100 / (升/百公里)"},
      {"英里/加仑(美)", "英里/加仑(美) = 235.214583333333 / (升/百公里)"},
      {"英里/加仑(英)", "英里/加仑(英) = 282.480936331822 / (升/百公里)"},
      {"加仑(美)/百英里", "1 加仑(美)/百英里 = 2.35214583333333 升/百公里"},
      {"加仑(英)/百英里", "1 加仑(英)/百英里 = 2.82480936331822 升/百公里"},
  };
  for (const auto& [name, definition] : expected)
    EXPECT_EQ(UnitDefinition(fuel, units.at(name)), definition) << name;
}

// The quantity reader over the shipped catalogue, as a field or the command line reads: the
// fuel units by their names, symbols and other names; the reciprocals read as one value each,
// never summed or scaled, where the litres per 100 km add up like any amount.
struct FuelReading {
  const char* text;
  const char* field;
  QuantityState state;
  double value;  // kRead
  QuantityFault fault = QuantityFault::kNone;
};

void PrintTo(const FuelReading& r, std::ostream* os) { *os << r.text << " in " << r.field; }

class FuelReader : public ShippedCatalogue, public ::testing::WithParamInterface<FuelReading> {
 protected:
  FuelReader() {
    const CategorySource source(file_);
    for (int n = 1; n <= kCategoryCount; ++n) lexicon_.setUnits(source.load(n, ReferenceRates{}));
  }
  UnitLexicon lexicon_;
};

TEST_P(FuelReader, ReadsAsAFieldDoes) {
  const FuelReading& r = GetParam();
  const Category& fuel = *lexicon_.category(kFuel);
  const QuantityReading reading = ReadQuantity(r.text, fuel, Load(kFuel).at(r.field), lexicon_);
  EXPECT_EQ(reading.state, r.state);
  if (r.state == QuantityState::kRead) {
    EXPECT_NEAR(reading.value, r.value, 1e-9 * r.value);
  }
  EXPECT_EQ(reading.refusal.fault, r.fault);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FuelReader,
    ::testing::Values(
        FuelReading{"7.5升/百公里", "英里/加仑(美)", QuantityState::kRead,
                    235.21458333333334 / 7.5},
        FuelReading{"7.5 L/100km", "公里/升", QuantityState::kRead, 100 / 7.5},
        FuelReading{"7.5百公里油耗", "升/百公里", QuantityState::kRead, 7.5},
        FuelReading{"30mpg", "升/百公里", QuantityState::kRead, 235.21458333333334 / 30},
        FuelReading{"30 mpg(英)", "英里/加仑(英)", QuantityState::kRead, 30},
        FuelReading{"12km/L", "公里/升", QuantityState::kRead, 12},
        FuelReading{"二十公里/升", "升/百公里", QuantityState::kRead, 5},
        FuelReading{"5升/百公里+1加仑(美)/百英里", "升/百公里", QuantityState::kRead,
                    5 + 2.352145833333333},
        FuelReading{"2*7.5升/百公里", "升/百公里", QuantityState::kRead, 15},
        FuelReading{"10+5", "公里/升", QuantityState::kRead, 15},
        FuelReading{"0", "公里/升", QuantityState::kRead, 0},
        FuelReading{"10公里/升+5公里/升", "公里/升", QuantityState::kRefused, 0,
                    QuantityFault::kNotAdditive},
        FuelReading{"2*10公里/升", "升/百公里", QuantityState::kRefused, 0,
                    QuantityFault::kNotAdditive},
        FuelReading{"5升/百公里+10公里/升", "升/百公里", QuantityState::kRefused, 0,
                    QuantityFault::kNotAdditive},
        FuelReading{"0公里/升", "升/百公里", QuantityState::kRefused, 0, QuantityFault::kNotFinite},
        FuelReading{"7.5升", "升/百公里", QuantityState::kRefused, 0,
                    QuantityFault::kUnitOfOtherCategory}));

TEST_F(FuelReader, AQuantityOfFuelNamesItsCategory) {
  EXPECT_EQ(QuantityCategories("7.5升/百公里", lexicon_), std::vector<int>{kFuel});
  EXPECT_EQ(QuantityCategories("30 mpg", lexicon_), std::vector<int>{kFuel});
}

}  // namespace
}  // namespace varnomel
