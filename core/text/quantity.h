#pragma once
// The quantity reader: what a user types into a field, on the command line or into the find box,
// read as a value in one unit of a category. It reads numbers as people write them (full-width
// digits, 1，000, 1.5E-3, ×10³, 50%, 1.5万, 1/3, 1 1/2, ½), Chinese numerals (三点五, 三分之一,
// 一百零五, 3万5千, 两千, 半), arithmetic (+ - * / × ÷ ^ and brackets), and amounts with units of
// the category, summed as people say them: 5尺3寸, 1斤2两, 5'11", 1小时30分, 1米75.
//
// It computes in double and is not the calculator's evaluator. It reads each text alike
// everywhere; the words for units come from a UnitLexicon.
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/unitnames.h"

namespace varnomel {

// Texts longer than this (in characters) are refused; so are brackets nested deeper.
inline constexpr int kQuantityTextLimit = 200;
inline constexpr int kQuantityDepthLimit = 50;

enum class QuantityState {
  kRead,        // the text is a quantity: `value`
  kIncomplete,  // the text is the beginning of one: typing on can complete it (1+, (2, 1e, 三分之)
  kRefused,     // no text that begins with this one is a quantity, or it gives none: `refusal`
};

enum class QuantityFault {
  kNone,
  kTooLong,            // more than kQuantityTextLimit characters
  kTooDeep,            // brackets nested deeper than kQuantityDepthLimit
  kNotFinite,          // the result is no finite number
  kDivisionByZero,     // at the "/"
  kCommaNotGrouping,   // a comma not followed by exactly three digits: 1，5
  kSecondPoint,        // 1.2.3
  kBadNumeral,         // Chinese numerals in no order that names a number: 五千三千
  kUnknownWord,        // `word` names nothing
  kUnitOfOtherCategory,  // `word` is a unit of `categories`, not of the category read in
  kUnitWithoutNumber,  // `word` names a unit of the category, with no number before it
  kMissingOperator,    // two numbers, or a number and a bracket, side by side
  kUnexpected,         // `word` cannot stand here (a ")" without "(", an operator after "(")
  kProduct,            // two quantities with units multiplied: categories `left`, `right`
  kQuotient,           // two quantities with units divided
  kNumberOverQuantity,  // a number divided by a quantity: `right`
  kPowerOfQuantity,    // a quantity with a unit raised to a power: `left`
  kNotAdditive,        // a unit whose amounts do not add up (a temperature) in a sum or product
  kBareNumberDigits,   // the number after `word` (1米75) must be digits: its decimals
  kNoNextUnit,         // a bare number after `word`, which has no next unit to count it in
  kBelowLowest,        // below the lowest value of the category: below absolute zero
  kNoRates,            // a currency, while there are no rates to convert it by: `word` names it
  kConvertsNothing,    // `word` names a unit whose factor is no number above 0
};

struct QuantityRefusal {
  QuantityFault fault = QuantityFault::kNone;
  int position = 0;  // 0-based, in characters of the text as typed
  int length = 0;    // characters at fault, at least 1 where a part of the text is at fault
  std::string word;  // that part of the text, as typed
  std::vector<int> categories;  // kUnitOfOtherCategory: every category the word names a unit of
  int left = 0, right = 0;      // kProduct, kQuotient, ...: the operands' categories; 0 a number
  int result = 0;               // kProduct, kQuotient: what the two give, 0 when not known
};

struct QuantityReading {
  QuantityState state = QuantityState::kRead;
  double value = 0;     // kRead: in the unit read for
  bool plain = true;    // kRead: a plain number, as a field has always taken (no word, no sign
                        // of arithmetic): it reads as exactly what ReadFieldNumber reads
  int sourceUnit = 0;   // kRead: the first unit the text names, 0 for none
  QuantityRefusal refusal;  // kRefused
};

// Reads `text` as a quantity of `category`, in its unit `unitIndex`: a number without a unit is
// in that unit. The words of the text are looked up in `lexicon`, which must hold the category's
// units (and, for the reason of a refusal, those of the others). The empty text reads as 0.
QuantityReading ReadQuantity(std::string_view text, const Category& category, int unitIndex,
                             const UnitLexicon& lexicon);

// The categories in which the text's words all name units: where a quantity with units, such as
// 5尺3寸, can be read (or is refused only because a unit it names converts nothing, as a currency
// without rates). Empty for a text without units.
std::vector<int> QuantityCategories(std::string_view text, const UnitLexicon& lexicon);

}  // namespace varnomel
