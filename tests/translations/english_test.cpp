// The English of varnomel-cli (the translation file's table), the language the system's locale
// and the option give, and the English names of the shipped units and categories.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "core/catalogue/englishnames.h"
#include "core/config/configfile.h"
#include "core/config/language.h"
#include "messages/findtext.h"
#include "messages/quantitytext.h"
#include "messages/ratescheck.h"
#include "messages/ratestext.h"
#include "messages/savetext.h"
#include "messages/translate.h"
#include "translations/english.h"

namespace varnomel {
namespace {

class EnglishMessages : public ::testing::Test {
 protected:
  void SetUp() override { messages::UseEnglishMessages(); }
  void TearDown() override { messages::SetTranslator(nullptr); }
};

TEST_F(EnglishMessages, TheMessagesSpeakEnglishWithTheirDetails) {
  EXPECT_EQ(messages::RatesCheckText({RatesFault::kBadRate, "USD"}),
            "the rate of USD is not a number above 0");
  EXPECT_EQ(messages::RatesCheckText({RatesFault::kHttpStatus, "503"}),
            "the server answered HTTP 503");
  SaveResult saved;
  saved.fault = ConfigFault::kNameNotStorable;
  saved.row = 3;
  EXPECT_EQ(messages::SaveFailureText(saved),
            "The unit name in row 3 contains a comma “,” and would not read back as saved.");
  QuantityRefusal refusal;
  refusal.fault = QuantityFault::kCommaNotGrouping;
  refusal.position = 1;
  EXPECT_EQ(messages::QuantityRefusalText(refusal, 1, [](int) { return std::string("Length"); }),
            "Character 2: A comma only separates thousands");
}

// Whether the UTF-8 text holds a Chinese character or CJK punctuation (U+3000 and above, lead
// bytes 0xE3 on; the quotes, arrows and dots of the English lie below).
bool HasCjk(const std::string& text) {
  for (const unsigned char c : text)
    if (c >= 0xE3) return true;
  return false;
}

// Every text a fault can be told by (what messages/ says of the rates, their fetch, the yuan's
// uppercase, a save and a refused quantity, and the find box's notes) is English of its own:
// not empty, and no Chinese source text left standing in it.
TEST_F(EnglishMessages, EveryFaultHasEnglishOfItsOwn) {
  std::vector<std::pair<std::string, std::string>> texts;  // (which, text)
  for (int f = static_cast<int>(RatesFault::kNoAnswer);
       f <= static_cast<int>(RatesFault::kUnreadable); ++f) {
    const RatesCheck check{static_cast<RatesFault>(f), "X"};
    texts.emplace_back("rates check " + std::to_string(f), messages::RatesCheckText(check));
    texts.emplace_back("rates reason " + std::to_string(f), messages::RatesProblemReason(check));
  }
  for (const CnyUpperFault f : {CnyUpperFault::kNotFinite, CnyUpperFault::kTooLarge})
    texts.emplace_back("uppercase " + std::to_string(static_cast<int>(f)),
                       messages::CnyUpperFaultText(f));
  texts.emplace_back("rates switched off", messages::RatesSwitchOffText());
  for (int f = static_cast<int>(ConfigFault::kReadAccess);
       f <= static_cast<int>(ConfigFault::kOther); ++f) {
    SaveResult saved;
    saved.fault = static_cast<ConfigFault>(f);
    saved.path = "/tmp/config.dat";
    saved.row = 3;
    saved.character = "x";
    texts.emplace_back("save " + std::to_string(f), messages::SaveFailureText(saved));
  }
  for (int f = static_cast<int>(QuantityFault::kTooLong);
       f <= static_cast<int>(QuantityFault::kBelowLowest); ++f) {
    QuantityRefusal refusal;
    refusal.fault = static_cast<QuantityFault>(f);
    refusal.word = "x";
    refusal.categories = {5};
    refusal.left = 1;
    refusal.right = 1;
    refusal.result = 2;
    texts.emplace_back("quantity " + std::to_string(f),
                       messages::QuantityRefusalText(refusal, 1, [](int) {
                         return std::string("Length");
                       }));
  }
  texts.emplace_back("alias note", messages::AliasNote("匹", "马力(米制)"));
  for (const auto& [which, text] : texts) {
    EXPECT_FALSE(text.empty()) << which;
    EXPECT_FALSE(HasCjk(text)) << which << ": " << text;
  }
}

TEST(EnglishTable, SortedSoThatEveryRowIsFound) {
  ASSERT_GT(messages::kEnglishTextCount, 100u);
  for (std::size_t i = 0; i < messages::kEnglishTextCount; ++i) {
    const messages::EnglishText& row = messages::kEnglishTexts[i];
    EXPECT_EQ(messages::English(row.context, row.source), row.english) << row.source;
  }
  EXPECT_EQ(messages::English("RatesCheck", "no such text"), "no such text");
}

TEST(EnglishTable, WithoutItTheSourceTextsAreChinese) {
  messages::SetTranslator(nullptr);
  EXPECT_EQ(messages::RatesCheckText({RatesFault::kBadRate, "USD"}), "USD 的汇率不是大于 0 的数");
}

TEST(Language, EnglishLocalesAndOthers) {
  struct Case {
    const char* locale;
    bool english;
  } const cases[] = {{"en", true},     {"en_US.UTF-8", true}, {"en-GB", true}, {"EN_us", true},
                     {"en@quot", true}, {"eng", false},       {"zh_CN", false}, {"C.UTF-8", false},
                     {"C", false},      {"", false},          {"e", false},     {"fr_FR", false}};
  for (const Case& c : cases) EXPECT_EQ(IsEnglishLocale(c.locale), c.english) << c.locale;
}

// Sets the locale's variables for one test and puts the old values back.
class Locale {
 public:
  Locale(const char* language, const char* all) {
    for (const char* name : {"LANGUAGE", "LC_ALL"}) {
      const char* old = std::getenv(name);
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    }
    Set("LANGUAGE", language);
    Set("LC_ALL", all);
  }
  ~Locale() {
    for (const auto& [name, value] : saved_) Set(name, value ? value->c_str() : nullptr);
  }

 private:
  static void Set(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(Language, TheSystemsLanguageFromLanguageThenLcAll) {
  {
    const Locale locale("en", nullptr);
    EXPECT_EQ(SystemLanguage(), Language::kEnglish);
  }
  {
    const Locale locale(nullptr, "en_US.UTF-8");
    EXPECT_EQ(SystemLanguage(), Language::kEnglish);
  }
  {
    const Locale locale("zh_CN:en", "en_US.UTF-8");  // the first entry of LANGUAGE decides
    EXPECT_EQ(SystemLanguage(), Language::kChinese);
  }
  {
    const Locale locale("", "zh_CN.UTF-8");
    EXPECT_EQ(SystemLanguage(), Language::kChinese);
  }
}

TEST(Language, TheOptionOverridesTheSystem) {
  const Locale locale("en", nullptr);
  struct Case {
    const char* stored;
    LanguageChoice choice;
    Language shown;
  } const cases[] = {
      {"", LanguageChoice::kSystem, Language::kEnglish},
      {"跟随系统", LanguageChoice::kSystem, Language::kEnglish},
      {"中文", LanguageChoice::kChinese, Language::kChinese},
      {" 中文 ", LanguageChoice::kChinese, Language::kChinese},
      {"English", LanguageChoice::kEnglish, Language::kEnglish},
      {"english", LanguageChoice::kSystem, Language::kEnglish},
      {"法语", LanguageChoice::kSystem, Language::kEnglish},
  };
  for (const Case& c : cases) {
    const ConfigSnapshot config =
        ConfigSnapshot::FromBytes(std::string("\xEF\xBB\xBF[通用设置]\n界面语言=") + c.stored + "\n");
    EXPECT_EQ(ReadLanguageChoice(config), c.choice) << c.stored;
    EXPECT_EQ(ChosenLanguage(ReadLanguageChoice(config)), c.shown) << c.stored;
  }
  EXPECT_STREQ(LanguageChoiceText(LanguageChoice::kSystem), "跟随系统");
  EXPECT_STREQ(LanguageChoiceText(LanguageChoice::kEnglish), "English");
}

TEST(EnglishNames, ShippedUnitsAndCaptionsButNotTheUsersNames) {
  struct Case {
    int category;
    const char* name;
    const char* english;
  } const cases[] = {
      {1, "千米(公里)", "kilometre"},
      {1, "市尺", "shi chi"},
      {4, "华氏度", "degree Fahrenheit"},
      {22, "秒", "arcsecond"},   // the same name in two categories: each its own
      {14, "秒", "second"},
      {27, "英里/加仑(美)", "mpg (US)"},
      {30, "华氏度", "degree Fahrenheit"},  // a scale moved to another category
      {30, "秒", ""},                       // which of the two? none
      {1, "我的单位", ""},
      {26, "美元", "US dollar"},
      {26, "人民币", "Chinese yuan"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShippedEnglishUnitName(c.category, c.name), c.english) << c.category << c.name;
  EXPECT_EQ(ShippedEnglishCaption("长度"), "Length");
  EXPECT_EQ(ShippedEnglishCaption("油耗"), "Fuel economy");
  EXPECT_EQ(ShippedEnglishCaption("自定义"), "Custom");
  EXPECT_EQ(ShippedEnglishCaption("我的类别"), "");
}

}  // namespace
}  // namespace varnomel
