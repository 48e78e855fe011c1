#include "core/money/currencies.h"

#include <algorithm>

namespace varnomel {

namespace {

// Bulgaria's lev left the daily rates when Bulgaria took up the euro; the names of currencies
// that have left them stay, so that an older cache or a mirror still reads by name.
constexpr CurrencyName kTable[] = {
    {"CNY", "人民币", true},
    {"USD", "美元", true},
    {"EUR", "欧元", true},
    {"HKD", "港元", true},
    {"JPY", "日元", true},
    {"GBP", "英镑", true},
    {"KRW", "韩元", true},
    {"SGD", "新加坡元", true},
    {"AUD", "澳大利亚元", true},
    {"CAD", "加拿大元", true},
    {"CHF", "瑞士法郎", true},
    {"THB", "泰铢", true},
    {"MYR", "马来西亚林吉特", true},
    {"ARS", "阿根廷比索", false},
    {"AED", "阿联酋迪拉姆", false},
    {"OMR", "阿曼里亚尔", false},
    {"EGP", "埃及镑", false},
    {"MOP", "澳门元", false},
    {"PKR", "巴基斯坦卢比", false},
    {"BHD", "巴林第纳尔", false},
    {"BRL", "巴西雷亚尔", true},
    {"BGN", "保加利亚列弗", false},
    {"ISK", "冰岛克朗", true},
    {"PLN", "波兰兹罗提", true},
    {"DKK", "丹麦克朗", true},
    {"RUB", "俄罗斯卢布", false},
    {"PHP", "菲律宾比索", true},
    {"COP", "哥伦比亚比索", false},
    {"KZT", "哈萨克斯坦坚戈", false},
    {"KHR", "柬埔寨瑞尔", false},
    {"CZK", "捷克克朗", true},
    {"QAR", "卡塔尔里亚尔", false},
    {"HRK", "克罗地亚库纳", false},
    {"KWD", "科威特第纳尔", false},
    {"KES", "肯尼亚先令", false},
    {"LAK", "老挝基普", false},
    {"RON", "罗马尼亚列伊", true},
    {"MNT", "蒙古图格里克", false},
    {"BDT", "孟加拉塔卡", false},
    {"PEN", "秘鲁索尔", false},
    {"MMK", "缅甸元", false},
    {"MAD", "摩洛哥迪拉姆", false},
    {"MXN", "墨西哥比索", true},
    {"ZAR", "南非兰特", true},
    {"NPR", "尼泊尔卢比", false},
    {"NGN", "尼日利亚奈拉", false},
    {"NOK", "挪威克朗", true},
    {"SEK", "瑞典克朗", true},
    {"RSD", "塞尔维亚第纳尔", false},
    {"SAR", "沙特里亚尔", false},
    {"LKR", "斯里兰卡卢比", false},
    {"TRY", "土耳其里拉", true},
    {"UAH", "乌克兰格里夫纳", false},
    {"TWD", "新台币", false},
    {"NZD", "新西兰元", true},
    {"HUF", "匈牙利福林", true},
    {"ILS", "以色列新谢克尔", true},
    {"INR", "印度卢比", true},
    {"IDR", "印度尼西亚卢比", true},
    {"JOD", "约旦第纳尔", false},
    {"VND", "越南盾", false},
    {"CLP", "智利比索", false},
};

}  // namespace

const std::span<const CurrencyName> kCurrencyNames(kTable);

const CurrencyName* FindCurrency(std::string_view code) {
  const auto it = std::find_if(std::begin(kTable), std::end(kTable),
                               [code](const CurrencyName& c) { return c.code == code; });
  return it == std::end(kTable) ? nullptr : &*it;
}

std::size_t CurrencyRank(std::string_view code) {
  const CurrencyName* found = FindCurrency(code);
  return found ? static_cast<std::size_t>(found - std::begin(kTable)) : std::size(kTable);
}

}  // namespace varnomel
