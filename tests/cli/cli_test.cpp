// varnomel-cli list and convert, run as a program on config.dat files in a temporary directory.
#include <gtest/gtest.h>
#include <signal.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/text/gbk.h"
#include "tests/support/processes.h"
#include "tests/support/program.h"
#include "tests/support/ratesdocument.h"

namespace {

namespace fs = std::filesystem;
using varnomel::test::CliPath;
using varnomel::test::ReadBytes;
using varnomel::test::TempDir;
using varnomel::test::WriteBytes;
using varnomel::testing::Outcome;
using varnomel::testing::RunProgram;
using varnomel::testing::ScopedEnv;
using varnomel::testing::Utf8;

std::string Gbk(const std::string& utf8) {
  std::string out;
  EXPECT_TRUE(varnomel::Utf8ToGbk(utf8, &out));
  return out;
}

constexpr const char* kCatalogue =
    "; 测试用的目录\r\n"
    "[通用设置]\r\n小数保留位数=2\r\n是否千位分隔=0\r\n"
    "[按钮的命名]\r\nunit1=长度\r\nunit2=面积\r\nunit4=温度\r\nunit5=Mass\r\n"
    "[unit1]\r\n2=米,1\r\n3=厘米,100\r\n4=千米,0.001\r\n"
    "[unit2]\r\n52=平方米,1\r\n53=坏,abc\r\n54=负,-1\r\n55=非数,nan\r\n56=空,\r\n"
    "[unit4]\r\n152=摄氏度,1\r\n153=开尔文,1\r\n154=列氏度,1\r\n155=华氏度,1\r\n156=兰氏度,1\r\n"
    "157=第六,1\r\n"
    "[unit5]\r\n202=kg,1\r\n203=g,1000\r\n";

class Cli : public ::testing::Test {
 protected:
  Cli() {
    config_ = dir_.path() / "config.dat";
    WriteBytes(config_, Gbk(kCatalogue));
  }
  Outcome Convert(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), {"convert", "--config", config_.string()});
    return RunProgram(CliPath(), args, dir_.path(), input);
  }

  TempDir dir_;
  fs::path config_;
};

TEST_F(Cli, ListPrintsEveryCategoryWithItsUnits) {
  const Outcome r = RunProgram(CliPath(), {"list", "--config", config_.string()}, dir_.path());
  ASSERT_EQ(r.status, 0) << r.err;
  std::string expected =
      "1\t长度\n\t2\t米\t1\n\t3\t厘米\t100\n\t4\t千米\t0.001\n"
      "2\t面积\n\t52\t平方米\t1\n"
      "\t53\t坏\tunusable: the factor 'abc' is not a number above 0\n"
      "\t54\t负\tunusable: the factor '-1' is not a number above 0\n"
      "\t55\t非数\tunusable: the factor 'nan' is not a number above 0\n"
      "\t56\t空\tunusable: the factor '' is not a number above 0\n"
      "3\t\n"
      "4\t温度\n\t152\t摄氏度\t1\n\t153\t开尔文\t1\n\t154\t列氏度\t1\n\t155\t华氏度\t1\n"
      "\t156\t兰氏度\t1\n\t157\t第六\t1\n"
      "5\tMass\n\t202\tkg\t1\n\t203\tg\t1000\n";
  for (int n = 6; n <= 32; ++n) expected += std::to_string(n) + "\t\n";
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
}

struct ConvertCase {
  const char* name;
  std::vector<std::string> args;
  std::string expected;
};

class CliConvert : public Cli, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(CliConvert, PrintsWhatEveryFieldShows) {
  const Outcome r = Convert(GetParam().args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, GetParam().expected);
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliConvert,
    ::testing::Values(
        ConvertCase{"ByNumberAndName", {"1", "250", "厘米"}, "米\t2.5\n厘米\t250\n千米\t0\n"},
        ConvertCase{"ByCaptionAndIndex", {"长度", "250", "3"}, "米\t2.5\n厘米\t250\n千米\t0\n"},
        ConvertCase{"CaptionAndUnitWithoutLetterCase", {"mass", "1.5", "KG"}, "kg\t1.5\ng\t1500\n"},
        ConvertCase{"DecimalsOverride",
                    {"1", "250", "厘米", "--decimals", "4"},
                    "米\t2.5\n厘米\t250\n千米\t0.0025\n"},
        ConvertCase{"OptionsFirstWithEquals",
                    {"--decimals=0", "1", "250", "厘米"},
                    "米\t3\n厘米\t250\n千米\t0\n"},
        ConvertCase{"ThousandsOn",
                    {"1", "1234567.4", "米", "--thousands", "on", "--decimals", "0"},
                    "米\t1234567.4\n厘米\t123,456,740\n千米\t1,235\n"},
        ConvertCase{"ThousandsOff",
                    {"1", "1234567.4", "米", "--thousands=off"},
                    "米\t1234567.4\n厘米\t123456740\n千米\t1234.57\n"},
        ConvertCase{"TypedTextKeptAsTyped", {"1", "1.", "米"}, "米\t1.\n厘米\t100\n千米\t0\n"},
        ConvertCase{"GroupedValueAsAFieldShowsIt",
                    {"1", "1,234.5", "米"},
                    "米\t1,234.5\n厘米\t123450\n千米\t1.23\n"},
        ConvertCase{"LeadingPoint", {"1", ".5", "米"}, "米\t.5\n厘米\t50\n千米\t0\n"},
        ConvertCase{"NegativeValue", {"1", "-250", "厘米"}, "米\t-2.5\n厘米\t-250\n千米\t0\n"},
        ConvertCase{
            "DashDashEndsOptions", {"--", "1", "-250", "厘米"}, "米\t-2.5\n厘米\t-250\n千米\t0\n"},
        ConvertCase{"SignificantDigits",
                    {"1", "1", "千米", "--significant", "on", "--decimals", "3"},
                    "米\t1000\n厘米\t100000\n千米\t1\n"},
        ConvertCase{"SignificantDigitsOfASmallValue",
                    {"1", "0.0000123456", "米", "--significant=on", "--decimals", "3"},
                    "米\t0.0000123456\n厘米\t0.00123\n千米\t1.23E-8\n"},
        ConvertCase{"SignificantOffIsFixedDecimals",
                    {"1", "0.0000123456", "米", "--significant=off"},
                    "米\t0.0000123456\n厘米\t0\n千米\t0\n"},
        // A unit whose factor is no number above 0 converts nothing and shows no number.
        ConvertCase{"UnusableTypedInto", {"2", "5", "负"}, "平方米\t\n坏\t\n负\t5\n非数\t\n空\t\n"},
        ConvertCase{"UnusableShown", {"2", "5", "平方米"}, "平方米\t5\n坏\t\n负\t\n非数\t\n空\t\n"},
        ConvertCase{"DisplaySignificant",
                    {"1", "0.0000123456", "米", "--display", "significant", "--decimals", "3"},
                    "米\t0.0000123456\n厘米\t0.00123\n千米\t1.23E-8\n"},
        ConvertCase{"DisplayFixed",
                    {"1", "0.0000123456", "米", "--display=fixed"},
                    "米\t0.0000123456\n厘米\t0\n千米\t0\n"},
        ConvertCase{"SignificantDigitsNeverWriteRoundedAwayDigitsAsZeros",
                    {"1", "123456789", "米", "--display", "significant", "--decimals", "6",
                     "--thousands", "on"},
                    "米\t123456789\n厘米\t1.23457E+10\n千米\t123,457\n"},
        ConvertCase{"WanOn",
                    {"1", "123456789", "米", "--display", "significant", "--decimals", "6",
                     "--thousands", "on", "--wan", "on"},
                    "米\t123456789\n厘米\t123.457亿\n千米\t12.3457万\n"},
        ConvertCase{"WanWithFixedDecimals",
                    {"1", "-123456789", "米", "--display", "fixed", "--decimals", "2", "--wan=on"},
                    "米\t-123456789\n厘米\t-123.456789亿\n千米\t-12.345679万\n"},
        ConvertCase{"WanOff",
                    {"1", "123456", "米", "--wan", "off"},
                    "米\t123456\n厘米\t12345600\n千米\t123.46\n"},
        ConvertCase{
            "Celsius",
            {"温度", "100", "摄氏度"},
            "摄氏度\t100\n开尔文\t373.15\n列氏度\t80\n华氏度\t212\n兰氏度\t671.67\n第六\t\n"},
        ConvertCase{
            "Kelvin",
            {"4", "0", "153"},
            "摄氏度\t-273.15\n开尔文\t0\n列氏度\t-218.52\n华氏度\t-459.67\n兰氏度\t0\n第六\t\n"},
        ConvertCase{"CelsiusWithoutDecimals",
                    {"4", "37", "摄氏度", "--decimals", "0"},
                    "摄氏度\t37\n开尔文\t310\n列氏度\t30\n华氏度\t99\n兰氏度\t558\n第六\t\n"},
        ConvertCase{"SixthTemperatureEntryConvertsNothing",
                    {"4", "37", "第六"},
                    "摄氏度\t\n开尔文\t\n列氏度\t\n华氏度\t\n兰氏度\t\n第六\t37\n"}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

struct BadUseCase {
  const char* name;
  std::vector<std::string> args;
  bool withConfig = true;
};

class CliBadUse : public Cli, public ::testing::WithParamInterface<BadUseCase> {};

TEST_P(CliBadUse, OneLineOnStandardErrorAndStatusTwo) {
  std::vector<std::string> args = GetParam().args;
  if (GetParam().withConfig) {
    args.push_back("--config");
    args.push_back(config_.string());
  }
  const Outcome r = RunProgram(CliPath(), args, dir_.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_EQ(r.err.rfind("varnomel-cli: ", 0), 0u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadUse,
    ::testing::Values(
        BadUseCase{"NoArguments", {"convert"}}, BadUseCase{"MissingUnit", {"convert", "1", "5"}},
        BadUseCase{"CategoryNumberOutOfRange", {"convert", "33", "1", "米"}},
        BadUseCase{"CategoryZero", {"convert", "0", "1", "米"}},
        BadUseCase{"UnknownCaption", {"convert", "速度", "1", "米"}},
        BadUseCase{"UnknownUnit", {"convert", "1", "1", "英里"}},
        BadUseCase{"IndexOfAnotherCategory", {"convert", "1", "1", "52"}},
        BadUseCase{"EmptyCategory", {"convert", "3", "1", "102"}},
        BadUseCase{"ExtraArgument", {"convert", "1", "1", "米", "more"}},
        BadUseCase{"DecimalsNotANumber", {"convert", "1", "1", "米", "--decimals", "two"}},
        BadUseCase{"DecimalsMissingValue", {"convert", "1", "1", "米", "--decimals"}, false},
        BadUseCase{"ThousandsNeitherOnNorOff", {"convert", "1", "1", "米", "--thousands", "yes"}},
        BadUseCase{"SignificantNeitherOnNorOff",
                   {"convert", "1", "1", "米", "--significant", "yes"}},
        BadUseCase{"SignificantMissingValue", {"convert", "1", "1", "米", "--significant"}, false},
        BadUseCase{"DisplayNeitherSignificantNorFixed",
                   {"convert", "1", "1", "米", "--display", "on"}},
        BadUseCase{"DisplayAndSignificantBoth",
                   {"convert", "1", "1", "米", "--display", "fixed", "--significant", "on"}},
        BadUseCase{"WanNeitherOnNorOff", {"convert", "1", "1", "米", "--wan", "1"}},
        BadUseCase{"DecimalsBeyondFifteen", {"convert", "1", "1", "米", "--decimals", "16"}},
        BadUseCase{"NegativeDecimals", {"convert", "1", "1", "米", "--decimals", "-1"}},
        BadUseCase{"HeaderWithOneValue", {"convert", "1", "1", "米", "--header"}},
        BadUseCase{"HeaderTakesNoValue", {"convert", "1", "-", "米", "--header=yes"}},
        BadUseCase{"HeaderIsNoOptionOfList", {"list", "--header"}},
        BadUseCase{"UnknownOption", {"convert", "1", "1", "米", "--round"}},
        BadUseCase{"MissingConfigFile", {"list", "--config", "/nonexistent/config.dat"}, false},
        BadUseCase{"ConfigIsADirectory", {"list", "--config", "/"}, false},
        BadUseCase{"ListTakesNoArguments", {"list", "1"}},
        BadUseCase{"ListHasNoDecimals", {"list", "--decimals", "2"}},
        BadUseCase{"RatesTakeNoArguments", {"rates", "USD"}},
        BadUseCase{"UpdateTakesNoValue", {"rates", "--update=now"}},
        BadUseCase{"RatesHaveNoDecimals", {"rates", "--decimals", "2"}},
        BadUseCase{"FindWithoutQuery", {"find"}},
        BadUseCase{"FindHasNoDecimals", {"find", "米", "--decimals", "2"}}),
    [](const ::testing::TestParamInfo<BadUseCase>& info) { return std::string(info.param.name); });

// VALUE must read as a field reads it; anything else is bad use naming the value and why.
class CliBadValue : public Cli, public ::testing::WithParamInterface<std::string> {};

TEST_P(CliBadValue, IsBadUseNamingTheValue) {
  const std::string& value = GetParam();
  {
    const Outcome r = Convert({"1", "--", value, "米"});
    EXPECT_EQ(r.status, 2) << value;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("varnomel-cli: '" + value + "' ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Values, CliBadValue,
                         ::testing::Values("1.2.3", "abc", "12abc", "0x10", "1,,000", ",5", "5,",
                                           "1.234,5", "", " ", ".", "-.", "inf", "nan", "5-",
                                           "1 000", "1，5", "5克", "2米*3米", "(2", "1e"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return "Value" + std::to_string(info.index);
                         });

// convert CATEGORY - UNIT: a column of values on standard input.
TEST_F(Cli, ColumnModeConvertsEachLineAndReportsTheBadOnes) {
  const Outcome r =
      Convert({"1", "-", "厘米"}, "250\n1,000\nabc\n\n-1.5\r\n1e5\n0.5\n1，5\n2米+5");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "250\t2.5\t250\t0\n"
            "1,000\t10\t1,000\t0.01\n"
            "-1.5\t-0.02\t-1.5\t0\n"
            "1e5\t1000\t1e5\t1\n"
            "0.5\t0.01\t0.5\t0\n"
            "2米+5\t2.05\t2米+5\t0\n");
  EXPECT_EQ(r.err,
            "varnomel-cli: line 3: 'abc' does not read: 第 1 个字符：不认识“abc”\n"
            "varnomel-cli: line 4: '' is no value\n"
            "varnomel-cli: line 8: '1，5' does not read: 第 2 个字符：逗号只用作千位分隔\n");
}

TEST_F(Cli, ColumnModeWithHeaderAndOptions) {
  Outcome r =
      Convert({"长度", "-", "米", "--header", "--decimals=0", "--thousands", "on"}, "1234567\n2\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "\t米\t厘米\t千米\n"
            "1234567\t1234567\t123,456,700\t1,235\n"
            "2\t2\t200\t0\n");
  EXPECT_EQ(r.err, "");
  r = Convert({"--header", "1", "-", "千米", "--significant", "on", "--decimals", "2"},
              "0.0000123\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "\t米\t厘米\t千米\n0.0000123\t0.012\t1.2\t0.0000123\n");
  // No input: the header alone, or nothing.
  r = Convert({"1", "-", "米", "--header"}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "\t米\t厘米\t千米\n");
  r = Convert({"1", "-", "米"}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST_F(Cli, ColumnModeForTemperature) {
  const Outcome r = Convert({"温度", "-", "摄氏度", "--header"}, "100\n-40\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "\t摄氏度\t开尔文\t列氏度\t华氏度\t兰氏度\t第六\n"
            "100\t100\t373.15\t80\t212\t671.67\t\n"
            "-40\t-40\t233.15\t-32\t-40\t419.67\t\n");
}

TEST_F(Cli, ColumnModeStreamsManyLines) {
  std::string input, expected;
  for (int i = 0; i < 30000; ++i) {
    input += std::to_string(i) + "\n";
    if (i % 1000 == 999) input += "x\n";
  }
  const Outcome r = Convert({"5", "-", "kg", "--decimals", "0"}, input);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 30000);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 30);
  EXPECT_EQ(r.out.substr(r.out.size() - 21), "29999\t29999\t29999000\n");
  const std::string lastReport = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
  EXPECT_EQ(lastReport.rfind("varnomel-cli: line 30030: 'x'", 0), 0u) << lastReport;
}

TEST_F(Cli, SignificantDigitsFromTheFileUnlessTurnedOff) {
  WriteBytes(config_, Gbk(std::string(kCatalogue) + "[通用设置]\r\n数值显示方式=有效数字\r\n"));
  Outcome r = Convert({"1", "0.0000123456", "米", "--decimals", "3"});
  EXPECT_EQ(r.out, "米\t0.0000123456\n厘米\t0.00123\n千米\t1.23E-8\n");
  for (const char* off : {"--significant=off", "--display=fixed"}) {
    r = Convert({"1", "0.0000123456", "米", "--decimals", "3", off});
    EXPECT_EQ(r.out, "米\t0.0000123456\n厘米\t0.001\n千米\t0\n") << off;
  }
}

// The file's settings are read through the same table as the window reads them: its 万/亿
// switch, and a number of decimals it holds out of range read as the nearest one.
TEST_F(Cli, TheFileSettingsAreReadAsTheWindowReadsThem) {
  WriteBytes(config_, Gbk("[通用设置]\r\n数值显示方式=有效数字\r\n小数保留位数=99\r\n"
                          "大数用万亿=1\r\n" +
                          std::string(kCatalogue)));
  Outcome r = Convert({"1", "1234567.891", "米"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "米\t1234567.891\n厘米\t1.234567891亿\n千米\t1234.567891\n");
  r = Convert({"1", "1234567.891", "米", "--wan", "off", "--decimals", "6"});
  EXPECT_EQ(r.out, "米\t1234567.891\n厘米\t1.23457E+8\n千米\t1234.57\n");
}

// Quantities as a field reads them, on the shipped catalogue: with their category given, or found
// from their units.
class CliQuantity : public Cli {
 protected:
  CliQuantity() { fs::copy_file(VARNOMEL_SHIPPED_CONFIG, config_, fs::copy_options::overwrite_existing); }
  std::string Line(const std::string& out, const std::string& unit) {
    const std::size_t at = out.find(unit + "\t");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  }
};

TEST_F(CliQuantity, WithItsCategoryAndUnit) {
  const Outcome r = Convert({"长度", "5尺3寸", "厘米"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Line(r.out, "米"), "米\t1.76667");
  EXPECT_EQ(Line(r.out, "厘米"), "厘米\t5尺3寸");  // the typed field keeps the text as typed
}

TEST_F(CliQuantity, AloneInEveryUnitOfItsCategory) {
  const Outcome r = Convert({"5尺3寸"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Line(r.out, "厘米"), "厘米\t176.667");
  EXPECT_EQ(Line(r.out, "市尺"), "市尺\t5.3");
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 34);
}

TEST_F(CliQuantity, WithAUnitInOneLine) {
  Outcome r = Convert({"5'11\"", "厘米"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "厘米\t180.34\n");
  r = Convert({"98.6°F", "摄氏度"});
  EXPECT_EQ(r.out, "摄氏度\t37\n");
}

TEST_F(CliQuantity, ThatFitsSeveralCategoriesOrNoneIsBadUse) {
  Outcome r = Convert({"5'"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "varnomel-cli: '5'' fits several categories: 长度, 角度; give one: convert CATEGORY "
            "VALUE UNIT\n");
  r = Convert({"5"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("varnomel-cli: '5' names no unit", 0), 0u) << r.err;
  r = Convert({"5尺3秒"});
  EXPECT_EQ(r.status, 2);
}

TEST_F(CliQuantity, ARefusedValueSaysWhereAndWhy) {
  const Outcome r = Convert({"质量", "1斤2米", "克"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "varnomel-cli: '1斤2米' does not read: 第 4 个字符：“米”是长度的单位\n");
}

TEST_F(CliQuantity, LinesReadAsFieldsDoAndARefusedOneGoesOn) {
  const Outcome r = Convert({"时间", "-", "分钟"}, "1小时30分\n3个半小时\n2米\n90");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind("1小时30分\t5,400\t1小时30分\t1.5\t", 0), 0u) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);
  EXPECT_NE(r.out.find("\t1.5\t"), std::string::npos) << r.out;   // 1.5 hours
  EXPECT_NE(r.out.find("\t3.5\t"), std::string::npos) << r.out;   // 3.5 hours
  EXPECT_EQ(r.err, "varnomel-cli: line 3: '2米' does not read: 第 2 个字符：“米”是长度的单位\n");
}

struct FindCase {
  const char* name;
  std::vector<std::string> query;
  std::string expected;  // category, unit index and name of each match, best first
};

class CliFind : public Cli, public ::testing::WithParamInterface<FindCase> {};

TEST_P(CliFind, PrintsTheMatchesBestFirst) {
  std::vector<std::string> args = {"find", "--config", config_.string()};
  args.insert(args.end(), GetParam().query.begin(), GetParam().query.end());
  const Outcome r = RunProgram(CliPath(), args, dir_.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, GetParam().expected);
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliFind,
    // 千米 is no shipped name (the shipped one is 千米(公里)): it has no popularity.
    ::testing::Values(FindCase{"NameThenNamesHoldingItTheMostNeededFirst",
                               {"米"},
                               "1\t2\t米\n1\t3\t厘米\n2\t52\t平方米\n1\t4\t千米\n"},
                      FindCase{"AQuestionsAnswerFirst", {"2米", "厘米"}, "1\t3\t2米 = 200 厘米\n"},
                      FindCase{"AQuantityAloneInTheUnitsOfItsCategory",
                               {"1千米"},
                               "1\t2\t1千米 = 1000 米\n1\t3\t1千米 = 100000 厘米\n"},
                      FindCase{"PinyinInTwoWords", {"qian", "mi"}, "1\t4\t千米\n"},
                      FindCase{"PinyinInitials", {"hsd"}, "4\t155\t华氏度\n"},
                      FindCase{"SymbolOfAShippedScale", {"°F"}, "4\t155\t华氏度\n"},
                      FindCase{"FullWidthAsciiName", {"ＫＧ"}, "5\t202\tkg\n"},
                      FindCase{"NoMatch", {"zzz"}, ""}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST_F(Cli, FindSaysWhyAQuestionCannotBeRead) {
  const Outcome r =
      RunProgram(CliPath(), {"find", "--config", config_.string(), "5kg 米"}, dir_.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "varnomel-cli: 第 2 个字符：“kg”是Mass的单位\n");
}

// Every file of the directory with its modification time and bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    files[entry.path().filename().string()] =
        std::to_string(fs::last_write_time(entry.path()).time_since_epoch().count()) + ":" +
        ReadBytes(entry.path());
  }
  return files;
}

TEST_F(Cli, NoCommandWritesTheFile) {
  const fs::path scratch = dir_.path() / "scratch";
  fs::create_directory(scratch);
  const auto before = Snapshot(dir_.path());
  for (const std::vector<std::string>& args : {std::vector<std::string>{"list"},
                                               {"convert", "1", "250", "厘米"},
                                               {"convert", "4", "100", "摄氏度"},
                                               {"convert", "1", "1", "不存在"},
                                               {"find", "米"},
                                               {"rates"},
                                               {"convert", "26", "1", "USD"},
                                               {"convert", "长度", "1米20厘米", "米"},
                                               {"history"}}) {
    std::vector<std::string> a = args;
    a.push_back("--config");
    a.push_back(config_.string());
    RunProgram(CliPath(), a, scratch);
  }
  EXPECT_EQ(Snapshot(dir_.path()), before);
}

TEST_F(Cli, HistoryListsNewestFirstAndClears) {
  const fs::path history = dir_.path() / "history.txt";
  // 2026-01-05 19:05 and 19:06 UTC; a damaged line between them is named and skipped.
  WriteBytes(history,
             "1767639900\t1\t3\t厘米\t1米20\n"
             "1767639960\t1\t2\t\n"
             "1767639960\t1\t2\t米\t5尺3寸\n");
  const ScopedEnv utc("TZ", "UTC0");
  const std::vector<std::string> list = {"history", "--config", config_.string()};
  Outcome r = RunProgram(CliPath(), list, dir_.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "2026-01-05 19:06\t长度\t米\t5尺3寸\n"
            "2026-01-05 19:05\t长度\t厘米\t1米20\n");
  EXPECT_NE(r.err.find("line 2 is damaged"), std::string::npos) << r.err;
  EXPECT_NE(ReadBytes(history), "") << "listing wrote the file";

  std::vector<std::string> clear = list;
  clear.push_back("--clear");
  r = RunProgram(CliPath(), clear, dir_.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(history));
  r = RunProgram(CliPath(), list, dir_.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(RunProgram(CliPath(), {"history", "extra"}, dir_.path()).status, 2);
}

TEST_F(Cli, ReadsTheFileBesideTheProgramByDefault) {
  const fs::path program = dir_.path() / fs::path(CliPath()).filename();
  fs::copy_file(CliPath(), program);
  fs::permissions(program, fs::perms::owner_all);
  const fs::path scratch = dir_.path() / "scratch";
  fs::create_directory(scratch);
  Outcome r = RunProgram(program.string(), {"convert", "长度", "1", "千米"}, scratch);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "米\t1000\n厘米\t100000\n千米\t1\n");

  // Without a file the program knows no category, like the main window with empty pages.
  fs::remove(config_);
  r = RunProgram(program.string(), {"list"}, scratch);
  EXPECT_EQ(r.status, 0);
  std::string expected;
  for (int n = 1; n <= 32; ++n) expected += std::to_string(n) + "\t\n";
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(RunProgram(program.string(), {"convert", "1", "1", "米"}, scratch).status, 2);
  EXPECT_FALSE(fs::exists(config_));
}

// The currencies: the rates cached as rates.xml beside config.dat.
class CliRates : public Cli {
 protected:
  CliRates() {
    WriteBytes(config_, Gbk(std::string(kCatalogue) + "[按钮的命名]\r\nunit26=货币\r\n"));
    cache_ = dir_.path() / "rates.xml";
  }
  Outcome Run(std::vector<std::string> args) {
    args.insert(args.end(), {"--config", config_.string()});
    return RunProgram(CliPath(), args, dir_.path());
  }
  // The lines of the output that begin with `start`.
  static std::vector<std::string> Lines(const std::string& out, const std::string& start) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < out.size()) {
      const std::size_t end = out.find('\n', at);
      const std::string line = out.substr(at, end - at);
      if (line.rfind(start, 0) == 0) lines.push_back(line);
      at = end == std::string::npos ? out.size() : end + 1;
    }
    return lines;
  }

  fs::path cache_;
};

TEST_F(CliRates, RatesPrintTheDateTheSourceAndEachCurrencyPerEuro) {
  const std::string date = varnomel::test::DaysAgo(2);
  WriteBytes(cache_, varnomel::test::RatesDocument(date));
  const Outcome r = Run({"rates"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.substr(0, r.out.find("HKD")),
            "date\t" + date +
                "\nsource\tEuropean Central Bank\nCNY\t人民币\t7.8551\nUSD\t美元\t1.0866\n"
                "EUR\t欧元\t1\n");
  EXPECT_EQ(Lines(r.out, "IDR"), std::vector<std::string>{"IDR\t印度尼西亚卢比\t17389.04"});
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2 + 30);
}

struct CurrencyCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> expected;  // lines of the output, in order, among the others
};

class CliCurrency : public CliRates, public ::testing::WithParamInterface<CurrencyCase> {};

TEST_P(CliCurrency, ConvertsWithTheCachedRatesThroughTheEuro) {
  const std::string date = varnomel::test::DaysAgo(1);
  WriteBytes(cache_, varnomel::test::RatesDocument(date));
  std::vector<std::string> args = {"convert"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const Outcome r = Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "欧洲央行参考汇率 · " + date + "\n");
  std::vector<std::string> found;
  for (const std::string& line : GetParam().expected) {
    const std::vector<std::string> lines = Lines(r.out, line.substr(0, line.find('\t') + 1));
    found.push_back(lines.empty() ? "(none)" : lines.front());
  }
  EXPECT_EQ(found, GetParam().expected) << r.out;
  EXPECT_EQ(r.out.rfind("人民币\t", 0), 0u);  // the yuan first, as on the page
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliCurrency,
    ::testing::Values(
        // 100 x the yuan's rate.
        CurrencyCase{"EuroToYuan", {"货币", "100", "欧元"}, {"人民币\t785.51", "欧元\t100"}},
        // 100 / 1.0866 euros, then x 7.8551.
        CurrencyCase{"DollarToYuanThroughTheEuro",
                     {"货币", "100", "美元"},
                     {"人民币\t722.91", "美元\t100", "欧元\t92.03"}},
        // In the minor unit, whatever the decimals of the other categories.
        CurrencyCase{"ByCategoryNumberAndCodeInTheMinorUnit",
                     {"26", "100", "usd", "--decimals", "4"},
                     {"人民币\t722.91", "日元\t15603"}},
        CurrencyCase{"SignificantDigits",
                     {"货币", "1", "日元", "--significant", "on", "--decimals", "3"},
                     {"人民币\t0.0463", "美元\t0.00641"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliRates, StaleRatesSayTheirAgeWithTheirDate) {
  const std::string date = varnomel::test::DaysAgo(8);
  WriteBytes(cache_, varnomel::test::RatesDocument(date));
  const Outcome r = Run({"convert", "货币", "100", "欧元"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "欧洲央行参考汇率 · " + date + " 汇率已过期 8 天\n");
}

TEST_F(CliRates, WithoutUsableCachedRatesNothingIsConverted) {
  // Why, in Chinese by default and in English with --lang en.
  struct Why {
    const char* cache;
    std::vector<std::string> language;
    const char* reason;
  } const cases[] = {
      {"", {}, "尚无汇率文件"},
      {"", {"--lang", "en"}, "no cached rates"},
      {"<gesmes:Envelope", {"--lang=zh"}, "答复不是完整的 XML 文档"},
      {"<gesmes:Envelope", {"--lang", "en"}, "not well-formed"},
  };
  for (const Why& why : cases) {
    if (*why.cache) WriteBytes(cache_, why.cache);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"convert", "货币", "100", "美元"}, {"rates"}}) {
      std::vector<std::string> args = why.language;
      args.insert(args.end(), command.begin(), command.end());
      const Outcome r = Run(args);
      EXPECT_EQ(r.status, 1) << command[0];
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.rfind("varnomel-cli: ", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(why.reason), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("rates --update"), std::string::npos) << r.err;
    }
  }
}

TEST_F(CliRates, FindKnowsTheCurrenciesByCodeAndName) {
  WriteBytes(cache_, varnomel::test::RatesDocument(varnomel::test::DaysAgo(1)));
  EXPECT_EQ(Run({"find", "usd"}).out, "26\t1253\t美元\n");
  EXPECT_EQ(Run({"find", "人民币"}).out, "26\t1252\t人民币\n");
}

// A config.dat from before the currencies whose unit26 holds the user's own units: they stay its
// category 26, converted and found as before, and no currency stands in their place.
TEST_F(CliRates, AnOlderFileKeepsItsOwnUnitsInSlot26) {
  WriteBytes(config_, Gbk(std::string(kCatalogue) +
                          "[按钮的命名]\r\nunit26=自定义\r\n[unit26]\r\n1252=密耳(mil),1000\r\n"
                          "1253=英寸,1\r\n"));
  WriteBytes(cache_, varnomel::test::RatesDocument(varnomel::test::DaysAgo(1)));
  Outcome r = Run({"convert", "26", "1", "英寸"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "密耳(mil)\t1000\n英寸\t1\n");
  EXPECT_EQ(r.err, "");  // no rates' date: nothing here is a currency
  EXPECT_EQ(Run({"find", "mil"}).out, "26\t1252\t密耳(mil)\n");
  EXPECT_EQ(Run({"find", "usd"}).out, "");
  r = Run({"convert", "26", "100", "美元"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no unit '美元'"), std::string::npos) << r.err;
}

#ifdef VARNOMEL_NO_FETCH
// A build without the HTTP client converts with the cached rates; an update says it cannot fetch
// and leaves them as they are.
TEST_F(CliRates, UpdateSaysThisBuildCannotFetchAndKeepsTheCache) {
  const std::string cached = varnomel::test::RatesDocument(varnomel::test::DaysAgo(1));
  WriteBytes(cache_, cached);
  const Outcome r = Run({"rates", "--update"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "varnomel-cli: fetching rates is not available in this build (no HTTP client)\n");
  EXPECT_EQ(ReadBytes(cache_), cached);
  EXPECT_EQ(Run({"rates"}).status, 0);
}
#endif

// calc takes its expression as words or lines of standard input, which may end in CR LF (as
// Windows programs write them) or LF, the last one with no line end at all; answers end in LF.
TEST_F(Cli, CalcReadsWordsOrLinesEndingEitherWay) {
  Outcome r = RunProgram(CliPath(), {"calc", "1", "+", "2*3"}, dir_.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "7\n");
  r = RunProgram(CliPath(), {"calc", "-"}, dir_.path(), "1+1\r\n2^10\n(3");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "2\n1024\n\n");
}

// A file too large to load is named on standard error, and the tool goes on with the defaults.
TEST_F(Cli, AFileTooLargeIsNamedOnStandardError) {
  fs::resize_file(config_, (16 << 20) + 1);
  const Outcome r = RunProgram(CliPath(), {"list", "--config", config_.string()}, dir_.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("16 MiB"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(config_.string()), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("米"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Where config.dat lives: a copy of the program in <prefix>/bin of a temporary prefix, with or
// without a config.dat beside it and an installed catalogue in <prefix>/share/varnomel, and a
// fresh home.

class Places : public ::testing::Test {
 protected:
  Places() {
    fs::create_directories(bin_);
    fs::create_directories(home_);
    fs::copy_file(CliPath(), program_);
    fs::permissions(program_, fs::perms::owner_all);
  }
  void Install() {
    fs::create_directories(shipped_.parent_path());
    WriteBytes(shipped_, Gbk(kCatalogue));
  }
  Outcome Run(const std::vector<std::string>& args, std::uint64_t limit = 0) {
    return RunProgram(Utf8(program_), args, scratch_, {}, limit);
  }
  // Every file under the folder, with its bytes.
  std::map<std::string, std::string> Files(const fs::path& folder) const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file())
        files[fs::relative(entry.path(), folder).generic_string()] = ReadBytes(entry.path());
    return files;
  }

  TempDir dir_;
  const fs::path prefix_ = dir_.path() / u8"单位 换算";
  const fs::path bin_ = prefix_ / "bin";
  const fs::path program_ = bin_ / CliPath().substr(CliPath().find_last_of("/\\") + 1);
  const fs::path shipped_ = prefix_ / "share" / "varnomel" / "config.dat";
  const fs::path home_ = dir_.path() / "home";
#ifdef _WIN32
  // The user's folder on Windows is %APPDATA%.
  const ScopedEnv appData_{"APPDATA", Utf8(home_ / ".config")};
#else
  const ScopedEnv home_env_{"HOME", Utf8(home_)};
  const ScopedEnv xdg_{"XDG_CONFIG_HOME", std::nullopt};
#endif
  const fs::path user_ = home_ / ".config" / "varnomel" / "config.dat";
  const fs::path scratch_ = dir_.path();
};

std::string ListOf(const std::string& catalogue) {
  TempDir dir;
  WriteBytes(dir.path() / "config.dat", Gbk(catalogue));
  return RunProgram(CliPath(), {"list", "--config", (dir.path() / "config.dat").string()},
                    dir.path())
      .out;
}

TEST_F(Places, PortableWhenAConfigDatIsBesideTheProgram) {
  Install();  // an installed catalogue as well: the one beside the program wins
  WriteBytes(bin_ / "config.dat", Gbk("[按钮的命名]\r\nunit1=便携\r\n"));
  Outcome r = Run({"where"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            (bin_ / "config.dat").string() + "\nportable: the config.dat beside the program\n");
  r = Run({"list"});
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "1\t便携");
  EXPECT_TRUE(Files(home_).empty());
}

TEST_F(Places, InstalledMakesTheUsersCopyOnceAndNeverOverwritesIt) {
  Install();
  Outcome r = Run({"where"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Utf8(user_) + "\ninstalled: the user's copy of " + Utf8(shipped_) +
                       " (not made yet: the first start makes it)\n");
  EXPECT_TRUE(Files(home_).empty()) << "where made a file";

  r = Run({"list"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, ListOf(kCatalogue));
  EXPECT_EQ(Files(home_),
            (std::map<std::string, std::string>{{".config/varnomel/config.dat", Gbk(kCatalogue)}}));

  // The user's own changes stay: a later start reads them and makes nothing anew.
  const std::string changed = std::string(kCatalogue) + "[unit3]\r\n102=升,1\r\n";
  WriteBytes(user_, Gbk(changed));
  r = Run({"list"});
  EXPECT_EQ(r.out, ListOf(changed));
  EXPECT_EQ(ReadBytes(user_), Gbk(changed));
  EXPECT_EQ(ReadBytes(shipped_), Gbk(kCatalogue));
  r = Run({"where"});
  EXPECT_EQ(r.out, Utf8(user_) + "\ninstalled: the user's copy of " + Utf8(shipped_) + "\n");
}

#ifndef _WIN32
TEST_F(Places, InstalledFollowsXdgConfigHome) {
  Install();
  const fs::path xdg = dir_.path() / "xdg";
  {
    const ScopedEnv set("XDG_CONFIG_HOME", Utf8(xdg));
    EXPECT_EQ(Run({"list"}).status, 0);
  }
  EXPECT_EQ(ReadBytes(xdg / "varnomel" / "config.dat"), Gbk(kCatalogue));
  EXPECT_TRUE(Files(home_).empty());
  // A relative value is no base folder: the default one under the home is used.
  const ScopedEnv relative("XDG_CONFIG_HOME", "relative/folder");
  EXPECT_EQ(Run({"where"}).out.substr(0, Utf8(user_).size()), Utf8(user_));
}
#endif

TEST_F(Places, NeitherGivesTheDefaultsAndCreatesNothing) {
  const Outcome r = Run({"where"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), Utf8(bin_ / "config.dat"));
  EXPECT_EQ(r.out.compare(r.out.find('\n') + 1, 6, "none: "), 0) << r.out;
  std::string expected;
  for (int n = 1; n <= 32; ++n) expected += std::to_string(n) + "\t\n";
  EXPECT_EQ(Run({"list"}).out, expected);
  EXPECT_TRUE(Files(home_).empty());
  EXPECT_EQ(Files(prefix_).size(), 1u);  // the program alone
}

// The program alone in a folder uses no config.dat: whatever it is asked, it writes nothing there.
TEST_F(Places, AloneInAFolderNoCommandWritesAnything) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"where"}, {"list"}, {"convert", "26", "100", "USD"},
        {"rates"}, {"find", "usd"}, {"calc", "1+2"}, {"cny-upper", "1234.56"}}) {
    const Outcome r = Run(args);
    EXPECT_LE(r.status, 1) << args[0] << ": " << r.err;
  }
  EXPECT_EQ(Files(prefix_).size(), 1u);  // the program alone
  EXPECT_TRUE(Files(home_).empty());
}

// 人民币大写 of an amount, read as the 人民币 field reads it.
TEST(CliCnyUpper, WritesTheAmountAsBillsDo) {
  TempDir dir;
  const struct {
    const char* amount;
    const char* upper;
  } cases[] = {{"1234.56", "壹仟贰佰叁拾肆元伍角陆分"}, {"100", "壹佰元整"},
               {"1005.07", "壹仟零伍元零柒分"},        {"0.5", "伍角"},
               {"-3.20", "负叁元贰角"},                {"100000000", "壹亿元整"},
               {"1,234.56", "壹仟贰佰叁拾肆元伍角陆分"}, {"3块5", "叁元伍角"},
               {"1.5万", "壹万伍仟元整"},              {"壹佰元整", "壹佰元整"}};
  for (const auto& c : cases) {
    const Outcome r = RunProgram(CliPath(), {"cny-upper", c.amount}, dir.path());
    EXPECT_EQ(r.status, 0) << c.amount << ": " << r.err;
    EXPECT_EQ(r.out, std::string(c.upper) + "\n") << c.amount;
  }
}

TEST(CliCnyUpper, AnAmountThatDoesNotReadOrIsTooLargeIsBadUse) {
  TempDir dir;
  for (const char* amount : {"abc", "1e12", "", "100美元"}) {
    const Outcome r = RunProgram(CliPath(), {"cny-upper", amount}, dir.path());
    EXPECT_EQ(r.status, 2) << amount;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("varnomel-cli: '" + std::string(amount) + "'", 0), 0u) << r.err;
  }
  EXPECT_EQ(RunProgram(CliPath(), {"cny-upper"}, dir.path()).status, 2);
  EXPECT_EQ(RunProgram(CliPath(), {"cny-upper", "1", "2"}, dir.path()).status, 2);
}

TEST(CliCnyUpper, LinesFromStandardInputEachAnsweredABadOneReported) {
  TempDir dir;
  const Outcome r =
      RunProgram(CliPath(), {"cny-upper", "-"}, dir.path(), "10.07\nabc\r\n0.01\n99999999999999\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "壹拾元零柒分\n壹分\n");
  EXPECT_NE(r.err.find("line 2: 'abc'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 4: '99999999999999' is too large"), std::string::npos) << r.err;
}

TEST_F(Places, NeitherKeepsTheHistoryInMemoryOnly) {
  const Outcome r = Run({"history"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("in memory only"), std::string::npos) << r.err;
  EXPECT_EQ(Files(prefix_).size(), 1u);
}

#ifdef _WIN32
TEST(PosixOnly, FileSizeLimitAndSignals) {
  GTEST_SKIP() << "Windows has no file-size limit of a process and no SIGXFSZ";
}
#else
// Under a file-size limit smaller than the catalogue, making the user's copy fails: the tool
// must not be ended by SIGXFSZ (which this test leaves as the system has it), but go on with the
// shipped catalogue and leave no part of a copy behind.
TEST_F(Places, AFileSizeLimitFailsTheCopyWithoutEndingTheProgram) {
  // Larger than the limit; what the tool prints stays well below it.
  const std::string catalogue = "; " + std::string(8192, '-') + "\r\n" + kCatalogue;
  fs::create_directories(shipped_.parent_path());
  WriteBytes(shipped_, Gbk(catalogue));
  const Outcome r = Run({"list"}, 4096);
  EXPECT_EQ(r.status, 0) << "status " << r.status << ": " << r.err;
  EXPECT_EQ(r.out, ListOf(catalogue));
  EXPECT_TRUE(Files(home_).empty());
}

#endif

#if defined(VARNOMEL_PROGRAM_PATH) && !defined(_WIN32)
// The window program ignores SIGXFSZ from its start on, as the tool does: read from the kernel's
// view of the running process.
TEST(Program, IgnoresTheFileSizeSignal) {
  TempDir dir;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(VARNOMEL_PROGRAM_PATH, VARNOMEL_PROGRAM_PATH, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  bool ignored = false;
  for (int i = 0; i < 200 && !ignored; ++i) {
    ::usleep(20000);
    const std::string status = ReadBytes("/proc/" + std::to_string(pid) + "/status");
    const auto at = status.find("SigIgn:\t");
    if (at == std::string::npos) continue;
    const unsigned long long mask = std::stoull(status.substr(at + 8, 16), nullptr, 16);
    ignored = (mask >> (SIGXFSZ - 1)) & 1;
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  EXPECT_TRUE(ignored);
}
#endif

}  // namespace
