#pragma once
// 人民币大写: an amount of yuan in the financial numerals that invoices, cheques and contracts
// write (壹仟贰佰叁拾肆元伍角陆分), and the other way round.
#include <optional>
#include <string>
#include <string_view>

#include "core/text/quantity.h"

namespace varnomel {

// The first amount too large to write: the sections go up to 亿, so 9999,9999,9999.99 is the
// largest (玖仟玖佰玖拾玖亿…玖角玖分); 万亿 is no unit of the notation.
inline constexpr double kCnyUpperLimit = 1e12;

enum class CnyUpperFault {
  kNone,
  kNotFinite,  // no number
  kTooLarge,   // rounded to the 分, kCnyUpperLimit or more (either sign)
};

struct CnyUpper {
  CnyUpperFault fault = CnyUpperFault::kNone;
  std::string text;  // UTF-8; empty on a fault

  bool ok() const { return fault == CnyUpperFault::kNone; }
};

// The amount rounded to the 分 (half away from zero) in financial uppercase: 1234.56 gives
// 壹仟贰佰叁拾肆元伍角陆分, 100 壹佰元整, 1005.07 壹仟零伍元零柒分, 0.5 伍角, -3.2 负叁元贰角,
// 0 零元整. The zeros follow the rules for filling in bills (see cnyupper.cpp).
CnyUpper CnyUppercase(double amount);

// Reads `text` as an amount of yuan with the quantity reader: digits (1234.56, 1.5万), Chinese
// numerals and uppercase amounts (壹仟零伍元零柒分, 壹佰元整), 3块5, 5毛.
QuantityReading ReadYuanAmount(std::string_view text);

// A question for an amount's uppercase, as the find box takes it: the word 大写 (or 人民币大写)
// before or after the amount, blanks between them or not ("1234.56 大写", "大写 1234.56",
// "3块5大写"). The amount as ReadYuanAmount reads it; not a question (nullopt) without the word
// at either end or without an amount beside it.
std::optional<QuantityReading> ReadUppercaseQuestion(std::string_view query);

}  // namespace varnomel
