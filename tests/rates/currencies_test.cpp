// The compiled-in table of currency names: its order and its codes.
#include "core/money/currencies.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/text/pinyin.h"
#include "core/text/utf8.h"
#include "tests/support/ratesdocument.h"

namespace varnomel {
namespace {

// The customary reading of each character of a name, syllable by syllable.
std::vector<std::string> Pinyin(std::string_view name) {
  std::vector<std::string> syllables;
  std::size_t pos = 0;
  while (pos < name.size()) {
    const char32_t c = NextCodePoint(name, &pos);
    const auto readings = PinyinReadings(c);
    EXPECT_FALSE(readings.empty()) << name;
    if (!readings.empty()) syllables.emplace_back(PinyinSyllable(readings[0]));
  }
  return syllables;
}

TEST(CurrencyNames, TheMostAskedForComeFirstInTheirOwnOrder) {
  const std::vector<std::string> first = {
      "人民币",   "美元",       "欧元",     "港元",     "日元", "英镑",          "韩元",
      "新加坡元", "澳大利亚元", "加拿大元", "瑞士法郎", "泰铢", "马来西亚林吉特"};
  const std::vector<std::string> codes = {"CNY", "USD", "EUR", "HKD", "JPY", "GBP", "KRW",
                                          "SGD", "AUD", "CAD", "CHF", "THB", "MYR"};
  ASSERT_GT(kCurrencyNames.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(kCurrencyNames[i].name, first[i]);
    EXPECT_EQ(kCurrencyNames[i].code, codes[i]);
    EXPECT_EQ(CurrencyRank(codes[i]), i);
  }
}

TEST(CurrencyNames, TheRestFollowThePinyinOfTheirNames) {
  for (std::size_t i = 14; i < kCurrencyNames.size(); ++i) {
    const auto before = Pinyin(kCurrencyNames[i - 1].name), after = Pinyin(kCurrencyNames[i].name);
    EXPECT_LT(before, after) << kCurrencyNames[i - 1].name << " before " << kCurrencyNames[i].name;
  }
}

TEST(CurrencyNames, CodesAndNamesAreEachOnce) {
  std::set<std::string_view> codes, names;
  for (const CurrencyName& c : kCurrencyNames) {
    EXPECT_EQ(c.code.size(), 3u);
    for (const char letter : c.code) EXPECT_TRUE(letter >= 'A' && letter <= 'Z') << c.code;
    EXPECT_TRUE(codes.insert(c.code).second) << c.code;
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
  }
  EXPECT_EQ(FindCurrency("XAU"), nullptr);
  EXPECT_EQ(CurrencyRank("XAU"), kCurrencyNames.size());
  ASSERT_NE(FindCurrency("ZAR"), nullptr);
  EXPECT_EQ(FindCurrency("ZAR")->name, "南非兰特");
}

TEST(CurrencyNames, TheDailyOnesAreTheCentralBanksCurrenciesAndTheEuro) {
  std::set<std::string> published = {"EUR"}, daily;
  for (const auto& [code, rate] : test::DailyRates()) published.insert(code);
  for (const CurrencyName& c : kCurrencyNames)
    if (c.daily) daily.emplace(c.code);
  EXPECT_EQ(daily, published);
}

}  // namespace
}  // namespace varnomel
