#pragma once
// The one number reader and the one number writer of the program. Locale-independent.
#include <functional>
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

// True when TextToNumber reads the whole text: one number in the file's plain form, with nothing
// before or after it.
bool IsPlainNumberText(std::string_view text);

// Plain decimal text of a double: rounded to 15 significant digits, positional (never an exponent),
// no trailing zeros in the fraction and no trailing "."; an integral value is its digits alone;
// "-" only when the written value is not zero. Not finite: the empty text.
std::string NumberToText(double value);

// The shortest decimal text that reads back as exactly this double (at most 17 significant
// digits), positional as NumberToText writes: what a factor is stored as, so that no digit of it
// is lost. Zero is "0"; not finite: the empty text.
std::string ShortestNumberText(double value);

// A stored factor: the whole text is one number, with blanks around it allowed, an optional sign
// and an optional exponent ("1e-3", " 100", "2.5E+20"). False for anything else; an exponent too
// large or too small for a double gives infinity or 0 and true.
bool ReadFactorNumber(std::string_view text, double* value);

// What an input field holds, read by the field's own rule: an optional leading "-", digits and at
// most one ".", where a "," with a digit on either side in the integer part is a grouping
// separator and ignored ("1,234.5" is 1234.5). The partial forms met while typing ("", "-", ".",
// "5.") are field texts too and read as what they hold so far (0 without a digit). False, with
// `value` untouched, for a text the field does not accept.
bool ReadFieldNumber(std::string_view text, double* value);

// A field's text and caret position (0 ... size, in characters) as the user edits it.
struct FieldEdit {
  std::string text;
  int caret = 0;
};

// The text a result field is given when the user starts editing it, so that the field then reads
// as exactly what it showed: grouping separators dropped, and a result in E notation or as a
// count of 万 or 亿 written out in positional digits. The caret stays before the digit it stood
// before.
FieldEdit EditableFieldText(std::string_view shown, int caret);

enum class DisplayMode {
  kFixedDecimals,      // 固定小数位: D decimals
  kSignificantDigits,  // 有效数字: D significant digits
};

struct NumberFormat {
  // D. Fixed decimals: below 0 acts as 0, above 20 as 20. Significant digits: below 1 acts as 1,
  // above 15 as 15.
  int decimals = 0;
  bool thousands = false;  // group the integer digits of positional results in threes with ","
  DisplayMode mode = DisplayMode::kFixedDecimals;
  // 大数用万、亿: a rounded value of 10,000 and more as a count of 万 (10^4), and of 100,000,000
  // and more as a count of 亿 (10^8), with the same digits: 12.3457万, 1,234.57亿.
  bool wan = false;
};

// The text shown in an input field; 15 significant digits first, then rounded with ties away from
// zero, trailing fraction zeros dropped, optional grouping. Not finite: the empty text.
// Fixed decimals: rounded to D decimals, always positional.
// Significant digits: rounded to D significant digits; positional while 1e-6 <= |rounded| < 1e15
// and its integer digits are digits of the value (1,000,000,000 for 1e9 exactly), otherwise the
// D digits with the exponent of ten, as in 1.057E-16, 2.5E+20 or 1.23457E+10 (never
// 12,345,700,000, whose zeros were rounded away). The same rule holds for a count of 万 or 亿.
std::string Format(double value, NumberFormat format);

// Format's text when `fits` takes it; otherwise a shorter form that keeps the magnitude: fewer
// decimals (never rounding an integer digit away), or E notation with as many significant digits
// as fit (1.2345678E+9), whichever keeps more digits. When not even one digit in E notation fits,
// that form. What a field too narrow for a result shows.
std::string FormatToFit(double value, NumberFormat format,
                        const std::function<bool(std::string_view)>& fits);

// The value to 15 significant digits when `format` shows it as 0 although it is not zero (fixed
// decimals too few for it); otherwise the empty text. Lets a tiny result be seen for what it is.
std::string HiddenValueText(double value, NumberFormat format);

}  // namespace varnomel
