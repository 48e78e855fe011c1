#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/categorysource.h"
#include "core/catalogue/conversionrule.h"
#include "core/catalogue/shippedcatalogue.h"
#include "core/catalogue/unittexts.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/money/rates.h"
#include "messages/savetext.h"
#include "tests/config/testfiles.h"

namespace varnomel {
namespace {

using messages::SaveFailureText;
using testing::Gbk;
using testing::TempDir;
using testing::WriteBytes;

std::map<int, std::string> AsMap(const FieldTexts& texts) {
  std::map<int, std::string> m;
  for (const auto& [k, t] : texts) m[k] = t;
  return m;
}

// The texts by the names of their units: the scales are told by their names, not their keys.
std::map<std::string, std::string> ByName(const Category& category, const FieldTexts& texts) {
  std::map<std::string, std::string> m;
  for (const auto& [k, t] : texts) m[category.unit(k)->name] = t;
  return m;
}

int IndexOf(const Category& category, std::string_view name) {
  for (const Unit& unit : category.units)
    if (unit.name == name) return unit.index;
  ADD_FAILURE() << "no unit " << name;
  return 0;
}

// A small catalogue: category 1 m/cm/km, category 2 with a second reference unit, the five
// temperature scales where config.dat has always kept them and again in slot 30 under other keys
// and in another order, each with an entry that is no scale, a gap, a broken entry, a factor of 0,
// and factors that are no number above 0.
constexpr const char* kCatalogue =
    "[unit1]\r\n2=米,1\r\n3=厘米,100\r\n4=千米,0.001\r\n"
    "[unit2]\r\n52=米,1\r\n53=厘米,100\r\n55=毫米,1000\r\n"
    "[unit3]\r\n102=a,b,3\r\n103=坏,abc\r\n104=米,1\r\n"
    "[unit4]\r\n152=摄氏度,1\r\n153=开尔文,1\r\n154=列氏度,1\r\n155=华氏度,1\r\n156=兰氏度,1\r\n"
    "157=第六,1\r\n"
    "[unit5]\r\n202=米,1\r\n203=同为米,1\r\n"
    "[unit6]\r\n"
    "[unit12]\r\n552=米,1\r\n553=负,-1\r\n554=非数,nan\r\n555=空,\r\n556=无穷,1e999\r\n"
    "557=厘米,100\r\n"
    "[unit21]\r\n1002=英寸,39.3700787401575\r\n1003=米,1\r\n"
    "[unit30]\r\n1452=第六,1\r\n1453=华氏度,1\r\n1454=兰氏度,1\r\n1455=摄氏度,1\r\n"
    "1456=列氏度,1\r\n1457=开尔文,1\r\n";

// The slots of the scales in kCatalogue.
constexpr int kScalesAsShipped = 4, kScalesMoved = 30;

class ConverterTest : public ::testing::Test {
 protected:
  ConverterTest() : config_(dir_.file("config.dat")) {
    WriteBytes(config_.path(), Gbk(kCatalogue));
  }
  Category Load(int category) const { return LoadCategory(config_.Load(), category); }
  std::map<int, std::string> Type(int category, int unit, const std::string& text,
                                  NumberFormat format) {
    return AsMap(converter_.convert(Load(category), unit, text, format));
  }

  TempDir dir_;
  ConfigFile config_;
  Converter converter_;
};

TEST_F(ConverterTest, LoadWalksTheConsecutiveKeys) {
  const Category category = Load(1);
  ASSERT_EQ(category.units.size(), 3u);
  EXPECT_EQ(category.number, 1);
  EXPECT_EQ(category.origin, UnitOrigin::kFile);
  EXPECT_EQ(category.units[0].index, 2);
  EXPECT_EQ(category.units[0].name, "米");
  EXPECT_EQ(category.units[2].name, "千米");
  EXPECT_EQ(category.units[1].factor, 100);
  EXPECT_EQ(category.units[2].factor, 0.001);
}

TEST_F(ConverterTest, EntriesAfterAGapAreNeverSeen) {
  const Category category = Load(2);
  EXPECT_EQ(category.units.size(), 2u);
  EXPECT_EQ(category.unit(55), nullptr);
}

TEST_F(ConverterTest, NameBeforeTheFirstCommaAndFactorsThatReadAsZero) {
  const Category category = Load(3);
  ASSERT_EQ(category.units.size(), 3u);
  EXPECT_EQ(category.units[0].name, "a");
  EXPECT_EQ(category.units[0].factor, 0);  // read from "b,3"
  EXPECT_EQ(category.units[1].name, "坏");
  EXPECT_EQ(category.units[1].factor, 0);
}

TEST_F(ConverterTest, EmptyOrMissingSectionHasNoUnits) {
  for (int category : {6, 7, 32}) {
    const Category loaded = Load(category);
    EXPECT_TRUE(loaded.units.empty());
    EXPECT_TRUE(converter_.convert(loaded, CategoryStart(category) + 1, "5", {2, false}).empty());
    EXPECT_TRUE(converter_.texts(loaded, {2, false}).empty());
  }
  for (int category : {0, 33, -1}) {
    const Category loaded = Load(category);
    EXPECT_EQ(loaded.number, 0);
    EXPECT_TRUE(loaded.units.empty());
  }
}

TEST(ConverterLimits, SixtyEntriesGiveFortyNineUnits) {
  TempDir dir;
  std::string text = "[unit2]\r\n";
  for (int k = 52; k < 52 + 60; ++k)
    text += std::to_string(k) + "=u" + std::to_string(k) + ",2\r\n";
  WriteBytes(dir.file("config.dat"), text);
  const ConfigFile config(dir.file("config.dat"));
  const Category category = LoadCategory(config.Load(), 2);
  ASSERT_EQ(category.units.size(), 49u);
  EXPECT_EQ(category.units.back().index, 100);
  // Key 101 is the start index of category 3, never a unit; 102 is category 3's first unit.
  EXPECT_EQ(category.unit(101), nullptr);
  EXPECT_EQ(category.unit(102), nullptr);
  Converter converter;
  const FieldTexts results = converter.convert(category, 52, "1", {2, false});
  EXPECT_EQ(results.size(), 48u);
  EXPECT_EQ(results.back().first, 100);
}

TEST(ConverterLimits, MissingFileGivesEmptyCategories) {
  TempDir dir;
  const ConfigFile config(dir.file("config.dat"));
  const ConfigSnapshot file = config.Load();
  for (int n = 1; n <= kCategoryCount; ++n) EXPECT_TRUE(LoadCategory(file, n).units.empty());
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
        ConvertCase{"TextTheFieldRefusesIsZero", 1, 2, "12abc", {2, false}, {{3, "0"}, {4, "0"}}},
        ConvertCase{"ExponentIsNoFieldText", 1, 2, "1e5", {2, false}, {{3, "0"}, {4, "0"}}},
        ConvertCase{"GroupingSeparatorsAreIgnored",
                    1,
                    2,
                    "1,234",
                    {2, false},
                    {{3, "123400"}, {4, "1.23"}}},
        ConvertCase{"SignificantDigits",
                    1,
                    3,
                    "250",
                    {3, true, DisplayMode::kSignificantDigits},
                    {{2, "2.5"}, {4, "0.0025"}}},
        ConvertCase{"SignificantDigitsOfTinyValues",
                    1,
                    4,
                    "0.000000000123456",
                    {4, true, DisplayMode::kSignificantDigits},
                    {{2, "1.235E-7"}, {3, "0.00001235"}}},
        ConvertCase{"SignificantDigitsOfHugeValues",
                    1,
                    3,
                    "1,234,567,890,123,456,789",
                    {4, true, DisplayMode::kSignificantDigits},
                    {{2, "1.235E+16"}, {4, "1.235E+13"}}},
        ConvertCase{"SignificantDigitsAsCountsOfWanAndYi",
                    1,
                    3,
                    "1,234,567,890,123",
                    {4, true, DisplayMode::kSignificantDigits, true},
                    {{2, "123.5亿"}, {4, "1,235万"}}},
        ConvertCase{"NegativeValue", 1, 3, "-250", {2, false}, {{2, "-2.5"}, {4, "0"}}},
        // A unit whose factor is no number above 0 converts nothing and shows no number.
        ConvertCase{"FactorZeroTypedInto", 3, 103, "5", {2, false}, {}},
        ConvertCase{"ZeroIntoFactorZero", 3, 103, "0", {2, false}, {}},
        ConvertCase{"FactorZeroShownFromAnother", 3, 104, "5", {2, false}, {}},
        ConvertCase{"NegativeFactorTypedInto", 12, 553, "5", {2, false}, {}},
        ConvertCase{"NanFactorTypedInto", 12, 554, "5", {2, false}, {}},
        ConvertCase{"EmptyFactorTypedInto", 12, 555, "5", {2, false}, {}},
        ConvertCase{"InfiniteFactorTypedInto", 12, 556, "5", {2, false}, {}},
        ConvertCase{"OnlyUsableUnitsShown", 12, 552, "5", {2, false}, {{557, "500"}}}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

TEST_F(ConverterTest, OnlyFactorsThatAreFiniteNumbersAboveZeroAreUsable) {
  const Category category = Load(12);
  std::vector<std::string> usable;
  for (const Unit& unit : category.units)
    if (IsUsableUnit(unit)) usable.push_back(unit.name);
  EXPECT_EQ(usable, (std::vector<std::string>{"米", "厘米"}));
  // Typing into an unusable unit leaves the base value as it was.
  converter_.convert(category, 552, "3", {2, false});
  converter_.convert(category, 553, "7", {2, false});
  EXPECT_EQ(AsMap(converter_.texts(category, {2, false})),
            (std::map<int, std::string>{{552, "3"}, {557, "300"}}));
  // Temperature's scales convert by formulas, whatever their factor texts say; an entry among
  // them that is no scale converts nothing.
  const Category temperature = Load(4);
  for (const Unit& unit : temperature.units)
    EXPECT_EQ(IsUsableUnit(unit), unit.name != "第六") << unit.name;
}

TEST_F(ConverterTest, TheTypedFieldIsSkippedAndTextsGiveEveryField) {
  const Category category = Load(1);
  converter_.convert(category, 3, "250", {2, false});
  EXPECT_EQ(AsMap(converter_.texts(category, {2, false})),
            (std::map<int, std::string>{{2, "2.5"}, {3, "250"}, {4, "0"}}));
}

TEST_F(ConverterTest, UnitsTheCategoryDoesNotHaveChangeNothing) {
  const Category category = Load(1);
  converter_.convert(category, 3, "250", {2, false});
  for (int k : {-5, 0, 1, 52, 1601, 100000}) {
    EXPECT_TRUE(converter_.convert(category, k, "7", {2, false}).empty());
    EXPECT_EQ(category.unit(k), nullptr);
  }
  EXPECT_EQ(converter_.baseValue(), 2.5);
  EXPECT_TRUE(converter_.convert(Load(kScalesAsShipped), 1601, "7", {2, false}).empty());
  EXPECT_EQ(converter_.baseValue(), 2.5);
}

TEST_F(ConverterTest, ACategoryNeverReachesIntoItsNeighbour) {
  const Category first = Load(1);
  converter_.convert(first, 2, "1", {2, false});
  // Category 2's texts are its own units' only, whatever category was typed into.
  EXPECT_EQ(AsMap(converter_.texts(Load(2), {2, false})),
            (std::map<int, std::string>{{52, "1"}, {53, "100"}}));
  for (const auto& [unit, text] : converter_.texts(first, {2, false}))
    EXPECT_EQ(CategoryOfUnit(unit), 1) << unit << " " << text;
}

TEST_F(ConverterTest, TextsUseTheBaseTypedInAnotherCategory) {
  const Category first = Load(1);
  Type(2, 52, "5", {2, false});  // b = 5, typed in category 2
  EXPECT_EQ(AsMap(converter_.texts(first, {3, true})),
            (std::map<int, std::string>{{2, "5"}, {3, "500"}, {4, "0.005"}}));
  EXPECT_EQ(AsMap(converter_.texts(first, {0, true})),
            (std::map<int, std::string>{{2, "5"}, {3, "500"}, {4, "0"}}));
  for (int scales : {kScalesAsShipped, kScalesMoved}) {
    const Category temperature = Load(scales);
    EXPECT_EQ(ByName(temperature, converter_.texts(temperature, {2, false})),
              (std::map<std::string, std::string>{{"摄氏度", "5"},
                                                  {"开尔文", "278.15"},
                                                  {"列氏度", "4"},
                                                  {"华氏度", "41"},
                                                  {"兰氏度", "500.67"}}));
  }
  for (int category : {-1, 0, 33})
    EXPECT_TRUE(converter_.texts(Load(category), {2, false}).empty());
}

TEST_F(ConverterTest, TextsAlsoReformatACustomCategory) {
  Type(21, 1003, "2", {2, false});
  EXPECT_EQ(AsMap(converter_.texts(Load(21), {1, false})),
            (std::map<int, std::string>{{1002, "78.7"}, {1003, "2"}}));
}

TEST(SavedUnits, RowsBecomeConsecutiveKeysAndReadBackTheSame) {
  TempDir dir;
  WriteBytes(dir.file("config.dat"), Gbk("[unit2]\r\n52=旧,1\r\n53=旧二,2\r\n54=旧三,3\r\n"));
  ConfigFile config(dir.file("config.dat"));
  const std::vector<UnitRow> rows = {{"米", "1"}, {"厘米", "100"}};
  ASSERT_TRUE(SaveUnits(config, 2, rows));
  EXPECT_EQ(config.Read("unit2", "52"), "米,1");
  EXPECT_EQ(config.Read("unit2", "53"), "厘米,100");
  EXPECT_EQ(config.Read("unit2", "54", "absent"), "absent");
  const std::vector<UnitRow> back = UnitRows(LoadCategory(config.Load(), 2));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].name, "厘米");
  EXPECT_EQ(back[1].factor, "100");
  ASSERT_TRUE(SaveUnits(config, 2, {}));
  EXPECT_TRUE(LoadCategory(config.Load(), 2).units.empty());
  EXPECT_FALSE(SaveUnits(config, 33, rows));
}

// Factors as a user may write them into config.dat by hand: what each converts with, whether it
// is a usable factor, and what the unit manager's Apply stores for it untouched.
struct FactorCase {
  const char* name;
  std::string text;  // after the comma
  double value;
  bool usable;
  std::string stored;
};

const std::vector<FactorCase>& FactorCases() {
  static const std::vector<FactorCase> cases = {
      {"PlainInteger", "100", 100, true, "100"},
      {"PlainFraction", "0.0254", 0.0254, true, "0.0254"},
      {"TrailingZerosStayAsStored", "2.50", 2.5, true, "2.50"},
      {"SeventeenDigitsStay", "39.37007874015748", 1 / 0.0254, true, "39.37007874015748"},
      {"MoreDigitsThanADoubleStay", "39.370078740157480315", 1 / 0.0254, true,
       "39.370078740157480315"},
      {"PlusSignStays", "+5", 5, true, "+5"},
      {"Exponent", "1e-3", 0.001, true, "0.001"},
      {"UpperCaseExponent", "2.5E+20", 2.5e20, true, "250000000000000000000"},
      {"ElementaryCharge", "1.6e-19", 1.6e-19, true, "0.00000000000000000016"},
      {"LeadingBlank", " 100", 100, true, "100"},
      {"TabAndExponent", "\t1.5e2", 150, true, "150"},
      {"Zero", "0", 0, false, "0"},
      {"Negative", "-2", -2, false, "-2"},
      {"NegativeExponent", "-1e3", -1000, false, "-1e3"},
      {"Letters", "abc", 0, false, "abc"},
      {"TrailingLetters", "12abc", 0, false, "12abc"},
      {"Grouped", "1,000", 0, false, "1,000"},
      {"ExponentWithoutDigits", "1e", 0, false, "1e"},
      {"TooLarge", "1e999", std::numeric_limits<double>::infinity(), false, "1e999"},
      {"TooSmall", "1e-999", 0, false, "1e-999"},
      {"Empty", "", 0, false, ""},
  };
  return cases;
}

class HandWrittenFactors : public ::testing::Test {
 protected:
  HandWrittenFactors() : config_(dir_.file("config.dat")) {
    std::string text = "[unit2]\r\n";
    for (std::size_t i = 0; i < FactorCases().size(); ++i)
      text +=
          std::to_string(52 + i) + "=u" + std::to_string(i) + "," + FactorCases()[i].text + "\r\n";
    WriteBytes(config_.path(), text);
  }

  TempDir dir_;
  ConfigFile config_;
};

// One entry "name,factor": the name is the text before the first comma, the factor all of the
// text after it.
struct EntryCase {
  const char* value;
  const char* name;
  const char* factorText;
  double factor;
};

class UnitEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(UnitEntry, NameBeforeTheFirstCommaFactorAfterIt) {
  const EntryCase& c = GetParam();
  TempDir dir;
  WriteBytes(dir.file("config.dat"), Gbk(std::string("[unit1]\r\n2=") + c.value + "\r\n"));
  const Category category = LoadCategory(ConfigFile(dir.file("config.dat")).Load(), 1);
  ASSERT_EQ(category.units.size(), 1u);
  EXPECT_EQ(category.units[0].name, c.name);
  EXPECT_EQ(category.units[0].factorText, c.factorText);
  EXPECT_EQ(category.units[0].factor, c.factor);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnitEntry,
                         ::testing::Values(EntryCase{"厘米,100", "厘米", "100", 100},
                                           EntryCase{"英寸,0.0254", "英寸", "0.0254", 0.0254},
                                           EntryCase{"a,b,3", "a", "b,3", 0},
                                           EntryCase{"a,3,b", "a", "3,b", 0},
                                           EntryCase{"米", "米", "", 0},
                                           EntryCase{",5", "", "5", 5}, EntryCase{"x,", "x", "", 0},
                                           EntryCase{"x,-1.5e3", "x", "-1.5e3", -1500}));

TEST_F(HandWrittenFactors, ReadWithExponentAndBlanks) {
  const Category category = LoadCategory(config_.Load(), 2);
  ASSERT_EQ(category.units.size(), FactorCases().size());
  for (std::size_t i = 0; i < FactorCases().size(); ++i) {
    const FactorCase& c = FactorCases()[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(category.units[i].factor, c.value);
    EXPECT_EQ(category.units[i].factorText, c.text);
    EXPECT_EQ(FactorValue(c.text), c.value);
    EXPECT_EQ(IsUsableFactor(c.text), c.usable);
    EXPECT_EQ(IsUsableFactorNumber(c.text), c.usable);
  }
}

TEST_F(HandWrittenFactors, ApplyKeepsPlainTextsAndWritesTheOthersPositional) {
  const std::vector<UnitRow> rows = UnitRows(LoadCategory(config_.Load(), 2));
  ASSERT_EQ(rows.size(), FactorCases().size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].factor, FactorCases()[i].text);
  ASSERT_TRUE(SaveUnits(config_, 2, rows));
  const Category saved = LoadCategory(config_.Load(), 2);
  ASSERT_EQ(saved.units.size(), FactorCases().size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FactorCase& c = FactorCases()[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(saved.units[i].factorText, c.stored);
    // What the file's plain number rule reads is now the factor itself.
    if (c.usable) {
      EXPECT_EQ(TextToNumber(c.stored), c.value);
    }
    EXPECT_EQ(saved.units[i].factor, c.value);
  }
}

TEST(SavedUnits, ATypedFactorIsStoredPositional) {
  TempDir dir;
  ConfigFile config(dir.file("config.dat"));
  ASSERT_TRUE(SaveUnits(config, 8, {{"焦耳", "1"}, {"电子伏特", "6.241509074460763e18"}}));
  EXPECT_EQ(config.Read("unit8", "353"), "电子伏特,6241509074460763000");
  ASSERT_TRUE(SaveUnits(config, 8, {{"焦耳", "1"}, {"库仑", " 1.602176634E-19 "}}));
  EXPECT_EQ(config.Read("unit8", "353"), "库仑,0.0000000000000000001602176634");
}

// A row that would not read back as it stands is refused with its position and reason, and the
// file stays as it was; a factor that is no usable number is the one fault stored as typed.
TEST(SavedUnits, RowsThatWouldNotReadBackAreRefusedByTheirRow) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string original = Gbk("[unit1]\r\n2=米,1\r\n");
  WriteBytes(path, original);
  ConfigFile config(path);
  const struct {
    std::vector<UnitRow> rows;
    ConfigFault fault;
    int row;
  } cases[] = {
      {{{"米", "1"}, {"厘米,cm", "100"}}, ConfigFault::kNameNotStorable, 2},
      {{{"米\n", "1"}}, ConfigFault::kTextWouldNotReadBack, 1},
      {{{"米", "1"}, {"分米", "10\r"}}, ConfigFault::kTextWouldNotReadBack, 2},
      {{{"米", "1"}, {" 分米", "10"}}, ConfigFault::kTextWouldNotReadBack, 2},
      {{{"米", "abc"}, {"分米", "10"}, {"a,b", "1"}}, ConfigFault::kNameNotStorable, 3},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const SaveResult saved = SaveUnits(config, 1, cases[i].rows);
    EXPECT_EQ(saved.fault, cases[i].fault) << "case " << i;
    EXPECT_EQ(saved.row, cases[i].row) << "case " << i;
    EXPECT_NE(SaveFailureText(saved).find("第 " + std::to_string(cases[i].row) + " 行"),
              std::string::npos)
        << "case " << i;
  }
  EXPECT_EQ(testing::ReadBytes(path), original);
  EXPECT_TRUE(SaveUnits(config, 1, {{"米", "abc"}}));
  EXPECT_EQ(config.Read("unit1", "2"), "米,abc");
}

TEST(SavedUnits, AnEntryWithoutACommaHasNoFactorText) {
  TempDir dir;
  WriteBytes(dir.file("config.dat"), Gbk("[unit1]\r\n2=米\r\n"));
  const Category category = LoadCategory(ConfigFile(dir.file("config.dat")).Load(), 1);
  ASSERT_EQ(category.units.size(), 1u);
  EXPECT_EQ(category.units[0].name, "米");
  EXPECT_EQ(category.units[0].factorText, "");
  EXPECT_EQ(category.units[0].factor, 0);
}

struct RowCheckCase {
  const char* name;
  std::vector<UnitRow> rows;
  UnitRowFault fault;
  int row;
  int earlierRow = 0;
};

class UnitRowChecks : public ::testing::TestWithParam<RowCheckCase> {};

TEST_P(UnitRowChecks, NameTheFirstRowThatWouldNotReadBack) {
  const RowCheckCase& c = GetParam();
  const UnitRowCheck check = CheckUnitRows(c.rows);
  EXPECT_EQ(check.fault, c.fault);
  EXPECT_EQ(check.row, c.row);
  EXPECT_EQ(check.earlierRow, c.earlierRow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnitRowChecks,
    ::testing::Values(
        RowCheckCase{"SoundRows",
                     {{"米", "1"}, {"two  words ", "1e-3"}, {"光年", " 1.057E-16"}},
                     UnitRowFault::kNone,
                     0},
        RowCheckCase{"NoRows", {}, UnitRowFault::kNone, 0},
        RowCheckCase{"CommaInAName", {{"米", "1"}, {"a,b", "2"}}, UnitRowFault::kNameHasComma, 2},
        RowCheckCase{"LineBreakInAName", {{"a\nb", "2"}}, UnitRowFault::kLineBreak, 1},
        RowCheckCase{
            "LineBreakInAFactor", {{"米", "1"}, {"b", "2\r"}}, UnitRowFault::kLineBreak, 2},
        RowCheckCase{"BlankBeforeAName", {{" 米", "1"}}, UnitRowFault::kNameStartsWithBlank, 1},
        RowCheckCase{"FactorZero", {{"米", "1"}, {"b", "0"}}, UnitRowFault::kFactorNotUsable, 2},
        RowCheckCase{"UntouchedNewRowNamesItsName",
                     {{"米", "1"}, {"INPUT the name", "INPUT the conversion factor"}},
                     UnitRowFault::kNamePlaceholder,
                     2},
        RowCheckCase{"FactorPlaceholder",
                     {{"米", "1"}, {"光年", "INPUT the conversion factor"}},
                     UnitRowFault::kFactorPlaceholder,
                     2},
        RowCheckCase{"EmptyName", {{"米", "1"}, {"", "2"}}, UnitRowFault::kNameEmpty, 2},
        RowCheckCase{"NameTwice",
                     {{"米", "1"}, {"厘米", "100"}, {"毫米", "1000"}, {"厘米", "10"}},
                     UnitRowFault::kNameRepeated,
                     4,
                     2},
        RowCheckCase{
            "NamesDifferingInABlankAreTwo", {{"米", "1"}, {"米 ", "1"}}, UnitRowFault::kNone, 0},
        RowCheckCase{"FactorNotANumber", {{"米", "abc"}}, UnitRowFault::kFactorNotUsable, 1},
        RowCheckCase{"FactorEmpty", {{"米", ""}}, UnitRowFault::kFactorNotUsable, 1},
        RowCheckCase{"FactorNotFinite", {{"米", "inf"}}, UnitRowFault::kFactorNotUsable, 1},
        RowCheckCase{"FactorWithExponentIsUsable", {{"eV", "1.6e-19"}}, UnitRowFault::kNone, 0},
        RowCheckCase{"FactorTooLarge", {{"b", "1e400"}}, UnitRowFault::kFactorNotUsable, 1},
        RowCheckCase{"TheFirstFaultyRowCounts",
                     {{"米", "1"}, {"b", "-1"}, {"c,d", "1"}},
                     UnitRowFault::kFactorNotUsable,
                     2}),
    [](const ::testing::TestParamInfo<RowCheckCase>& info) {
      return std::string(info.param.name);
    });

TEST(ShippedCatalogue, BuiltInCopyIsTheShippedFile) {
  const ConfigFile file(VARNOMEL_SHIPPED_CONFIG);
  const ConfigSnapshot onDisk = file.Load();
  int units = 0;
  for (int category = 1; category <= kCategoryCount; ++category) {
    const std::vector<UnitRow> built = ShippedUnitRows(category);
    const std::vector<UnitRow> shipped = UnitRows(LoadCategory(onDisk, category));
    ASSERT_EQ(built.size(), shipped.size()) << "category " << category;
    for (std::size_t i = 0; i < built.size(); ++i) {
      EXPECT_EQ(built[i].name, shipped[i].name);
      EXPECT_EQ(built[i].factor, shipped[i].factor);
    }
    units += static_cast<int>(built.size());
    EXPECT_EQ(ShippedCatalogue().Read(kCaptionSection, UnitSectionName(category)),
              onDisk.Read(kCaptionSection, UnitSectionName(category)));
  }
  EXPECT_GT(units, 200);
  // Every shipped row is one the unit manager would save.
  for (int category = 1; category <= kCategoryCount; ++category)
    EXPECT_EQ(CheckUnitRows(ShippedUnitRows(category)).fault, UnitRowFault::kNone) << category;
  EXPECT_EQ(ShippedUnitRows(1).front().name, "米");
  EXPECT_TRUE(ShippedUnitRows(30).empty()) << "a custom category ships empty";
  EXPECT_TRUE(ShippedUnitRows(0).empty());
  EXPECT_TRUE(ShippedUnitRows(33).empty());
}

// What a field shows is its value in a format: the value itself lets a field show a result as it
// fits, and say what it holds when it shows 0 for a value that is not.
TEST_F(ConverterTest, TheValueOfEachField) {
  const Category category = Load(1);
  const NumberFormat two{2, false};
  converter_.convert(category, 2, "1", two);  // 1 米: 千米 shows 0 at two decimals
  const auto hidden = [&](const Category& c, int unit, NumberFormat format) {
    double value = 0;
    return converter_.value(c, unit, &value) ? HiddenValueText(value, format) : "none";
  };
  double value = 0;
  EXPECT_TRUE(converter_.value(category, 4, &value));
  EXPECT_EQ(value, 0.001);
  EXPECT_EQ(hidden(category, 4, two), "0.001");
  EXPECT_EQ(hidden(category, 4, {3, false}), "");
  EXPECT_EQ(hidden(category, 4, {2, false, DisplayMode::kSignificantDigits}), "");
  EXPECT_EQ(hidden(category, 3, two), "");
  EXPECT_EQ(hidden(category, 99, two), "none");
  converter_.convert(category, 2, "-0.001", two);
  EXPECT_EQ(hidden(category, 4, two), "-0.000001");
  converter_.convert(category, 2, "0", two);
  EXPECT_EQ(hidden(category, 4, two), "");
  const Category temperature = Load(kScalesMoved);
  converter_.convert(temperature, IndexOf(temperature, "摄氏度"), "0.001", two);
  EXPECT_EQ(hidden(temperature, IndexOf(temperature, "列氏度"), two), "0.0008");
  EXPECT_EQ(hidden(temperature, IndexOf(temperature, "华氏度"), two), "");
  EXPECT_EQ(hidden(temperature, IndexOf(temperature, "第六"), two), "none");
}

// ---------------------------------------------------------------------------------------------

struct TemperatureCase {
  const char* name;
  const char* typedInto;
  std::string text;
  int decimals;
  std::map<std::string, std::string> expected;
};

class Temperature : public ConverterTest, public ::testing::WithParamInterface<TemperatureCase> {};

// Where config.dat has always kept the scales, and moved to other keys of another slot: the same.
TEST_P(Temperature, OtherScalesFollowTheFormulasWhereverTheScalesStand) {
  const TemperatureCase& c = GetParam();
  for (int scales : {kScalesAsShipped, kScalesMoved}) {
    SCOPED_TRACE(scales);
    const Category category = Load(scales);
    EXPECT_EQ(category.units.size(), 6u);
    EXPECT_EQ(category.origin, UnitOrigin::kScales);
    EXPECT_EQ(ByName(category, converter_.convert(category, IndexOf(category, c.typedInto), c.text,
                                                  {c.decimals, false})),
              c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Temperature,
    ::testing::Values(
        TemperatureCase{
            "BoilingWaterInCelsius",
            "摄氏度",
            "100",
            2,
            {{"开尔文", "373.15"}, {"列氏度", "80"}, {"华氏度", "212"}, {"兰氏度", "671.67"}}},
        TemperatureCase{
            "AbsoluteZeroInKelvin",
            "开尔文",
            "0",
            2,
            {{"摄氏度", "-273.15"}, {"列氏度", "-218.52"}, {"华氏度", "-459.67"}, {"兰氏度", "0"}}},
        TemperatureCase{
            "EmptyKelvinIsAbsoluteZero",
            "开尔文",
            "",
            2,
            {{"摄氏度", "-273.15"}, {"列氏度", "-218.52"}, {"华氏度", "-459.67"}, {"兰氏度", "0"}}},
        TemperatureCase{
            "FahrenheitToCelsius",
            "华氏度",
            "212",
            2,
            {{"摄氏度", "100"}, {"开尔文", "373.15"}, {"列氏度", "80"}, {"兰氏度", "671.67"}}},
        TemperatureCase{
            "ReaumurToCelsius",
            "列氏度",
            "80",
            2,
            {{"摄氏度", "100"}, {"开尔文", "373.15"}, {"华氏度", "212"}, {"兰氏度", "671.67"}}},
        TemperatureCase{
            "RankineToCelsius",
            "兰氏度",
            "671.67",
            2,
            {{"摄氏度", "100"}, {"开尔文", "373.15"}, {"列氏度", "80"}, {"华氏度", "212"}}},
        TemperatureCase{
            "BodyTemperatureWithoutDecimals",
            "摄氏度",
            "37",
            0,
            {{"开尔文", "310"}, {"列氏度", "30"}, {"华氏度", "99"}, {"兰氏度", "558"}}}),
    [](const ::testing::TestParamInfo<TemperatureCase>& info) {
      return std::string(info.param.name);
    });

// The doubles of each scale are those of its formula's operations in their order (Rankine from
// Celsius adds before it multiplies; Celsius from Rankine divides before it subtracts), bit for
// bit, in both slots.
TEST_F(ConverterTest, EachScaleGivesTheExactDoublesOfItsFormula) {
  const struct {
    const char* name;
    double (*fromCelsius)(double);
    double (*toCelsius)(double);
  } formulas[] = {
      {"摄氏度", [](double c) { return c; }, [](double v) { return v; }},
      {"开尔文", [](double c) { return c + 273.15; }, [](double v) { return v - 273.15; }},
      {"列氏度", [](double c) { return c / 1.25; }, [](double v) { return v * 1.25; }},
      {"华氏度", [](double c) { return c * 1.8 + 32; }, [](double v) { return (v - 32) / 1.8; }},
      {"兰氏度", [](double c) { return (c + 273.15) * 1.8; },
       [](double v) { return v / 1.8 - 273.15; }},
  };
  const double values[] = {-273.15, -40, -0.0,   0,      0.1, 1.0 / 3, 36.6,    37,
                           100,     212, 459.67, 671.67, 1e6, 1e300,   -1e-300, 5e-324};
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  for (int scales : {kScalesAsShipped, kScalesMoved}) {
    const Category category = Load(scales);
    for (const auto& f : formulas) {
      const Unit* unit = category.unit(IndexOf(category, f.name));
      ASSERT_NE(unit, nullptr);
      for (double x : values) {
        double value = 0, base = 0;
        ASSERT_TRUE(ValueFromBase(category, *unit, x, &value));
        ASSERT_TRUE(BaseFromValue(category, *unit, x, &base));
        EXPECT_EQ(bits(value), bits(f.fromCelsius(x))) << f.name << " from " << x;
        EXPECT_EQ(bits(base), bits(f.toCelsius(x))) << f.name << " to " << x;
      }
    }
    // Absolute zero is the lowest temperature, as the kelvin and the rankine both say.
    EXPECT_EQ(LowestBase(category), -273.15);
  }
}

TEST_F(ConverterTest, AnEntryAmongTheScalesThatIsNoScaleChangesNothing) {
  const Category category = Load(kScalesMoved);
  const int celsius = IndexOf(category, "摄氏度"), sixth = IndexOf(category, "第六");
  ASSERT_FALSE(converter_.convert(category, celsius, "20", {2, false}).empty());
  EXPECT_TRUE(converter_.convert(category, sixth, "99", {2, false}).empty());
  EXPECT_TRUE(converter_.convert(category, CategoryStart(kScalesMoved), "99", {2, false}).empty());
  EXPECT_EQ(converter_.baseValue(), 20);
  // Nor is it ever written, nor usable.
  EXPECT_EQ(AsMap(converter_.convert(category, celsius, "20", {2, false})).count(sixth), 0u);
  EXPECT_FALSE(IsUsableUnit(*category.unit(sixth)));
  EXPECT_TRUE(IsUsableUnit(*category.unit(celsius)));
}

TEST_F(ConverterTest, TemperatureTextsWriteAllFiveFromTheLastBase) {
  const Category temperature = Load(kScalesMoved);
  ASSERT_FALSE(
      converter_.convert(temperature, IndexOf(temperature, "摄氏度"), "100", {2, false}).empty());
  Type(1, 3, "250", {2, false});  // another category changes b to 2.5
  EXPECT_EQ(ByName(temperature, converter_.texts(temperature, {2, false})),
            (std::map<std::string, std::string>{{"摄氏度", "2.5"},
                                                {"开尔文", "275.65"},
                                                {"列氏度", "2"},
                                                {"华氏度", "36.5"},
                                                {"兰氏度", "496.17"}}));
}

TEST(ShippedRules, EveryRuleGoesBackToWhereItCameFrom) {
  ASSERT_GE(kShippedRules.size(), 8u);
  for (std::size_t i = 0; i < kShippedRules.size(); ++i) {
    const ShippedRule& shipped = kShippedRules[i];
    SCOPED_TRACE(std::string(shipped.name));
    if (i > 0) {
      EXPECT_LT(kShippedRules[i - 1].name, shipped.name) << "sorted, each name once";
    }
    EXPECT_EQ(FindShippedRule(shipped.name), &shipped);
    for (double x : {-273.15, -40.0, 0.5, 36.6, 100.0, 7.5, 1e6}) {
      EXPECT_NEAR(RuleBase(shipped.rule, RuleValue(shipped.rule, x)), x,
                  1e-12 * std::max(1.0, std::abs(x)));
    }
  }
  EXPECT_EQ(FindShippedRule("米"), nullptr);
  EXPECT_EQ(FindShippedRule(""), nullptr);
  // -40 is the one temperature Celsius and Fahrenheit agree on.
  EXPECT_EQ(RuleValue(FindShippedRule("华氏度")->rule, -40), -40);
}

// ---------------------------------------------------------------------------------------------
// Rules written into config.dat in place of a factor.

struct RuleCase {
  const char* name;
  std::string text;
  bool reads;
  ConversionRule rule;  // when it reads
  std::string canonical;
};

using Kind = ConversionRule::Kind;

class RuleTexts : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleTexts, ReadAsARuleOrNotAtAll) {
  const RuleCase& c = GetParam();
  ConversionRule read{.kind = Kind::kNone};
  EXPECT_EQ(ReadRuleText(c.text, &read), c.reads);
  if (c.reads) {
    EXPECT_EQ(read, c.rule);
    EXPECT_EQ(RuleText(read), c.canonical);
    ConversionRule again;
    ASSERT_TRUE(ReadRuleText(RuleText(read), &again));
    EXPECT_EQ(again, read);
  } else {
    EXPECT_EQ(read.kind, Kind::kNone) << "left untouched";
  }
  EXPECT_EQ(IsUsableFactor(c.text), c.reads);
  // A reader that knows only factors takes every rule, good or bad, for no number at all.
  EXPECT_EQ(FactorValue(c.text), 0);
  EXPECT_FALSE(IsUsableFactorNumber(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuleTexts,
    ::testing::Values(
        RuleCase{"Reciprocal",
                 "=235.214583/x",
                 true,
                 {.kind = Kind::kReciprocal, .constant = 235.214583},
                 "=235.214583/x"},
        RuleCase{"ReciprocalWithBlanksAndExponent",
                 " = 1e2 / X ",
                 true,
                 {.kind = Kind::kReciprocal, .constant = 100},
                 "=100/x"},
        RuleCase{"Affine",
                 "=x*1.8+32",
                 true,
                 {.kind = Kind::kAffine, .scale = 1.8, .after = 32},
                 "=x*1.8+32"},
        RuleCase{"AffineWithSigns",
                 "=(x-32)÷1.8 - 5",
                 true,
                 {.kind = Kind::kAffine, .before = -32, .scale = 1.8, .divides = true, .after = -5},
                 "=(x-32)/1.8-5"},
        RuleCase{"OffsetFirst",
                 "=(x+273.15)×1.8",
                 true,
                 {.kind = Kind::kAffine, .before = 273.15, .scale = 1.8},
                 "=(x+273.15)*1.8"},
        RuleCase{"OffsetAlone",
                 "=x+273.15",
                 true,
                 {.kind = Kind::kAffine, .after = 273.15},
                 "=x+273.15"},
        RuleCase{"TheBaseItself", "=x", true, {.kind = Kind::kAffine}, "=x"},
        RuleCase{"NoRule", "=", false, {}, ""}, RuleCase{"ReciprocalOfZero", "=0/x", false, {}, ""},
        RuleCase{"NegativeConstant", "=-5/x", false, {}, ""},
        RuleCase{"ScaleZero", "=x*0", false, {}, ""},
        RuleCase{"DivisionByZero", "=x/0+1", false, {}, ""},
        RuleCase{"ConstantTooLarge", "=1e400/x", false, {}, ""},
        RuleCase{"AnotherVariable", "=y*2", false, {}, ""},
        RuleCase{"OperatorWithoutNumber", "=x*", false, {}, ""},
        RuleCase{"UnclosedBracket", "=(x+1*2", false, {}, ""},
        RuleCase{"ReciprocalWithOffset", "=100/x+1", false, {}, ""},
        RuleCase{"ScaleBeforeTheVariable", "=1.8*x+32", false, {}, ""},
        RuleCase{"Power", "=x^2", false, {}, ""},
        RuleCase{"WithoutTheEqualsSign", "100/x", false, {}, ""}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// A user's own rules in config.dat, in a category of their own: a reciprocal against a reference
// unit of factor 1, and a scale of their own against a base that is no shipped name.
constexpr const char* kUserRules =
    "[unit30]\r\n1452=升每百公里,1\r\n1453=我的mpg,=235.214583/x\r\n1454=坏规则,=x**2\r\n"
    "[unit31]\r\n1502=度C,1\r\n1503=度F,=x*1.8+32\r\n1504=度K,=x+273.15\r\n";

class UserRules : public ::testing::Test {
 protected:
  UserRules() : config_(dir_.file("config.dat")) { WriteBytes(config_.path(), Gbk(kUserRules)); }
  Category Load(int category) const { return LoadCategory(config_.Load(), category); }

  TempDir dir_;
  ConfigFile config_;
  Converter converter_;
};

TEST_F(UserRules, AReciprocalOfTheUsersReadsAndConverts) {
  const Category category = Load(30);
  EXPECT_EQ(category.origin, UnitOrigin::kFile);
  EXPECT_EQ(category.units[1].rule.kind, Kind::kReciprocal);
  EXPECT_TRUE(IsUsableUnit(category.units[1]));
  EXPECT_FALSE(IsUsableUnit(category.units[2])) << "a rule that does not read converts nothing";
  // The bad rule converts nothing: its field shows no number rather than a meaningless one.
  EXPECT_EQ(AsMap(converter_.convert(category, 1452, "7.5", {6, false})),
            (std::map<int, std::string>{{1453, "31.361944"}}));
  EXPECT_EQ(AsMap(converter_.convert(category, 1453, "30", {6, false})),
            (std::map<int, std::string>{{1452, "7.840486"}}));
  // No fuel on a distance is an endless distance on it, and the other way round.
  EXPECT_EQ(AsMap(converter_.convert(category, 1452, "0", {6, false})).at(1453), "∞");
  EXPECT_EQ(AsMap(converter_.convert(category, 1453, "0", {6, false})).at(1452), "∞");
  EXPECT_EQ(UnitDefinition(category, 1453), "我的mpg = 235.214583 / 升每百公里");
  EXPECT_FALSE(AddsUp(category, category.units[1]));
  EXPECT_TRUE(AddsUp(category, category.units[0]));
}

TEST_F(UserRules, AScaleOfTheUsersConvertsAsItsRuleSays) {
  const Category category = Load(31);
  EXPECT_EQ(category.origin, UnitOrigin::kFile) << "no shipped scale among them";
  EXPECT_EQ(AsMap(converter_.convert(category, 1502, "100", {2, false})),
            (std::map<int, std::string>{{1503, "212"}, {1504, "373.15"}}));
  EXPECT_EQ(AsMap(converter_.convert(category, 1503, "-40", {2, false})),
            (std::map<int, std::string>{{1502, "-40"}, {1504, "233.15"}}));
  EXPECT_EQ(UnitDefinition(category, 1503), "度F = 度C × 1.8 + 32");
  EXPECT_EQ(UnitDefinition(category, 1504), "度K = 度C + 273.15");
  // An offset makes the base a point on a scale: nothing of the category adds up.
  for (const Unit& unit : category.units) EXPECT_FALSE(AddsUp(category, unit)) << unit.name;
}

// The unit manager keeps a rule as it was typed, and a row with a rule is a sound row.
TEST_F(UserRules, ApplyKeepsARuleAsWritten) {
  std::vector<UnitRow> rows = UnitRows(Load(30));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].factor, "=235.214583/x");
  EXPECT_EQ(CheckUnitRows({rows[0], rows[1]}).fault, UnitRowFault::kNone);
  EXPECT_EQ(CheckUnitRows(rows).fault, UnitRowFault::kFactorNotUsable);
  EXPECT_EQ(CheckUnitRows(rows).row, 3);
  rows.push_back({"公里每升", " =100 / x"});
  ASSERT_TRUE(SaveUnits(config_, 30, rows));
  EXPECT_EQ(config_.Read("unit30", "1453"), "我的mpg,=235.214583/x");
  EXPECT_EQ(config_.Read("unit30", "1454"), "坏规则,=x**2");
  EXPECT_EQ(config_.Read("unit30", "1455"), "公里每升, =100 / x");
  const Category saved = Load(30);
  EXPECT_EQ(AsMap(converter_.convert(saved, 1452, "4", {2, false})).at(1455), "25");
}

// A shipped unit's name brings its rule into any slot; a rule of the file's own comes first.
TEST(UnitRules, TheFilesOwnRuleThenTheShippedOneThenTheFactor) {
  EXPECT_EQ(UnitRule("公里/升", "1", false), FindShippedRule("公里/升")->rule);
  EXPECT_EQ(UnitRule("公里/升", "=50/x", false),
            (ConversionRule{.kind = Kind::kReciprocal, .constant = 50}));
  EXPECT_EQ(UnitRule("公里/升", "=bad", false).kind, Kind::kFactor) << "a bad rule is no rule";
  EXPECT_EQ(UnitRule("华氏度", "1", false), FindShippedRule("华氏度")->rule);
  EXPECT_EQ(UnitRule("米", "1", false).kind, Kind::kFactor);
  EXPECT_EQ(UnitRule("米", "1", true).kind, Kind::kNone) << "a factor among scales is none";
  EXPECT_EQ(UnitRule("米", "=x*2", true).kind, Kind::kAffine);
}

// ---------------------------------------------------------------------------------------------
// Where each category's units come from.

struct SourceCase {
  const char* name;
  std::string file;
  int category;
  UnitOrigin origin;
  int currencies;  // the category that shows them, 0 for none
};

class CategorySources : public ::testing::TestWithParam<SourceCase> {};

TEST_P(CategorySources, DecideOncePerFile) {
  const SourceCase& c = GetParam();
  const CategorySource source(ConfigSnapshot::FromBytes("\xEF\xBB\xBF" + c.file));
  EXPECT_EQ(source.origin(c.category), c.origin);
  EXPECT_EQ(source.editable(c.category), c.origin == UnitOrigin::kFile);
  EXPECT_EQ(source.currencies(), c.currencies);
  ReferenceRates rates;
  rates.currencies = {{"EUR", "1", 1}, {"CNY", "7.8551", 7.8551}};
  const Category loaded = source.load(c.category, rates);
  EXPECT_EQ(loaded.origin, c.origin);
  EXPECT_EQ(loaded.number, c.category);
  if (c.origin == UnitOrigin::kRates) {
    ASSERT_EQ(loaded.units.size(), 2u);
    EXPECT_EQ(loaded.units[1].symbol, "CNY");
  } else {
    EXPECT_EQ(UnitRows(loaded), UnitRows(LoadCategory(source.file(), c.category)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CategorySources,
    ::testing::Values(SourceCase{"AnEmptyFileShowsTheCurrencies", "", kCurrencyCategory,
                                 UnitOrigin::kRates, kCurrencyCategory},
                      SourceCase{"WhateverTheCaption", "[按钮的命名]\nunit26=自定义\n[unit26]\n",
                                 kCurrencyCategory, UnitOrigin::kRates, kCurrencyCategory},
                      SourceCase{"UnitsOfTheUsersOwnInTheirSlotStay",
                                 "[unit26]\n1252=密耳(mil),1\n1253=毫英寸,1\n", kCurrencyCategory,
                                 UnitOrigin::kFile, 0},
                      // An entry that LoadCategory does not reach is no unit of the page.
                      SourceCase{"AnEntryAfterAGapIsNone", "[unit26]\n1253=毫英寸,1\n",
                                 kCurrencyCategory, UnitOrigin::kRates, kCurrencyCategory},
                      SourceCase{"AnotherSlotShowsNoCurrencies", "", kCurrencyCategory + 1,
                                 UnitOrigin::kFile, kCurrencyCategory},
                      SourceCase{"TheScalesWhereTheyHaveAlwaysBeen",
                                 "[unit4]\n152=摄氏度,1\n153=开尔文,1\n", 4, UnitOrigin::kScales,
                                 kCurrencyCategory},
                      SourceCase{"TheScalesInAnotherSlot", "[unit30]\n1452=第六,1\n1453=兰氏度,1\n",
                                 30, UnitOrigin::kScales, kCurrencyCategory},
                      SourceCase{"TheTemperatureSlotWithOtherUnits", "[unit4]\n152=米,1\n", 4,
                                 UnitOrigin::kFile, kCurrencyCategory},
                      SourceCase{"AFuelEconomyIsTheFilesOwn",
                                 "[unit27]\n1302=升/百公里,1\n1303=公里/升,=100/x\n", 27,
                                 UnitOrigin::kFile, kCurrencyCategory}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnomel
