#pragma once
// The general settings of section 通用设置, read once per run and changed by the options dialog.
#include "core/numbertext.h"

namespace varnomel {

class ConfigFile;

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

struct GeneralSettings {
  int remember = 0;        // on when 1
  int lastPage = 0;        // page index 0 ... 31 shown at the last exit
  int decimals = 0;
  bool thousands = false;  // on only for the exact text "1"
  int span = 0;
  int gap = 0;
  int perColumn = 0;

  NumberFormat numberFormat() const { return {decimals, thousands}; }
};

// Reads the seven keys in their order with their defaults.
GeneralSettings ReadGeneralSettings(const ConfigFile& config);

// Key unitN of 按钮的命名 (no default).
std::string ReadCategoryCaption(const ConfigFile& config, int category);

// Key 界面风格 read as a number, truncated (default 1). 1, 2 and 3 select a skin.
int ReadSkinStyle(const ConfigFile& config);

}  // namespace varnomel
