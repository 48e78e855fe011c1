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
#include "messages/quantitytext.h"
#include "messages/ratescheck.h"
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

TEST_F(EnglishMessages, EveryFaultHasEnglishOfItsOwn) {
  for (int f = static_cast<int>(RatesFault::kNoAnswer);
       f <= static_cast<int>(RatesFault::kUnreadable); ++f) {
    const std::string text = messages::RatesCheckText({static_cast<RatesFault>(f), "X"});
    EXPECT_FALSE(text.empty()) << f;
    for (const unsigned char c : text) EXPECT_LT(c, 0xE3) << f << ": " << text;  // no CJK bytes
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
