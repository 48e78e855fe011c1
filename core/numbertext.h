#pragma once
// The one number reader and the one number writer of the program. Locale-independent.
#include <string>
#include <string_view>

namespace varnomel {

// Reads the number at the start of the text: an optional "+" or "-", digits, optionally "." and
// digits, with at least one digit in all. No exponent, no leading blanks; what follows is ignored.
// A text that does not begin with a number reads as 0.
double TextToNumber(std::string_view text);

// Truncates toward zero after TextToNumber, as every integer setting is read. Saturates at the
// limits of int instead of overflowing.
int TextToInt(std::string_view text);

// Plain decimal text of a double: rounded to 15 significant digits, positional (never an exponent),
// no trailing zeros in the fraction and no trailing "."; an integral value is its digits alone;
// "-" only when the written value is not zero. Not finite: the empty text.
std::string NumberToText(double value);

struct NumberFormat {
  int decimals = 0;        // below 0 acts as 0, above 20 as 20
  bool thousands = false;  // group the integer digits in threes with ","
};

// The text shown in an input field: 15 significant digits first, then D decimals with ties away
// from zero, trailing fraction zeros dropped, optional grouping. Not finite: the empty text.
std::string Format(double value, NumberFormat format);

}  // namespace varnomel
