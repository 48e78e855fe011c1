#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/catalogue.h"
#include "core/configfile.h"
#include "core/temperature.h"
#include "tests/config/testfiles.h"

namespace varnomel {
namespace {

using testing::Gbk;
using testing::TempDir;
using testing::WriteBytes;

std::map<int, std::string> AsMap(const FieldTexts& texts) {
  std::map<int, std::string> m;
  for (const auto& [k, t] : texts) m[k] = t;
  return m;
}

// A small catalogue: category 1 m/cm/km, category 2 with a second reference unit, the five
// temperature scales, a gap, a broken entry and a factor of 0.
constexpr const char* kCatalogue =
    "[unit1]\r\n2=米,1\r\n3=厘米,100\r\n4=千米,0.001\r\n"
    "[unit2]\r\n52=米,1\r\n53=厘米,100\r\n55=毫米,1000\r\n"
    "[unit3]\r\n102=a,b,3\r\n103=坏,abc\r\n104=米,1\r\n"
    "[unit4]\r\n152=摄氏度,1\r\n153=开尔文,1\r\n154=列氏度,1\r\n155=华氏度,1\r\n156=兰氏度,1\r\n"
    "157=第六,1\r\n"
    "[unit5]\r\n202=米,1\r\n203=同为米,1\r\n"
    "[unit6]\r\n"
    "[unit21]\r\n1002=英寸,39.3700787401575\r\n1003=米,1\r\n";

class ConverterTest : public ::testing::Test {
 protected:
  ConverterTest() : config_(dir_.file("config.dat")), converter_(config_) {
    WriteBytes(config_.path(), Gbk(kCatalogue));
  }
  std::map<int, std::string> Type(int category, int unit, const std::string& text,
                                  NumberFormat format) {
    converter_.CountUnits(category);
    converter_.LoadUnits(category);
    converter_.ConvertInput(unit, text);
    return AsMap(converter_.Results(category, unit, format));
  }

  TempDir dir_;
  ConfigFile config_;
  Converter converter_;
};

TEST_F(ConverterTest, CountAndLoadWalkTheConsecutiveKeys) {
  EXPECT_EQ(converter_.CountUnits(1), 3);
  EXPECT_EQ(converter_.endIndex(), 5);
  const std::vector<UnitInfo> units = converter_.LoadUnits(1);
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[0].index, 2);
  EXPECT_EQ(units[0].name, "米");
  EXPECT_EQ(units[2].name, "千米");
  EXPECT_EQ(converter_.factor(3), 100);
  EXPECT_EQ(converter_.factor(4), 0.001);
}

TEST_F(ConverterTest, EntriesAfterAGapAreNeverSeen) {
  EXPECT_EQ(converter_.CountUnits(2), 2);
  EXPECT_EQ(converter_.endIndex(), 54);
  EXPECT_EQ(converter_.LoadUnits(2).size(), 2u);
  EXPECT_EQ(converter_.factor(55), 0);
}

TEST_F(ConverterTest, NameBeforeTheFirstCommaAndFactorsThatReadAsZero) {
  EXPECT_EQ(converter_.CountUnits(3), 3);
  const std::vector<UnitInfo> units = converter_.LoadUnits(3);
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[0].name, "a");
  EXPECT_EQ(converter_.factor(102), 0);  // read from "b,3"
  EXPECT_EQ(units[1].name, "坏");
  EXPECT_EQ(converter_.factor(103), 0);
}

TEST_F(ConverterTest, EmptyOrMissingSectionHasNoUnits) {
  for (int category : {6, 7, 32}) {
    EXPECT_EQ(converter_.CountUnits(category), 0);
    EXPECT_TRUE(converter_.LoadUnits(category).empty());
    converter_.ConvertInput(CategoryStart(category) + 1, "5");
    EXPECT_TRUE(converter_.Results(category, 0, {2, false}).empty());
  }
  for (int category : {0, 33, -1}) {
    EXPECT_EQ(converter_.CountUnits(category), 0);
    EXPECT_TRUE(converter_.LoadUnits(category).empty());
  }
}

TEST(ConverterLimits, SixtyEntriesGiveFortyNineUnits) {
  TempDir dir;
  std::string text = "[unit2]\r\n";
  for (int k = 52; k < 52 + 60; ++k)
    text += std::to_string(k) + "=u" + std::to_string(k) + ",2\r\n";
  WriteBytes(dir.file("config.dat"), text);
  const ConfigFile config(dir.file("config.dat"));
  Converter converter(config);
  EXPECT_EQ(converter.CountUnits(2), 49);
  EXPECT_EQ(converter.endIndex(), 101);
  const std::vector<UnitInfo> units = converter.LoadUnits(2);
  ASSERT_EQ(units.size(), 49u);
  EXPECT_EQ(units.back().index, 100);
  // Key 101 is the start index of category 3, never a unit; 102 is category 3's first unit.
  EXPECT_EQ(converter.factor(101), 0);
  EXPECT_EQ(converter.factor(102), 0);
  converter.ConvertInput(52, "1");
  const FieldTexts results = converter.Results(2, 52, {2, false});
  EXPECT_EQ(results.size(), 48u);
  EXPECT_EQ(results.back().first, 100);
}

TEST(ConverterLimits, MissingFileGivesEmptyCategories) {
  TempDir dir;
  const ConfigFile config(dir.file("config.dat"));
  Converter converter(config);
  for (int n = 1; n <= kCategoryCount; ++n) EXPECT_EQ(converter.CountUnits(n), 0);
}

struct ConvertCase {
  const char* name;
  int category, unit;
  std::string text;
  NumberFormat format;
  std::map<int, std::string> expected;
};

class Conversion : public ConverterTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(Conversion, FieldsShowBaseTimesFactorFormatted) {
  const ConvertCase& c = GetParam();
  EXPECT_EQ(Type(c.category, c.unit, c.text, c.format), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Conversion,
    ::testing::Values(
        ConvertCase{
            "CentimetresToMetresAndKilometres", 1, 3, "250", {2, false}, {{2, "2.5"}, {4, "0"}}},
        ConvertCase{
            "KilometresDivideByTheirFactor", 1, 4, "1", {2, false}, {{2, "1000"}, {3, "100000"}}},
        ConvertCase{"TrailingPointTyped", 1, 2, "1.", {2, false}, {{3, "100"}, {4, "0"}}},
        ConvertCase{
            "MoreDecimalsShowTheSmallUnit", 1, 3, "250", {4, false}, {{2, "2.5"}, {4, "0.0025"}}},
        ConvertCase{"NoDecimalsRounds", 1, 3, "250", {0, false}, {{2, "3"}, {4, "0"}}},
        ConvertCase{"NegativeDecimalsActAsNone", 1, 3, "250", {-3, false}, {{2, "3"}, {4, "0"}}},
        ConvertCase{"ThousandsNoDecimals", 5, 202, "1234567.4", {0, true}, {{203, "1,234,567"}}},
        ConvertCase{"NoThousandsNoDecimals", 5, 202, "1234567.4", {0, false}, {{203, "1234567"}}},
        ConvertCase{
            "ThousandsTwoDecimals", 5, 202, "1234567.891", {2, true}, {{203, "1,234,567.89"}}},
        ConvertCase{"EmptyTextIsZero", 1, 3, "", {2, false}, {{2, "0"}, {4, "0"}}},
        ConvertCase{"NotANumberIsZero", 1, 3, "abc", {2, false}, {{2, "0"}, {4, "0"}}},
        ConvertCase{"LeadingNumberOfAText", 1, 2, "12abc", {2, false}, {{3, "1200"}, {4, "0.01"}}},
        ConvertCase{
            "GroupedInputReadsUpToTheComma", 1, 2, "1,234", {2, false}, {{3, "100"}, {4, "0"}}},
        ConvertCase{"NegativeValue", 1, 3, "-250", {2, false}, {{2, "-2.5"}, {4, "0"}}},
        ConvertCase{"FactorZeroTypedInto", 3, 103, "5", {2, false}, {{102, ""}, {104, ""}}},
        ConvertCase{"ZeroIntoFactorZero", 3, 103, "0", {2, false}, {{102, ""}, {104, ""}}},
        ConvertCase{
            "FactorZeroShownFromAnother", 3, 104, "5", {2, false}, {{102, "0"}, {103, "0"}}}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

TEST_F(ConverterTest, OnlyTheFocusedFieldIsSkipped) {
  converter_.CountUnits(1);
  converter_.LoadUnits(1);
  converter_.ConvertInput(3, "250");
  EXPECT_EQ(AsMap(converter_.Results(1, 0, {2, false})),
            (std::map<int, std::string>{{2, "2.5"}, {3, "250"}, {4, "0"}}));
}

TEST_F(ConverterTest, UnitIndicesOutsideTheTableAreIgnored) {
  converter_.CountUnits(1);
  converter_.LoadUnits(1);
  converter_.ConvertInput(3, "250");
  for (int k : {-5, 0, 1, 1601, 100000}) {
    converter_.ConvertInput(k, "7");
    EXPECT_EQ(converter_.factor(k), 0);
  }
  EXPECT_EQ(converter_.baseValue(), 2.5);
  EXPECT_FALSE(converter_.ConvertTemperature(1601, "7"));
}

TEST_F(ConverterTest, EndIndexOfAnotherCategoryBoundsNothingHere) {
  converter_.CountUnits(2);
  converter_.LoadUnits(2);
  converter_.CountUnits(1);
  converter_.LoadUnits(1);
  converter_.ConvertInput(2, "1");
  // The end index is category 1's; category 2 would otherwise be walked from 52 to 4.
  EXPECT_TRUE(converter_.Results(2, 0, {2, false}).empty());
}

TEST_F(ConverterTest, RefreshAfterSettingsUsesTheBaseFromAnotherCategory) {
  converter_.CountUnits(1);
  converter_.LoadUnits(1);
  Type(2, 52, "5", {2, false});  // b = 5, typed in category 2
  converter_.CountUnits(1);      // category 1 shown again: counted, not loaded
  EXPECT_EQ(AsMap(converter_.RefreshAfterSettings(0, {3, true})),
            (std::map<int, std::string>{{2, "5"}, {3, "500"}, {4, "0.005"}}));
  EXPECT_EQ(AsMap(converter_.RefreshAfterSettings(0, {0, true})),
            (std::map<int, std::string>{{2, "5"}, {3, "500"}, {4, "0"}}));
  EXPECT_EQ(AsMap(converter_.RefreshAfterSettings(3, {2, false})),
            (std::map<int, std::string>{
                {152, "5"}, {153, "278.15"}, {154, "4"}, {155, "41"}, {156, "500.67"}}));
  for (int page : {-1, 32})
    EXPECT_TRUE(converter_.RefreshAfterSettings(page, {2, false}).empty());
  // Page 16 is not the shown category here: its end index belongs to category 1.
  EXPECT_TRUE(converter_.RefreshAfterSettings(16, {2, false}).empty());
}

TEST_F(ConverterTest, RefreshAfterSettingsAlsoReformatsACustomCategory) {
  Type(21, 1003, "2", {2, false});
  EXPECT_EQ(AsMap(converter_.RefreshAfterSettings(20, {1, false})),
            (std::map<int, std::string>{{1002, "78.7"}, {1003, "2"}}));
}

// ---------------------------------------------------------------------------------------------

struct TemperatureCase {
  const char* name;
  int unit;
  std::string text;
  int decimals;
  std::map<int, std::string> expected;
};

class Temperature : public ConverterTest, public ::testing::WithParamInterface<TemperatureCase> {};

TEST_P(Temperature, OtherScalesFollowTheFormulas) {
  const TemperatureCase& c = GetParam();
  EXPECT_EQ(converter_.CountUnits(kTemperatureCategory), 6);
  converter_.LoadUnits(kTemperatureCategory);
  ASSERT_TRUE(converter_.ConvertTemperature(c.unit, c.text));
  EXPECT_EQ(AsMap(converter_.TemperatureResults(c.unit, {c.decimals, false})), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Temperature,
    ::testing::Values(
        TemperatureCase{"BoilingWaterInCelsius",
                        kCelsius,
                        "100",
                        2,
                        {{153, "373.15"}, {154, "80"}, {155, "212"}, {156, "671.67"}}},
        TemperatureCase{"AbsoluteZeroInKelvin",
                        kKelvin,
                        "0",
                        2,
                        {{152, "-273.15"}, {154, "-218.52"}, {155, "-459.67"}, {156, "0"}}},
        TemperatureCase{"EmptyKelvinIsAbsoluteZero",
                        kKelvin,
                        "",
                        2,
                        {{152, "-273.15"}, {154, "-218.52"}, {155, "-459.67"}, {156, "0"}}},
        TemperatureCase{"FahrenheitToCelsius",
                        kFahrenheit,
                        "212",
                        2,
                        {{152, "100"}, {153, "373.15"}, {154, "80"}, {156, "671.67"}}},
        TemperatureCase{"ReaumurToCelsius",
                        kReaumur,
                        "80",
                        2,
                        {{152, "100"}, {153, "373.15"}, {155, "212"}, {156, "671.67"}}},
        TemperatureCase{"RankineToCelsius",
                        kRankine,
                        "671.67",
                        2,
                        {{152, "100"}, {153, "373.15"}, {154, "80"}, {155, "212"}}},
        TemperatureCase{"BodyTemperatureWithoutDecimals",
                        kCelsius,
                        "37",
                        0,
                        {{153, "310"}, {154, "30"}, {155, "99"}, {156, "558"}}}),
    [](const ::testing::TestParamInfo<TemperatureCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(ConverterTest, ASixthTemperatureEntryChangesNothing) {
  converter_.CountUnits(kTemperatureCategory);
  converter_.LoadUnits(kTemperatureCategory);
  ASSERT_TRUE(converter_.ConvertTemperature(kCelsius, "20"));
  EXPECT_FALSE(converter_.ConvertTemperature(157, "99"));
  EXPECT_FALSE(converter_.ConvertTemperature(151, "99"));
  EXPECT_EQ(converter_.baseValue(), 20);
}

TEST_F(ConverterTest, TemperatureRefreshWritesAllFiveFromTheLastBase) {
  ASSERT_TRUE(converter_.ConvertTemperature(kCelsius, "100"));
  Type(1, 3, "250", {2, false});  // another category changes b to 2.5
  EXPECT_EQ(AsMap(converter_.RefreshAfterSettings(kTemperatureCategory - 1, {2, false})),
            (std::map<int, std::string>{
                {152, "2.5"}, {153, "275.65"}, {154, "2"}, {155, "36.5"}, {156, "496.17"}}));
}

TEST(TemperatureScales, RoundTripEveryScale) {
  for (int k = kCelsius; k <= kRankine; ++k)
    for (double c : {-273.15, -40.0, 0.0, 36.6, 100.0, 1e6}) {
      double v = 0, back = 0;
      ASSERT_TRUE(ScaleFromCelsius(k, c, &v));
      ASSERT_TRUE(CelsiusFromScale(k, v, &back));
      EXPECT_NEAR(back, c, 1e-9 * std::max(1.0, std::abs(c))) << k;
    }
  double v = 0;
  EXPECT_FALSE(ScaleFromCelsius(157, 1, &v));
  EXPECT_FALSE(CelsiusFromScale(151, 1, &v));
  // -40 is the one temperature Celsius and Fahrenheit agree on.
  ASSERT_TRUE(ScaleFromCelsius(kFahrenheit, -40, &v));
  EXPECT_EQ(v, -40);
}

}  // namespace
}  // namespace varnomel
