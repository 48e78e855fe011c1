#include <gtest/gtest.h>

#include <string>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "tests/config/testfiles.h"

namespace varnomel {
namespace {

using testing::Gbk;
using testing::TempDir;
using testing::WriteBytes;

struct SettingsCase {
  const char* name;
  std::string lines;  // the body of section 通用设置
  GeneralSettings expected;
  int skin;
};

GeneralSettings Make(int remember, int lastPage, int decimals, bool thousands, int span, int gap,
                     int perColumn, DisplayMode display = DisplayMode::kFixedDecimals) {
  GeneralSettings s;
  s.display = display;
  s.remember = remember;
  s.lastPage = lastPage;
  s.decimals = decimals;
  s.thousands = thousands;
  s.span = span;
  s.gap = gap;
  s.perColumn = perColumn;
  return s;
}

GeneralSettings Online(bool messages, bool rates) {
  GeneralSettings s = Make(0, 0, 0, false, 0, 0, 0);
  s.onlineMessages = messages;
  s.fetchRates = rates;
  return s;
}

class GeneralSettingsRead : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(GeneralSettingsRead, ReadsEachKeyAsTheProgramDoes) {
  const SettingsCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, Gbk("[通用设置]\r\n" + c.lines));
  const ConfigFile config(path);
  const GeneralSettings s = ReadGeneralSettings(config.Load());
  EXPECT_EQ(s.remember, c.expected.remember);
  EXPECT_EQ(s.lastPage, c.expected.lastPage);
  EXPECT_EQ(s.decimals, c.expected.decimals);
  EXPECT_EQ(s.thousands, c.expected.thousands);
  EXPECT_EQ(s.span, c.expected.span);
  EXPECT_EQ(s.gap, c.expected.gap);
  EXPECT_EQ(s.perColumn, c.expected.perColumn);
  EXPECT_EQ(s.display, c.expected.display);
  EXPECT_EQ(s.onlineMessages, c.expected.onlineMessages);
  EXPECT_EQ(s.fetchRates, c.expected.fetchRates);
  EXPECT_EQ(s.numberFormat().mode, c.expected.display);
  EXPECT_EQ(ReadSkinStyle(config.Load()), c.skin);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralSettingsRead,
    ::testing::Values(
        SettingsCase{"EmptySectionGivesDefaults", "", Make(0, 0, 0, false, 0, 0, 0), 1},
        SettingsCase{"Typical",
                     "记住最后类别=1\r\n最后的类别=5\r\n小数保留位数=4\r\n是否千位分隔=1\r\n"
                     "跨度=180\r\n上下间隔=30\r\n每列个数=10\r\n界面风格=3\r\n",
                     Make(1, 5, 4, true, 180, 30, 10), 3},
        SettingsCase{"ThousandsYesIsOff", "是否千位分隔=yes\r\n", Make(0, 0, 0, false, 0, 0, 0), 1},
        SettingsCase{"Thousands01IsOff", "是否千位分隔=01\r\n", Make(0, 0, 0, false, 0, 0, 0), 1},
        SettingsCase{"Thousands1Point0IsOff", "是否千位分隔=1.0\r\n", Make(0, 0, 0, false, 0, 0, 0),
                     1},
        SettingsCase{"RememberOnePointZeroIsOn", "记住最后类别=1.0\r\n",
                     Make(1, 0, 0, false, 0, 0, 0), 1},
        SettingsCase{"DecimalsTruncated", "小数保留位数=2.7\r\n", Make(0, 0, 2, false, 0, 0, 0), 1},
        SettingsCase{"DecimalsNotANumber", "小数保留位数=abc\r\n", Make(0, 0, 0, false, 0, 0, 0),
                     1},
        SettingsCase{"NegativeTruncatedTowardZero", "小数保留位数=-1.5\r\n最后的类别=-0.9\r\n",
                     Make(0, 0, -1, false, 0, 0, 0), 1},
        SettingsCase{"LeadingNumberOfAText", "跨度=12px\r\n上下间隔=+7\r\n每列个数=9 rows\r\n",
                     Make(0, 0, 0, false, 12, 7, 9), 1},
        SettingsCase{"SkinTruncated", "界面风格=2.9\r\n", Make(0, 0, 0, false, 0, 0, 0), 2},
        SettingsCase{"SkinNotANumber", "界面风格=blue\r\n", Make(0, 0, 0, false, 0, 0, 0), 0},
        SettingsCase{"SkinEmptyValue", "界面风格=\r\n", Make(0, 0, 0, false, 0, 0, 0), 0},
        SettingsCase{"SignificantDigits", "小数保留位数=6\r\n数值显示方式=有效数字\r\n",
                     Make(0, 0, 6, false, 0, 0, 0, DisplayMode::kSignificantDigits), 1},
        SettingsCase{"SignificantDigitsWithBlanksAround", "数值显示方式 =  有效数字 \r\n",
                     Make(0, 0, 0, false, 0, 0, 0, DisplayMode::kSignificantDigits), 1},
        SettingsCase{"FixedDecimals", "数值显示方式=固定小数位\r\n", Make(0, 0, 0, false, 0, 0, 0),
                     1},
        SettingsCase{"UnknownDisplayIsFixed", "数值显示方式=科学计数\r\n",
                     Make(0, 0, 0, false, 0, 0, 0), 1},
        SettingsCase{"NumberedDisplayIsFixed", "数值显示方式=1\r\n", Make(0, 0, 0, false, 0, 0, 0),
                     1},
        SettingsCase{"EmptyDisplayIsFixed", "数值显示方式=\r\n", Make(0, 0, 0, false, 0, 0, 0), 1},
        SettingsCase{"OnlineSwitchesOff", "显示在线消息=0\r\n获取汇率=0\r\n", Online(false, false),
                     1},
        SettingsCase{"OnlineMessagesOffRatesOn", "显示在线消息=0\r\n获取汇率=1\r\n",
                     Online(false, true), 1},
        SettingsCase{"OnlineSwitchesEmptyOrANumberStayOn", "显示在线消息=1.0\r\n获取汇率=\r\n",
                     Online(true, true), 1},
        SettingsCase{"OnlineSwitchesReadingAsZeroAreOff", "显示在线消息=no\r\n获取汇率=0.0\r\n",
                     Online(false, false), 1}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) {
      return std::string(info.param.name);
    });

TEST(GeneralSettingsRead, MissingFileGivesDefaults) {
  TempDir dir;
  const ConfigFile config(dir.file("config.dat"));
  const GeneralSettings s = ReadGeneralSettings(config.Load());
  EXPECT_EQ(s.remember, 0);
  EXPECT_EQ(s.decimals, 0);
  EXPECT_FALSE(s.thousands);
  EXPECT_EQ(ReadSkinStyle(config.Load()), 1);
  EXPECT_EQ(ReadCategoryCaption(config.Load(), 1), "");
}

TEST(SavedOptions, ReadBackAsTheSettingsAfterApply) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, Gbk("[通用设置]\r\n最后的类别=3\r\n界面风格=2\r\n"));
  ConfigFile config(path);
  for (const DisplayMode display : {DisplayMode::kSignificantDigits, DisplayMode::kFixedDecimals}) {
    OptionsInput input;
    input.thousands = true;
    input.remember = true;
    input.display = display;
    input.decimals = "4";
    input.span = "245";
    input.gap = "20";
    input.perColumn = "17";
    input.captions[0] = "长度";
    ASSERT_TRUE(SaveOptions(config, input));
    const GeneralSettings read = ReadGeneralSettings(config.Load());
    const GeneralSettings after = SettingsAfter(GeneralSettings{}, input);
    EXPECT_EQ(read.display, display);
    EXPECT_EQ(after.display, display);
    EXPECT_EQ(read.decimals, 4);
    EXPECT_TRUE(read.thousands);
    EXPECT_EQ(read.lastPage, 3);
    EXPECT_EQ(ReadSkinStyle(config.Load()), 2);
    EXPECT_EQ(ReadCategoryCaption(config.Load(), 1), "长度");
  }
  EXPECT_EQ(config.Read(kGeneralSection, kKeyDisplayMode), "固定小数位");
}

TEST(SavedOptions, OnlineSwitchesReadBackAndFollowInMemory) {
  TempDir dir;
  ConfigFile config(dir.file("config.dat"));
  for (const auto& [messages, rates] : {std::pair{false, true}, {true, false}, {false, false}}) {
    OptionsInput input;
    input.onlineMessages = messages;
    input.fetchRates = rates;
    ASSERT_TRUE(SaveOptions(config, input));
    const GeneralSettings read = ReadGeneralSettings(config.Load());
    EXPECT_EQ(read.onlineMessages, messages);
    EXPECT_EQ(read.fetchRates, rates);
    const GeneralSettings after = SettingsAfter(GeneralSettings{}, input);
    EXPECT_EQ(after.onlineMessages, messages);
    EXPECT_EQ(after.fetchRates, rates);
  }
  EXPECT_EQ(config.Read(kGeneralSection, kKeyOnlineMessages), "0");
  EXPECT_EQ(config.Read(kGeneralSection, kKeyFetchRates), "0");
}

TEST(SavedOptions, TheLanguageIsWrittenOnlyWhenChosen) {
  TempDir dir;
  ConfigFile config(dir.file("config.dat"));
  ASSERT_TRUE(SaveOptions(config, OptionsInput{}));
  EXPECT_EQ(config.Read(kGeneralSection, kKeyLanguage, "absent"), "absent");
  for (const LanguageChoice choice :
       {LanguageChoice::kEnglish, LanguageChoice::kChinese, LanguageChoice::kSystem}) {
    OptionsInput input;
    input.language = choice;
    ASSERT_TRUE(SaveOptions(config, input));
    EXPECT_EQ(ReadLanguageChoice(config.Load()), choice);
  }
  EXPECT_EQ(config.Read(kGeneralSection, kKeyLanguage), "跟随系统");
}

TEST(CategoryCaption, ReadsKeyUnitNOfTheCaptionSection) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, Gbk("[按钮的命名]\r\nunit1=长度\r\nunit32=自定义\r\n"));
  const ConfigFile config(path);
  EXPECT_EQ(ReadCategoryCaption(config.Load(), 1), "长度");
  EXPECT_EQ(ReadCategoryCaption(config.Load(), 2), "");
  EXPECT_EQ(ReadCategoryCaption(config.Load(), 32), "自定义");
}

}  // namespace
}  // namespace varnomel
