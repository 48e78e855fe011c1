#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "tests/config/testfiles.h"

namespace varnomel {
namespace {

using testing::Gbk;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

struct SettingsCase {
  const char* name;
  std::string lines;  // the body of section 通用设置
  GeneralSettings expected;
  int skin;
};

// The layout keys absent: the shipped layout.
constexpr int kSpan = 245, kGap = 20, kPerColumn = 17;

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

GeneralSettings Defaults() { return Make(0, 0, 0, false, kSpan, kGap, kPerColumn); }

GeneralSettings Online(bool messages, bool rates) {
  GeneralSettings s = Defaults();
  s.onlineMessages = messages;
  s.fetchRates = rates;
  return s;
}

GeneralSettings Wan() {
  GeneralSettings s = Defaults();
  s.wan = true;
  return s;
}

// A real config.dat whose section 通用设置 holds `lines`.
struct SettingsFile {
  explicit SettingsFile(const std::string& lines)
      : path(dir.file("config.dat")), bytes(Gbk("[通用设置]\r\n" + lines)), config(path) {
    WriteBytes(path, bytes);
  }
  TempDir dir;
  std::string path;
  std::string bytes;
  ConfigFile config;
};

class GeneralSettingsRead : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(GeneralSettingsRead, ReadsEachKeyAsTheProgramDoes) {
  const SettingsCase& c = GetParam();
  const SettingsFile file(c.lines);
  const ConfigFile& config = file.config;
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
  EXPECT_EQ(s.wan, c.expected.wan);
  EXPECT_EQ(s.numberFormat().mode, c.expected.display);
  EXPECT_EQ(s.numberFormat().wan, c.expected.wan);
  EXPECT_EQ(ReadSkinStyle(config.Load()), c.skin);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralSettingsRead,
    ::testing::Values(
        SettingsCase{"EmptySectionGivesDefaults", "", Defaults(), 1},
        SettingsCase{"Typical",
                     "记住最后类别=1\r\n最后的类别=5\r\n小数保留位数=4\r\n是否千位分隔=1\r\n"
                     "跨度=180\r\n上下间隔=30\r\n每列个数=10\r\n界面风格=3\r\n",
                     Make(1, 5, 4, true, 180, 30, 10), 3},
        SettingsCase{"ThousandsYesIsOff", "是否千位分隔=yes\r\n", Defaults(), 1},
        SettingsCase{"Thousands01IsOff", "是否千位分隔=01\r\n", Defaults(), 1},
        SettingsCase{"Thousands1Point0IsOff", "是否千位分隔=1.0\r\n", Defaults(),
                     1},
        SettingsCase{"RememberOnePointZeroIsOn", "记住最后类别=1.0\r\n",
                     Make(1, 0, 0, false, kSpan, kGap, kPerColumn), 1},
        SettingsCase{"DecimalsTruncated", "小数保留位数=2.7\r\n", Make(0, 0, 2, false, kSpan, kGap, kPerColumn), 1},
        SettingsCase{"DecimalsNotANumber", "小数保留位数=abc\r\n", Defaults(),
                     1},
        SettingsCase{"TruncatedTowardZero", "小数保留位数=-0.5\r\n最后的类别=-0.9\r\n",
                     Defaults(), 1},
        SettingsCase{"NegativeDecimalsReadAsZero", "小数保留位数=-1.5\r\n", Defaults(), 1},
        SettingsCase{"DecimalsBeyondFifteenReadAsFifteen", "小数保留位数=99\r\n",
                     Make(0, 0, 15, false, kSpan, kGap, kPerColumn), 1},
        SettingsCase{"LastPageBeyondTheLastReadAsTheLast", "最后的类别=40\r\n",
                     Make(0, 31, 0, false, kSpan, kGap, kPerColumn), 1},
        SettingsCase{"LeadingNumberOfAText", "跨度=12px\r\n上下间隔=+7\r\n每列个数=9 rows\r\n",
                     Make(0, 0, 0, false, 12, 7, 9), 1},
        SettingsCase{"EmptyLayoutValuesReadAsTheLeast", "跨度=\r\n上下间隔=\r\n每列个数=\r\n",
                     Make(0, 0, 0, false, 1, 1, 1), 1},
        SettingsCase{"SkinBeyondThreeReadAsThree", "界面风格=7\r\n", Defaults(), 3},
        SettingsCase{"NegativeSkinReadAsThePlainLook", "界面风格=-2\r\n", Defaults(), 0},
        SettingsCase{"SkinTruncated", "界面风格=2.9\r\n", Defaults(), 2},
        SettingsCase{"SkinNotANumber", "界面风格=blue\r\n", Defaults(), 0},
        SettingsCase{"SkinEmptyValue", "界面风格=\r\n", Defaults(), 0},
        SettingsCase{"SignificantDigits", "小数保留位数=6\r\n数值显示方式=有效数字\r\n",
                     Make(0, 0, 6, false, kSpan, kGap, kPerColumn, DisplayMode::kSignificantDigits), 1},
        SettingsCase{"SignificantDigitsWithBlanksAround", "数值显示方式 =  有效数字 \r\n",
                     Make(0, 0, 0, false, kSpan, kGap, kPerColumn, DisplayMode::kSignificantDigits), 1},
        SettingsCase{"FixedDecimals", "数值显示方式=固定小数位\r\n", Defaults(),
                     1},
        SettingsCase{"UnknownDisplayIsFixed", "数值显示方式=科学计数\r\n",
                     Defaults(), 1},
        SettingsCase{"NumberedDisplayIsFixed", "数值显示方式=1\r\n", Defaults(),
                     1},
        SettingsCase{"EmptyDisplayIsFixed", "数值显示方式=\r\n", Defaults(), 1},
        SettingsCase{"WanOn", "大数用万亿=1\r\n", Wan(), 1},
        SettingsCase{"WanYesIsOff", "大数用万亿=yes\r\n", Defaults(), 1},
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
    input.settings.thousands = true;
    input.settings.remember = true;
    input.settings.wan = display == DisplayMode::kSignificantDigits;
    input.settings.display = display;
    input.settings.decimals = 4;
    input.settings.span = 250;
    input.settings.gap = 21;
    input.settings.perColumn = 16;
    input.captions[0] = "长度";
    ASSERT_TRUE(SaveOptions(config, input));
    const GeneralSettings read = ReadGeneralSettings(config.Load());
    const GeneralSettings after = SettingsAfter(GeneralSettings{}, input);
    for (const GeneralSettings& s : {read, after}) {
      EXPECT_EQ(s.display, display);
      EXPECT_EQ(s.wan, display == DisplayMode::kSignificantDigits);
      EXPECT_EQ(s.decimals, 4);
      EXPECT_TRUE(s.thousands);
      EXPECT_EQ(s.span, 250);
      EXPECT_EQ(s.gap, 21);
      EXPECT_EQ(s.perColumn, 16);
    }
    EXPECT_EQ(read.lastPage, 3);
    EXPECT_EQ(ReadSkinStyle(config.Load()), 2);
    EXPECT_EQ(ReadCategoryCaption(config.Load(), 1), "长度");
  }
  EXPECT_EQ(config.Read(kGeneralSection, kKeyDisplayMode), "固定小数位");
  EXPECT_EQ(config.Read(kGeneralSection, kKeyWan), "0");
  EXPECT_EQ(config.Read(kGeneralSection, kKeyDecimals), "4");
}

TEST(SavedOptions, OnlineSwitchesReadBackAndFollowInMemory) {
  TempDir dir;
  ConfigFile config(dir.file("config.dat"));
  for (const auto& [messages, rates] : {std::pair{false, true}, {true, false}, {false, false}}) {
    OptionsInput input;
    input.settings.onlineMessages = messages;
    input.settings.fetchRates = rates;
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

// ---------------------------------------------------------------------------------------------
// The table itself, through real files.

TEST(SettingTable, DeclaresEveryKeyOfTheShippedSectionOnce) {
  std::set<std::string> keys;
  for (const SettingRow& setting : GeneralSettingTable()) {
    EXPECT_TRUE(keys.insert(setting.key).second) << setting.key;
    EXPECT_EQ(&SettingOf(setting.key), &setting) << setting.key;
  }
  for (const char* key : {kKeyRemember, kKeyLastPage, kKeyDecimals, kKeyThousands, kKeySpan,
                          kKeyGap, kKeyPerColumn, kKeySkin, kKeyDisplayMode, kKeyWan,
                          kKeyOnlineMessages, kKeyFetchRates, kKeyHistory, kKeyLanguage,
                          kKeyRatesAddress, kKeyRatesAttempt})
    EXPECT_EQ(keys.count(key), 1u) << key;
  EXPECT_EQ(keys.size(), 16u);
}

// Each integer key at its range's ends and one beyond each, and absent: what the program uses,
// and a note exactly for the values it could not use.
TEST(SettingTable, IntegerKeysReadAsTheNearestValueInTheirRange) {
  for (const SettingRow& setting : GeneralSettingTable()) {
    if (setting.kind != SettingKind::kInteger) continue;
    SCOPED_TRACE(setting.key);
    const int absent = TextToInt(setting.absent);
    EXPECT_GE(absent, setting.minimum);
    EXPECT_LE(absent, setting.maximum);
    struct Stored {
      std::string text;
      int used;
      bool noted;
    };
    const Stored cases[] = {
        {std::to_string(setting.minimum - 1), setting.minimum, true},
        {std::to_string(setting.minimum), setting.minimum, false},
        {std::to_string(setting.maximum), setting.maximum, false},
        {std::to_string(setting.maximum + 1), setting.maximum, true},
        {std::to_string(setting.maximum) + ".9", setting.maximum, false},
    };
    for (const Stored& c : cases) {
      const SettingsFile file(std::string(setting.key) + "=" + c.text + "\r\n");
      const ConfigFile& config = file.config;
      SettingAdjustment note;
      EXPECT_EQ(ReadSetting(config.Load(), setting, &note), c.used) << c.text;
      EXPECT_EQ(!note.key.empty(), c.noted) << c.text;
      const GeneralSettings s = ReadGeneralSettings(config.Load());
      if (c.noted) {
        ASSERT_EQ(s.adjusted.size(), 1u) << c.text;
        EXPECT_EQ(s.adjusted[0],
                  (SettingAdjustment{setting.key, c.text, c.used, setting.minimum, setting.maximum}));
      } else {
        EXPECT_TRUE(s.adjusted.empty()) << c.text;
      }
      if (setting.number) {
        EXPECT_EQ(s.*setting.number, c.used) << c.text;
      }
      // Reading never writes: the value stays in the file until the user saves.
      EXPECT_EQ(ReadBytes(file.path), file.bytes);
    }
    TempDir dir;
    const ConfigFile none(dir.file("config.dat"));
    EXPECT_EQ(ReadSetting(none.Load(), setting), absent);
  }
}

// Every key the options save, set away from its default, reads back as written.
TEST(SettingTable, EveryOptionKeyReadsBackAsSaved) {
  OptionsInput input;
  GeneralSettings& s = input.settings;
  s.remember = true;
  s.decimals = 15;
  s.thousands = true;
  s.span = 300;
  s.gap = 25;
  s.perColumn = 12;
  s.display = DisplayMode::kSignificantDigits;
  s.wan = true;
  s.onlineMessages = false;
  s.fetchRates = false;
  input.skin = 3;
  TempDir dir;
  ConfigFile config(dir.file("config.dat"));
  ASSERT_TRUE(SaveOptions(config, input));
  const ConfigSnapshot file = config.Load();
  const GeneralSettings read = ReadGeneralSettings(file);
  for (const SettingRow& setting : GeneralSettingTable()) {
    SCOPED_TRACE(setting.key);
    EXPECT_EQ(file.Read(kGeneralSection, setting.key).empty(), *setting.control == '\0');
    if (setting.flag) {
      EXPECT_EQ(read.*setting.flag, s.*setting.flag);
    }
    if (setting.number && setting.number != &GeneralSettings::lastPage) {
      EXPECT_EQ(read.*setting.number, s.*setting.number);
    }
    if (setting.mode) {
      EXPECT_EQ(read.*setting.mode, s.*setting.mode);
    }
  }
  EXPECT_EQ(ReadSkinStyle(file), 3);
  EXPECT_EQ(file.Read(kGeneralSection, kKeyDisplayMode), kDisplaySignificantDigits);
  EXPECT_EQ(file.Read(kGeneralSection, kKeyWan), "1");
}

// ---------------------------------------------------------------------------------------------
// The layouts that fit a page.

// The main window's page: 756 x 380, fields of 120 x 16 from (16, 20), captions from x = 140.
constexpr PageRoom kPage{756, 380, 16, 20, 120, 16, 140, 28, kUnitsPerCategory};

// Places every unit of a full page as the window does and says whether each field stands whole on
// the page and clear of every other field and of the first captionRoom pixels of every caption.
bool LaysOut(const PageRoom& r, int perColumn, int gap, int span) {
  struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
  };
  std::vector<Box> fields, captions;
  for (int n = 0; n < r.units; ++n) {
    const int column = n / perColumn, row = n % perColumn;
    const int x = column * span, y = row * gap + r.fieldTop;
    fields.push_back({x + r.fieldLeft, y, x + r.fieldLeft + r.fieldWidth, y + r.fieldHeight});
    captions.push_back({x + r.captionLeft, y, x + r.captionLeft + r.captionRoom, y + r.fieldHeight});
  }
  const auto overlap = [](const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  for (size_t i = 0; i < fields.size(); ++i) {
    const Box& f = fields[i];
    if (f.right > r.width || f.bottom > r.height || captions[i].right > r.width) return false;
    for (size_t j = 0; j < fields.size(); ++j) {
      if (j != i && (overlap(f, fields[j]) || overlap(f, captions[j]))) return false;
    }
  }
  return true;
}

TEST(PageLayout, TheLimitsAreExactlyTheLayoutsThatFit) {
  int fitting = 0;
  for (int perColumn = 1; perColumn <= kUnitsPerCategory; ++perColumn) {
    for (int gap = 1; gap <= 60; gap += 1) {
      for (int span = 100; span <= 620; span += 4) {
        const LayoutLimits limits = PageLayoutLimits(kPage, perColumn, gap, span);
        const bool fits = LaysOut(kPage, perColumn, gap, span);
        fitting += fits;
        ASSERT_EQ(limits.perColumn.contains(perColumn), fits)
            << perColumn << " per column, gap " << gap << ", span " << span;
        ASSERT_EQ(limits.gap.contains(gap) && limits.span.contains(span), fits)
            << perColumn << " per column, gap " << gap << ", span " << span;
      }
    }
  }
  EXPECT_GT(fitting, 1000);
  // The shipped layout fits; its neighbours on the limits are the last ones that do.
  const LayoutLimits shipped = PageLayoutLimits(kPage, 17, 20, 245);
  EXPECT_EQ(shipped.perColumn.minimum, 17);
  EXPECT_EQ(shipped.perColumn.maximum, 18);
  EXPECT_EQ(shipped.gap.maximum, 21);
  EXPECT_EQ(shipped.span.minimum, 152);
  EXPECT_EQ(shipped.span.maximum, 294);
}

TEST(PageLayout, TheBoundsHoldEveryLayoutThatFits) {
  const LayoutLimits bounds = PageLayoutBounds(kPage);
  EXPECT_EQ(bounds.perColumn.minimum, 13);
  EXPECT_EQ(bounds.perColumn.maximum, 22);
  for (int perColumn = 1; perColumn <= kUnitsPerCategory; ++perColumn)
    for (int gap = 1; gap <= 400; gap += 3)
      for (int span = 1; span <= 800; span += 7)
        if (LaysOut(kPage, perColumn, gap, span)) {
          ASSERT_TRUE(bounds.perColumn.contains(perColumn)) << perColumn;
          ASSERT_TRUE(bounds.gap.contains(gap)) << gap;
          ASSERT_TRUE(bounds.span.contains(span)) << span;
        }
}

struct LayoutCase {
  const char* name;
  std::string lines;
  int perColumn, gap, span;
  std::vector<std::string> noted;  // the keys read as another value, in table order
};

class LayoutRead : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutRead, AsTheNearestLayoutThatFitsThePage) {
  const LayoutCase& c = GetParam();
  const SettingsFile file(c.lines);
  const GeneralSettings s = ReadGeneralSettings(file.config.Load(), &kPage);
  EXPECT_EQ(s.perColumn, c.perColumn);
  EXPECT_EQ(s.gap, c.gap);
  EXPECT_EQ(s.span, c.span);
  EXPECT_TRUE(LaysOut(kPage, s.perColumn, s.gap, s.span));
  std::vector<std::string> noted;
  for (const SettingAdjustment& a : s.adjusted) {
    noted.push_back(a.key);
    EXPECT_TRUE((IntRange{a.minimum, a.maximum}.contains(a.used))) << a.key;
  }
  EXPECT_EQ(noted, c.noted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutRead,
    ::testing::Values(
        LayoutCase{"ShippedLayoutAsItIs", "跨度=245\r\n上下间隔=20\r\n每列个数=17\r\n", 17, 20, 245,
                   {}},
        LayoutCase{"AbsentKeysAreTheShippedLayout", "", 17, 20, 245, {}},
        LayoutCase{"NoUnitsPerColumn", "每列个数=0\r\n", 13, 20, 196, {"跨度", "每列个数"}},
        LayoutCase{"NoVerticalDistance", "上下间隔=0\r\n", 17, 16, 245, {"上下间隔"}},
        LayoutCase{"TooManyRowsForTheHeight", "每列个数=30\r\n上下间隔=20\r\n", 22, 16, 245,
                   {"上下间隔", "每列个数"}},
        LayoutCase{"RowsTooFarApart", "上下间隔=40\r\n", 17, 21, 245, {"上下间隔"}},
        LayoutCase{"ColumnsTooFarApart", "跨度=400\r\n", 17, 20, 294, {"跨度"}},
        LayoutCase{"ColumnsOverTheCaptions", "跨度=100\r\n", 17, 20, 152, {"跨度"}},
        LayoutCase{"NegativeDistances", "跨度=-300\r\n上下间隔=-24\r\n", 17, 16, 152,
                   {"跨度", "上下间隔"}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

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
