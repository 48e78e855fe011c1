#pragma once
// The language the windows show: the system's (its locale's language: English for an English
// locale, Chinese for any other) unless the option 界面语言 of 通用设置 names one.
#include <string_view>

namespace varnomel {

class ConfigSnapshot;

enum class Language { kChinese, kEnglish };

inline constexpr const char* kKeyLanguage = "界面语言";
// The option's values as stored; absent or any other text follows the system.
inline constexpr const char* kLanguageFollowSystem = "跟随系统";
inline constexpr const char* kLanguageChinese = "中文";
inline constexpr const char* kLanguageEnglish = "English";

enum class LanguageChoice { kSystem, kChinese, kEnglish };

// Key 界面语言: 中文 or English, compared without the blanks around it; anything else follows
// the system.
LanguageChoice ReadLanguageChoice(const ConfigSnapshot& config);
// The text that stores a choice.
const char* LanguageChoiceText(LanguageChoice choice);

// Whether a locale name ("en_US.UTF-8", "en", "en-GB") is of the English language.
bool IsEnglishLocale(std::string_view locale);

// The system's language: LANGUAGE (its first entry), else LC_ALL, else what the system's own
// settings give (platform::UserInterfaceLanguage). English for an English locale, else Chinese.
Language SystemLanguage();

// The language shown for a choice.
Language ChosenLanguage(LanguageChoice choice);

}  // namespace varnomel
