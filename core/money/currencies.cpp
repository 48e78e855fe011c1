#include "core/money/currencies.h"

#include <algorithm>

namespace varnomel {

namespace {

// Bulgaria's lev left the daily rates when Bulgaria took up the euro; the names of currencies
// that have left them stay, so that an older cache or a mirror still reads by name.
constexpr CurrencyName kTable[] = {
    {"CNY", "人民币", true, "Chinese yuan"},
    {"USD", "美元", true, "US dollar"},
    {"EUR", "欧元", true, "euro"},
    {"HKD", "港元", true, "Hong Kong dollar"},
    {"JPY", "日元", true, "Japanese yen"},
    {"GBP", "英镑", true, "pound sterling"},
    {"KRW", "韩元", true, "South Korean won"},
    {"SGD", "新加坡元", true, "Singapore dollar"},
    {"AUD", "澳大利亚元", true, "Australian dollar"},
    {"CAD", "加拿大元", true, "Canadian dollar"},
    {"CHF", "瑞士法郎", true, "Swiss franc"},
    {"THB", "泰铢", true, "Thai baht"},
    {"MYR", "马来西亚林吉特", true, "Malaysian ringgit"},
    {"ARS", "阿根廷比索", false, "Argentine peso"},
    {"AED", "阿联酋迪拉姆", false, "UAE dirham"},
    {"OMR", "阿曼里亚尔", false, "Omani rial"},
    {"EGP", "埃及镑", false, "Egyptian pound"},
    {"MOP", "澳门元", false, "Macanese pataca"},
    {"PKR", "巴基斯坦卢比", false, "Pakistani rupee"},
    {"BHD", "巴林第纳尔", false, "Bahraini dinar"},
    {"BRL", "巴西雷亚尔", true, "Brazilian real"},
    {"BGN", "保加利亚列弗", false, "Bulgarian lev"},
    {"ISK", "冰岛克朗", true, "Icelandic króna"},
    {"PLN", "波兰兹罗提", true, "Polish złoty"},
    {"DKK", "丹麦克朗", true, "Danish krone"},
    {"RUB", "俄罗斯卢布", false, "Russian rouble"},
    {"PHP", "菲律宾比索", true, "Philippine peso"},
    {"COP", "哥伦比亚比索", false, "Colombian peso"},
    {"KZT", "哈萨克斯坦坚戈", false, "Kazakhstani tenge"},
    {"KHR", "柬埔寨瑞尔", false, "Cambodian riel"},
    {"CZK", "捷克克朗", true, "Czech koruna"},
    {"QAR", "卡塔尔里亚尔", false, "Qatari riyal"},
    {"HRK", "克罗地亚库纳", false, "Croatian kuna"},
    {"KWD", "科威特第纳尔", false, "Kuwaiti dinar"},
    {"KES", "肯尼亚先令", false, "Kenyan shilling"},
    {"LAK", "老挝基普", false, "Lao kip"},
    {"RON", "罗马尼亚列伊", true, "Romanian leu"},
    {"MNT", "蒙古图格里克", false, "Mongolian tögrög"},
    {"BDT", "孟加拉塔卡", false, "Bangladeshi taka"},
    {"PEN", "秘鲁索尔", false, "Peruvian sol"},
    {"MMK", "缅甸元", false, "Myanmar kyat"},
    {"MAD", "摩洛哥迪拉姆", false, "Moroccan dirham"},
    {"MXN", "墨西哥比索", true, "Mexican peso"},
    {"ZAR", "南非兰特", true, "South African rand"},
    {"NPR", "尼泊尔卢比", false, "Nepalese rupee"},
    {"NGN", "尼日利亚奈拉", false, "Nigerian naira"},
    {"NOK", "挪威克朗", true, "Norwegian krone"},
    {"SEK", "瑞典克朗", true, "Swedish krona"},
    {"RSD", "塞尔维亚第纳尔", false, "Serbian dinar"},
    {"SAR", "沙特里亚尔", false, "Saudi riyal"},
    {"LKR", "斯里兰卡卢比", false, "Sri Lankan rupee"},
    {"TRY", "土耳其里拉", true, "Turkish lira"},
    {"UAH", "乌克兰格里夫纳", false, "Ukrainian hryvnia"},
    {"TWD", "新台币", false, "New Taiwan dollar"},
    {"NZD", "新西兰元", true, "New Zealand dollar"},
    {"HUF", "匈牙利福林", true, "Hungarian forint"},
    {"ILS", "以色列新谢克尔", true, "Israeli new shekel"},
    {"INR", "印度卢比", true, "Indian rupee"},
    {"IDR", "印度尼西亚卢比", true, "Indonesian rupiah"},
    {"JOD", "约旦第纳尔", false, "Jordanian dinar"},
    {"VND", "越南盾", false, "Vietnamese đồng"},
    {"CLP", "智利比索", false, "Chilean peso"},
};

}  // namespace

const std::span<const CurrencyName> kCurrencyNames(kTable);

const CurrencyName* FindCurrency(std::string_view code) {
  const auto it = std::find_if(std::begin(kTable), std::end(kTable),
                               [code](const CurrencyName& c) { return c.code == code; });
  return it == std::end(kTable) ? nullptr : &*it;
}

std::string_view CurrencyEnglishName(std::string_view name) {
  for (const CurrencyName& c : kTable)
    if (c.name == name) return c.english;
  return {};
}

std::size_t CurrencyRank(std::string_view code) {
  const CurrencyName* found = FindCurrency(code);
  return found ? static_cast<std::size_t>(found - std::begin(kTable)) : std::size(kTable);
}

}  // namespace varnomel
