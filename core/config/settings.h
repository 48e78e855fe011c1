#pragma once
// The general settings of section 通用设置 and the category captions of 按钮的命名: read once
// at start-up, written by the options dialog and, for the remembered page, at exit.
#include <array>
#include <optional>
#include <string>
#include <string_view>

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
// How results are shown: one of the two texts below. Absent or any other text: fixed decimals,
// so that a file written before the key existed shows exactly what it showed then.
inline constexpr const char* kKeyDisplayMode = "数值显示方式";
inline constexpr const char* kDisplayFixedDecimals = "固定小数位";
inline constexpr const char* kDisplaySignificantDigits = "有效数字";
// Whether the two tickers fetch and show the online messages, and whether the currency rates are
// fetched: switches read by SwitchIsOn, so that a file from before the keys keeps both on.
inline constexpr const char* kKeyOnlineMessages = "显示在线消息";
inline constexpr const char* kKeyFetchRates = "获取汇率";

struct GeneralSettings {
  bool remember = false;  // the number read is 1
  int lastPage = 0;       // page index 0 ... 31 shown at the last exit
  int decimals = 0;
  bool thousands = false;  // on only for the exact text "1"
  int span = 0;            // pixels from one column of fields to the next
  int gap = 0;             // pixels from one row of fields to the next
  int perColumn = 0;       // fields in a column
  DisplayMode display = DisplayMode::kFixedDecimals;
  bool onlineMessages = true;  // SwitchIsOn of 显示在线消息
  bool fetchRates = true;      // SwitchIsOn of 获取汇率

  NumberFormat numberFormat() const { return {decimals, thousands, display}; }
};

// A switch of 通用设置: on when absent or empty, off when its text reads as the number 0.
bool SwitchIsOn(std::string_view value);

// Reads the keys of 通用设置 with their defaults.
GeneralSettings ReadGeneralSettings(const ConfigSnapshot& config);

// Key unitN of 按钮的命名 (no default).
std::string ReadCategoryCaption(const ConfigSnapshot& config, int category);

// Key 界面风格 read as a number, truncated (default 1). 1, 2 and 3 select a skin.
int ReadSkinStyle(const ConfigSnapshot& config);
inline bool IsSkinStyle(int style) { return style >= 1 && style <= 3; }

// What the options dialog saves: its boxes' texts as typed, its check boxes and the chosen skin.
struct OptionsInput {
  bool thousands = false;
  bool remember = false;
  int skin = 0;  // 1 ... 3; any other value leaves the stored style as it is
  DisplayMode display = DisplayMode::kFixedDecimals;
  bool onlineMessages = true;
  bool fetchRates = true;
  // 界面语言, in force at the next start; none leaves the key as it is (a file that never named a
  // language keeps not naming one).
  std::optional<LanguageChoice> language;
  std::array<std::string, kCategoryCount> captions;
  std::string span, gap, perColumn, decimals;
};

// Every key of the options in one replace of the file, so that a failure leaves the previous
// settings whole; the result says why.
SaveResult SaveOptions(ConfigFile& config, const OptionsInput& input);
// The settings as the program reads the saved keys back; the remembered page stays `current`'s.
GeneralSettings SettingsAfter(const GeneralSettings& current, const OptionsInput& input);

// The page index shown at exit, for the next start-up.
SaveResult SaveLastPage(ConfigFile& config, int pageIndex);

}  // namespace varnomel
