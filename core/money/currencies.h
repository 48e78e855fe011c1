#pragma once
// The currencies the program knows by name: ISO 4217 codes with their Chinese and English names,
// in the order a currency page lists them.
#include <span>
#include <string_view>

namespace varnomel {

struct CurrencyName {
  std::string_view code;  // ISO 4217, three capital letters
  std::string_view name;  // Chinese, UTF-8
  bool daily = false;     // among the euro reference rates that the European Central Bank
                          // publishes each working day
  std::string_view english;  // the name the windows show when they speak English
};

// 人民币, 美元, 欧元, 港元, 日元, 英镑, 韩元, 新加坡元, 澳大利亚元, 加拿大元, 瑞士法郎, 泰铢,
// 马来西亚林吉特 first, as the users of the program ask for them most, then the rest in the order
// of their names' pinyin.
extern const std::span<const CurrencyName> kCurrencyNames;

// The entry of the code, or null for a code the table does not hold.
const CurrencyName* FindCurrency(std::string_view code);

// The English name of the currency of that Chinese name; empty for any other name.
std::string_view CurrencyEnglishName(std::string_view name);

// The place of the code in kCurrencyNames; a code the table does not hold comes after all.
std::size_t CurrencyRank(std::string_view code);

}  // namespace varnomel
