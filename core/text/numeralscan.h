#pragma once
// The numbers of a typed quantity, for the quantity reader: digits with their grouping, point and
// exponent, Chinese numerals, fractions and the marks after a number; and the cursor over the text
// with its first fault, from which the reader goes on.
#include <cstddef>
#include <string>

#include "core/text/quantity.h"

namespace varnomel::quantity {

inline constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

// A decimal text ("12.5", "3e4") as the nearest double.
double DecimalValue(const std::string& text);

// What a numeral gave: its value, and its digits where it was digits alone (for 1米75).
struct Numeral {
  double value = 0;
  bool digitsOnly = false;
  std::string digits;
  std::size_t lastMultiplier = kNoPosition;  // the position of a multiplier that ends the numeral
};

// The text as typed and as folded for reading (FoldNameChar), a position in it, and the first
// fault met: a text that only begins a quantity, or a refusal.
class TextScan {
 public:
  TextScan(std::u32string folded, std::u32string typed)
      : f_(std::move(folded)), typed_(std::move(typed)) {}

 protected:
  // Digits and Chinese numerals up to `limit`, with what may follow a number: 10³, 1 1/2,
  // 三分之一, 50%.
  Numeral numeral(std::size_t limit);
  // Whether a number starts at `at`: a digit, a point, a Chinese numeral, a fraction, 半.
  bool startsNumber(std::size_t at) const;

  void skipBlanks();
  bool atEnd() const { return p_ >= f_.size(); }
  char32_t peek(std::size_t ahead = 0) const { return p_ + ahead < f_.size() ? f_[p_ + ahead] : 0; }
  bool failed() const { return state_ != QuantityState::kRead; }
  void incomplete() {
    if (!failed()) state_ = QuantityState::kIncomplete;
  }
  void refuse(QuantityFault fault, std::size_t at, std::size_t length);
  std::string typedText(std::size_t at, std::size_t length) const;

  const std::u32string f_;
  const std::u32string typed_;
  std::size_t p_ = 0;
  QuantityState state_ = QuantityState::kRead;
  QuantityRefusal refusal_;

 private:
  bool asciiLiteral(std::string* literal);
  std::string pointDecimals(std::size_t limit);
  bool scanFraction(Numeral* n);
  bool mixedFraction(double* value);
  double superscriptPower(double base);
};

}  // namespace varnomel::quantity
