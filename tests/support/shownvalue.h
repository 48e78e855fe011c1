#pragma once
// The number a text that a field shows stands for, read on its own, for the tests that check what
// reads it back: grouping separators dropped, and a count of 万 or 亿 as its digits with the
// exponent of its unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/text/numbertext.h"

namespace varnomel {

inline double ShownValue(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  for (const auto& [unit, exponent] : {std::pair{"万", "E+4"}, std::pair{"亿", "E+8"}}) {
    const std::string u = unit;
    if (text.size() > u.size() && text.compare(text.size() - u.size(), u.size(), u) == 0)
      text = text.substr(0, text.size() - u.size()) + exponent;
  }
  double value = std::nan("");
  EXPECT_TRUE(ReadFactorNumber(text, &value)) << text;
  return value;
}

}  // namespace varnomel
