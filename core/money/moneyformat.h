#pragma once
// Amounts of money as people read them: in the currency's minor unit (cents, or whole yen), not
// in the significant digits of a physical quantity.
#include <string>
#include <string_view>

#include "core/text/numbertext.h"

namespace varnomel {

// The decimals of the currency's minor unit by ISO 4217: 2 for most, 0 for JPY, KRW, ISK, VND,
// CLP and the other currencies without a minor unit in use, 3 for the dinars of BHD, JOD, KWD,
// OMR and the like. A code the standard does not list counts as 2.
int MinorUnitDigits(std::string_view code);

// The amount as a currency field shows it: rounded to the minor unit, its decimals always
// written (723.40), the integer digits grouped when `format.thousands` is set; the decimals and
// the display mode of `format` are for the other categories and are not used. An amount that
// would show as 0 or with fewer than 3 significant digits, and whose value 3 significant digits
// show better, shows them instead (1 日元 in 美元: 0.00641, never 0.00). Zero is "0"; not finite:
// the empty text.
std::string FormatMoney(double amount, std::string_view code, NumberFormat format);

}  // namespace varnomel
