#pragma once
// The general settings of section 通用设置 and the category captions of 按钮的命名. Every key of
// 通用设置 is declared once, in one table: how its text is read, what an absent key reads as, the
// values the program can use and which control of the options dialog shows it. Reading, writing
// and checking all follow from that table, in both programs.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/config/language.h"
#include "core/config/saveresult.h"
#include "core/text/numbertext.h"

namespace varnomel {

class ConfigFile;
class ConfigSnapshot;

inline constexpr const char* kGeneralSection = "通用设置";
inline constexpr const char* kCaptionSection = "按钮的命名";
inline constexpr const char* kKeyRemember = "记住最后类别";
inline constexpr const char* kKeyLastPage = "最后的类别";
inline constexpr const char* kKeyDecimals = "小数保留位数";
inline constexpr const char* kKeyThousands = "是否千位分隔";
inline constexpr const char* kKeySpan = "跨度";
inline constexpr const char* kKeyGap = "上下间隔";
inline constexpr const char* kKeyPerColumn = "每列个数";
inline constexpr const char* kKeySkin = "界面风格";
inline constexpr const char* kKeyDisplayMode = "数值显示方式";
inline constexpr const char* kDisplayFixedDecimals = "固定小数位";
inline constexpr const char* kDisplaySignificantDigits = "有效数字";
inline constexpr const char* kKeyWan = "大数用万亿";
inline constexpr const char* kKeyOnlineMessages = "显示在线消息";
inline constexpr const char* kKeyFetchRates = "获取汇率";
// Whether finished conversions enter the history (core/config/history.h): a switch as above.
inline constexpr const char* kKeyHistory = "记录历史";
// Fetched from when present and not blank.
inline constexpr const char* kKeyRatesAddress = "汇率地址";
// The local date (YYYY-MM-DD) of the window's last fetch attempt: one a day at most.
inline constexpr const char* kKeyRatesAttempt = "汇率获取日期";

// A stored value outside what the program can use, read as the nearest value it can use. It is
// written back only when the user saves the options.
struct SettingAdjustment {
  std::string key;
  std::string stored;  // the text in the file
  int used = 0;        // the value read
  int minimum = 0, maximum = 0;
  bool operator==(const SettingAdjustment&) const = default;
};

struct GeneralSettings {
  bool remember = false;  // 记住最后类别
  int lastPage = 0;       // page index 0 ... 31 shown at the last exit
  int decimals = 0;       // 0 ... 15
  bool thousands = false;
  int span = 245;      // pixels from one column of fields to the next
  int gap = 20;        // pixels from one row of fields to the next
  int perColumn = 17;  // fields in a column
  DisplayMode display = DisplayMode::kFixedDecimals;
  bool wan = false;            // 大数用万、亿
  bool onlineMessages = true;  // 显示在线消息
  bool fetchRates = true;      // 获取汇率
  bool history = true;         // 记录历史
  // The values of the file the program could not use, as it read them instead; in table order.
  std::vector<SettingAdjustment> adjusted;

  NumberFormat numberFormat() const { return {decimals, thousands, display, wan}; }
};

enum class SettingKind {
  kOnIfOne,          // on only for the exact text "1": "01", "1.0" and "yes" are off
  kOnIfNumberIsOne,  // on when its text reads as the number 1 ("1.0" too)
  kOnUnlessZero,     // on when absent or empty, off when its text reads as the number 0
  kInteger,          // a number, truncated toward zero; outside the range, the nearest end
  kChoice,           // one of `choices`, compared without the blanks around it; else the first
  kText,             // kept as written
};

struct SettingRow {
  const char* key;
  SettingKind kind;
  const char* absent;  // what an absent key reads as
  int minimum = 0, maximum = 0;  // kInteger
  std::array<const char*, 2> choices{};  // kChoice, by value
  // Where GeneralSettings keeps it; none for a key read where it is used (the skin, the rates).
  bool GeneralSettings::*flag = nullptr;
  int GeneralSettings::*number = nullptr;
  DisplayMode GeneralSettings::*mode = nullptr;
  // The control of the options dialog that shows it; empty for a key the program itself keeps.
  const char* control = "";
};

// Every key of 通用设置, in the order a new file lists them.
const std::vector<SettingRow>& GeneralSettingTable();
// The key's row; the program asks only for keys of the table.
const SettingRow& SettingOf(std::string_view key);

// Where the fields of a category page stand, in pixels: what decides the layouts that fit.
struct PageRoom {
  int width = 0, height = 0;  // the page
  int fieldLeft = 0, fieldTop = 0, fieldWidth = 0, fieldHeight = 0;  // the first field
  int captionLeft = 0;  // where a caption starts in its column
  int captionRoom = 0;  // how much of a caption must show beside its field
  int units = kUnitsPerCategory;
};
struct IntRange {
  int minimum = 0, maximum = 0;
  bool contains(int v) const { return v >= minimum && v <= maximum; }
  int nearest(int v) const { return v < minimum ? minimum : v > maximum ? maximum : v; }
};
// The values of 每列个数, 上下间隔 and 跨度 with which every unit of a full page stands whole in
// `room`, none over another field or over the start of another caption: each given the other
// two. A range may be empty (minimum above maximum) when the other two leave no room.
struct LayoutLimits {
  IntRange perColumn, gap, span;
};
LayoutLimits PageLayoutLimits(const PageRoom& room, int perColumn, int gap, int span);
// The widest ranges: each value for which some values of the other two fit.
LayoutLimits PageLayoutBounds(const PageRoom& room);

// Reads the keys of 通用设置 through the table. With a page, the layout keys are then read as the
// nearest layout that fits it: 每列个数 first, then the distances it allows.
GeneralSettings ReadGeneralSettings(const ConfigSnapshot& config, const PageRoom* page = nullptr);

// The value of an integer key as the table reads it; `adjusted` (may be null) gets the note when
// the stored value was out of range.
int ReadSetting(const ConfigSnapshot& config, const SettingRow& setting,
                SettingAdjustment* adjusted = nullptr);
// The text of a key as stored (kText keys); what an absent key reads as when absent.
std::string ReadSettingText(const ConfigSnapshot& config, const SettingRow& setting);
// A switch of 通用设置: on when absent or empty, off when its text reads as the number 0.
bool SwitchIsOn(std::string_view value);

// Key unitN of 按钮的命名 (no default).
std::string ReadCategoryCaption(const ConfigSnapshot& config, int category);

// Key 界面风格 (default 1), 0 ... 3: 1, 2 and 3 select a skin, 0 is the plain look.
int ReadSkinStyle(const ConfigSnapshot& config);
inline bool IsSkinStyle(int style) { return style >= 1 && style <= 3; }

// What the options dialog saves: the settings, the chosen skin and the captions.
struct OptionsInput {
  GeneralSettings settings;
  int skin = 0;  // 1 ... 3; any other value leaves the stored style as it is
  // 界面语言, in force at the next start; none leaves the key as it is (a file that never named a
  // language keeps not naming one).
  std::optional<LanguageChoice> language;
  std::array<std::string, kCategoryCount> captions;
};

// Every key the options dialog shows, in one replace of the file, so that a failure leaves the
// previous settings whole; the result says why.
SaveResult SaveOptions(ConfigFile& config, const OptionsInput& input);
// The settings as the program reads the saved keys back; the remembered page stays `current`'s.
GeneralSettings SettingsAfter(const GeneralSettings& current, const OptionsInput& input);

// The page index shown at exit, for the next start-up.
SaveResult SaveLastPage(ConfigFile& config, int pageIndex);

}  // namespace varnomel
