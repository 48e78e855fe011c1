#include "core/config/language.h"

#include <cstdlib>
#include <string>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/platform/process.h"
#include "core/text/textops.h"

namespace varnomel {

LanguageChoice ReadLanguageChoice(const ConfigSnapshot& config) {
  const std::string stored = config.Read(kGeneralSection, kKeyLanguage);
  const std::string_view value = text::TrimBlanks(stored);
  if (value == kLanguageChinese) return LanguageChoice::kChinese;
  if (value == kLanguageEnglish) return LanguageChoice::kEnglish;
  return LanguageChoice::kSystem;
}

const char* LanguageChoiceText(LanguageChoice choice) {
  switch (choice) {
    case LanguageChoice::kChinese:
      return kLanguageChinese;
    case LanguageChoice::kEnglish:
      return kLanguageEnglish;
    case LanguageChoice::kSystem:
      break;
  }
  return kLanguageFollowSystem;
}

bool IsEnglishLocale(std::string_view locale) {
  if (locale.size() < 2) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  if (lower(locale[0]) != 'e' || lower(locale[1]) != 'n') return false;
  return locale.size() == 2 || std::string_view("_-.@").find(locale[2]) != std::string_view::npos;
}

Language SystemLanguage() {
  std::string locale;
  if (const char* value = std::getenv("LANGUAGE"); value && *value) {
    locale = value;
    locale = locale.substr(0, locale.find(':'));
  } else if (const char* all = std::getenv("LC_ALL"); all && *all) {
    locale = all;
  } else {
    locale = platform::UserInterfaceLanguage();
  }
  return IsEnglishLocale(locale) ? Language::kEnglish : Language::kChinese;
}

Language ChosenLanguage(LanguageChoice choice) {
  switch (choice) {
    case LanguageChoice::kChinese:
      return Language::kChinese;
    case LanguageChoice::kEnglish:
      return Language::kEnglish;
    case LanguageChoice::kSystem:
      break;
  }
  return SystemLanguage();
}

}  // namespace varnomel
