// Money as the currency page shows it: amounts in their currency's minor unit whatever the display
// mode and the decimals set for the other pages, three significant digits for the small ones.
#include "core/money/moneyformat.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>

#include "core/catalogue/catalogue.h"
#include "core/money/rates.h"

namespace varnomel {
namespace {

TEST(MinorUnitDigits, ByIso4217) {
  const struct {
    const char* code;
    int digits;
  } cases[] = {
      {"CNY", 2}, {"USD", 2}, {"EUR", 2}, {"JPY", 0}, {"KRW", 0}, {"ISK", 0}, {"VND", 0},
      {"CLP", 0}, {"KWD", 3}, {"BHD", 3}, {"CLF", 4},
      // The ECB's other currencies keep their cents: HUF and IDR are 2 in the standard.
      {"HUF", 2}, {"IDR", 2},
      {"QQQ", 2},  // a code the standard does not list
  };
  for (const auto& c : cases) EXPECT_EQ(MinorUnitDigits(c.code), c.digits) << c.code;
}

// An amount, a currency, the thousands flag and what its field shows.
struct MoneyCase {
  const char* name;
  double amount;
  const char* code;
  bool thousands;
  const char* shown;
};

void PrintTo(const MoneyCase& c, std::ostream* out) { *out << c.name; }

// Each case under both display modes and decimals settings of 0 and 6, which are the other
// pages' business.
class MoneyShown : public testing::TestWithParam<std::tuple<MoneyCase, DisplayMode, int>> {};

TEST_P(MoneyShown, InItsMinorUnit) {
  const auto& [c, mode, decimals] = GetParam();
  NumberFormat format;
  format.decimals = decimals;
  format.thousands = c.thousands;
  format.mode = mode;
  EXPECT_EQ(FormatMoney(c.amount, c.code, format), c.shown) << c.amount << " " << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoneyShown,
    testing::Combine(
        testing::Values(
            MoneyCase{"YuanInCents", 722.9063132707529, "CNY", true, "722.91"},
            MoneyCase{"TrailingCentZeroWritten", 723.4, "CNY", true, "723.40"},
            MoneyCase{"WholeYuanWithItsCents", 100, "CNY", true, "100.00"},
            MoneyCase{"GroupedThousands", 7229063.132707528, "CNY", true, "7,229,063.13"},
            MoneyCase{"UngroupedWhenTheOptionIsOff", 7229063.132707528, "CNY", false,
                      "7229063.13"},
            MoneyCase{"NegativeAmount", -722.9063132707529, "CNY", true, "-722.91"},
            MoneyCase{"HalfAYuanKeepsItsCents", 0.5, "CNY", true, "0.50"},
            MoneyCase{"YenWhole", 15602.79771765139, "JPY", true, "15,603"},
            MoneyCase{"WonWhole", 135630.40677342168, "KRW", true, "135,630"},
            MoneyCase{"WonUngrouped", 135630.40677342168, "KRW", false, "135630"},
            MoneyCase{"KronaWhole", 1908.314343547504, "ISK", true, "1,908"},
            MoneyCase{"DinarInFils", 0.33451, "KWD", true, "0.335"},
            // Small amounts: three significant digits instead of 0.00 or 0.01.
            MoneyCase{"OneYenInDollars", 0.006409106995399316, "USD", true, "0.00641"},
            MoneyCase{"OneYenInYuan", 0.04633183909401912, "CNY", true, "0.0463"},
            MoneyCase{"OneWonInYuan", 0.005329972315709478, "CNY", true, "0.00533"},
            MoneyCase{"OneYuanInDollars", 0.13833051138750618, "USD", true, "0.138"},
            MoneyCase{"TenYuanInDollarsHasItsDigits", 1.383305113875062, "USD", true, "1.38"},
            MoneyCase{"AFenOfYuanInWon", 1.8761823528662909, "KRW", true, "1.88"},
            MoneyCase{"OneYuanInKronur", 19.08314343547504, "ISK", true, "19.1"},
            MoneyCase{"FiveYenExactly", 5, "JPY", true, "5"},
            MoneyCase{"TinyAmount", 0.000004, "CNY", true, "0.000004"},
            MoneyCase{"NegativeSmallAmount", -0.006409106995399316, "USD", true, "-0.00641"},
            MoneyCase{"Zero", 0, "CNY", true, "0"},
            MoneyCase{"NegativeZero", -0.0, "JPY", true, "0"},
            MoneyCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), "CNY", true, ""}),
        testing::Values(DisplayMode::kFixedDecimals, DisplayMode::kSignificantDigits),
        testing::Values(0, 6)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == DisplayMode::kFixedDecimals ? "_Fixed" : "_Significant") +
             std::to_string(std::get<2>(info.param));
    });

ReferenceRates Daily() {
  ReferenceRates rates;
  rates.date = "2026-12-18";
  rates.currencies = {{"CNY", "7.8551", 7.8551}, {"USD", "1.0866", 1.0866},
                      {"EUR", "1", 1},           {"JPY", "169.54", 169.54},
                      {"KRW", "1473.76", 1473.76}, {"ISK", "149.90", 149.90}};
  return rates;
}

std::string Shown(const FieldTexts& texts, const Category& category, std::string_view code) {
  for (const Unit& u : category.units)
    if (u.symbol == code)
      for (const auto& [index, text] : texts)
        if (index == u.index) return text;
  return "(none)";
}

// What the fields of the currency page show, through the one conversion call: every currency in
// its own minor unit, in both display modes, while a page of lengths keeps the decimals set.
TEST(CurrencyPage, EachFieldInItsCurrencysMinorUnit) {
  const Category money = CurrencyCategory(Daily());
  for (const DisplayMode mode : {DisplayMode::kFixedDecimals, DisplayMode::kSignificantDigits}) {
    const NumberFormat format{6, true, mode};
    Converter converter;
    int dollar = 0, yen = 0;
    for (const Unit& u : money.units) {
      if (u.symbol == "USD") dollar = u.index;
      if (u.symbol == "JPY") yen = u.index;
    }
    FieldTexts texts = converter.convert(money, dollar, "100", format);
    EXPECT_EQ(Shown(texts, money, "CNY"), "722.91");
    EXPECT_EQ(Shown(texts, money, "EUR"), "92.03");
    EXPECT_EQ(Shown(texts, money, "JPY"), "15,603");
    EXPECT_EQ(Shown(texts, money, "KRW"), "135,630");
    EXPECT_EQ(Shown(texts, money, "ISK"), "13,795");
    texts = converter.convert(money, yen, "1", format);
    EXPECT_EQ(Shown(texts, money, "USD"), "0.00641");
    EXPECT_EQ(Shown(texts, money, "KRW"), "8.69");

    Category length;
    length.number = 1;
    for (const auto& [index, name, factor] :
         {std::tuple{2, "米", 1.0}, std::tuple{3, "千米", 0.001}}) {
      Unit unit;
      unit.index = index;
      unit.name = name;
      unit.factor = factor;
      length.units.push_back(unit);
    }
    texts = converter.convert(length, 2, "1234", format);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].second, "1.234");
  }
}

}  // namespace
}  // namespace varnomel
