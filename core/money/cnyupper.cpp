#include "core/money/cnyupper.h"

#include <cmath>

#include "core/catalogue/unitnames.h"
#include "core/money/rates.h"
#include "core/text/numbertext.h"
#include "core/text/textops.h"

namespace varnomel {

// The rules are those of 《正确填写票据和结算凭证的基本规定》, the annex of the People's Bank of
// China's 支付结算办法 (1997):
//  - the numerals 壹贰叁肆伍陆柒捌玖拾佰仟万亿元角分零整, and 壹拾 for a leading ten (壹拾万 in
//    the annex's own example);
//  - "整" after an amount that ends at 元; after 角 it may be left out (it is here: 负叁元贰角);
//    never after 分;
//  - (一) a 0 between digits is written 零: 1409.50 is 壹仟肆佰零玖元伍角;
//  - (二) several 0 in a row are one 零: 6007.14 is 陆仟零柒元壹角肆分;
//  - (三) where the 万 or the 元 digit is 0 (alone or at the end of a run of zeros) and the 仟 or
//    角 digit after it is not, one 零 may be written or none. This follows the first form of each
//    of the annex's examples: 1680.32 is 壹仟陆佰捌拾元零叁角贰分 and 107000.53 is
//    壹拾万柒仟元零伍角叁分 — a 零 before 角, none after a written 万 or 亿;
//  - (四) where the 角 digit is 0 and the 分 digit is not, 零 follows 元: 16309.02 is
//    壹万陆仟叁佰零玖元零贰分.
// Zeros that begin a section (壹亿零伍佰万) or fill a whole one (壹亿零壹元) are a 零 as in (一).

namespace {

constexpr const char* kDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
constexpr const char* kPlaces[] = {"仟", "佰", "拾", ""};  // within a section of four digits
constexpr const char* kSections[] = {"", "万", "亿"};
constexpr int kSectionCount = 3;

// The integer digits without leading zeros ("0" for none), in sections of four from the top.
std::string IntegerUpper(const std::string& digits) {
  if (digits == "0") return {};
  const std::string padded =
      std::string((4 - digits.size() % 4) % 4, '0') + digits;  // whole sections
  const int sections = static_cast<int>(padded.size() / 4);
  std::string out;
  bool zeroOwed = false;  // zeros passed since the last digit written
  for (int s = 0; s < sections; ++s) {
    const std::string_view section(padded.data() + 4 * s, 4);
    if (section == "0000") {
      zeroOwed = true;
      continue;
    }
    for (int place = 0; place < 4; ++place) {
      const int d = section[place] - '0';
      if (d == 0) {
        // Zeros that end a section are taken by its unit (壹拾万柒仟): only those before a digit
        // of the same section count.
        if (section.find_first_not_of('0', place) != std::string_view::npos) zeroOwed = true;
        continue;
      }
      if (zeroOwed && !out.empty()) out += kDigits[0];
      zeroOwed = false;
      out += kDigits[d];
      out += kPlaces[place];
    }
    out += kSections[sections - 1 - s];
  }
  return out;
}

}  // namespace

CnyUpper CnyUppercase(double amount) {
  CnyUpper result;
  if (!std::isfinite(amount)) {
    result.fault = CnyUpperFault::kNotFinite;
    return result;
  }
  // Rounded to the 分 as every field rounds: on the value's 15 significant digits, ties away
  // from zero.
  NumberFormat cents;
  cents.decimals = 2;
  std::string text = Format(amount, cents);
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t point = text.find('.');
  const std::string integer = text.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
  fraction.resize(2, '0');
  if (integer.size() > static_cast<std::size_t>(4 * kSectionCount)) {
    result.fault = CnyUpperFault::kTooLarge;
    return result;
  }
  const int jiao = fraction[0] - '0', fen = fraction[1] - '0';
  // -0.001 rounds to no amount at all, which has no sign.
  if (integer == "0" && jiao == 0 && fen == 0) negative = false;
  const std::string yuan = IntegerUpper(integer);
  std::string out;
  if (!yuan.empty()) out = yuan + "元";
  if (jiao == 0 && fen == 0) {
    result.text = (negative ? "负" : "") + (yuan.empty() ? std::string("零元") : out) + "整";
    return result;
  }
  // 元零叁角 (三) and 元零柒分 (四); an amount below one yuan begins with its 角 or 分.
  if (!yuan.empty() && (integer.back() == '0' || jiao == 0)) out += kDigits[0];
  if (jiao != 0) out += std::string(kDigits[jiao]) + "角";
  if (fen != 0) out += std::string(kDigits[fen]) + "分";
  result.text = (negative ? "负" : "") + out;
  return result;
}

QuantityReading ReadYuanAmount(std::string_view text) {
  // The yuan alone, with the words the currency page reads for it (元, 块, 角, 毛, 分).
  static const Category yuan = [] {
    ReferenceRates rates;
    rates.currencies = {{"CNY", "1", 1}};
    Category c = CurrencyCategory(rates);
    c.units.resize(1);  // the yuan is the first of the page
    return c;
  }();
  static const UnitLexicon lexicon = [] {
    UnitLexicon l;
    l.setUnits(yuan);
    return l;
  }();
  return ReadQuantity(text, yuan, yuan.units.front().index, lexicon);
}

std::optional<QuantityReading> ReadUppercaseQuestion(std::string_view query) {
  std::string_view rest = text::TrimBlanks(query);
  bool asked = false;
  for (const std::string_view word : {std::string_view("人民币大写"), std::string_view("大写")}) {
    if (rest.substr(0, word.size()) == word) {
      rest.remove_prefix(word.size());
      asked = true;
      break;
    }
    if (rest.size() >= word.size() && rest.substr(rest.size() - word.size()) == word) {
      rest.remove_suffix(word.size());
      asked = true;
      break;
    }
  }
  rest = text::TrimBlanks(rest);
  if (!asked || rest.empty()) return std::nullopt;
  return ReadYuanAmount(rest);
}

}  // namespace varnomel
