// Every form a field shows a result in, read back by the quantity reader as the value it shows:
// pasting a copied result, or typing over one, gives the same number. Plain digits, grouped, E
// notation, counts of 万 and 亿, and the shorter forms of a narrow field, in both display modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/shippedcatalogue.h"
#include "core/catalogue/unitnames.h"
#include "core/text/numbertext.h"
#include "core/text/quantity.h"
#include "tests/support/shownvalue.h"

namespace varnomel {
namespace {

class ShownForms : public testing::Test {
 protected:
  ShownForms() {
    length_ = LoadCategory(ShippedCatalogue(), 1);
    lexicon_.setUnits(length_);
  }
  // Reads `shown` in the field of 米, the first unit of 长度, and compares with what it shows.
  void ExpectReadsAsShown(const std::string& shown) {
    const QuantityReading r = ReadQuantity(shown, length_, length_.units.front().index, lexicon_);
    ASSERT_EQ(r.state, QuantityState::kRead)
        << shown << ": fault " << static_cast<int>(r.refusal.fault) << " at "
        << r.refusal.position;
    const double expected = ShownValue(shown);
    EXPECT_NEAR(r.value, expected, std::abs(expected) * 4e-16) << shown;
  }

  Category length_;
  UnitLexicon lexicon_;
};

TEST_F(ShownForms, ReadBackAsTheValueTheyShow) {
  // Up to 1e100: fixed decimals write every integer digit, and a text longer than the reader's
  // kQuantityTextLimit characters is refused whatever it holds.
  const double values[] = {0,          1,           -1,          0.5,          2.675,
                           1234.5678,  -98765.4321, 123456.7,    123456789,    12345678900,
                           1e9,        1.2e14,      -1.5e20,     2.5e100,      1e-7,
                           -1.23456e-7, 0.000012345, 9999.996,   999999.5,     1 / 3.0};
  std::vector<NumberFormat> formats;
  for (const DisplayMode mode : {DisplayMode::kFixedDecimals, DisplayMode::kSignificantDigits})
    for (const int decimals : {0, 2, 6, 15})
      for (const bool thousands : {false, true})
        for (const bool wan : {false, true}) formats.push_back({decimals, thousands, mode, wan});
  int forms = 0;
  for (const double value : values) {
    for (const NumberFormat& format : formats) {
      const std::string whole = Format(value, format);
      ExpectReadsAsShown(whole);
      // And the shorter forms of fields too narrow for it.
      for (size_t width = 4; width < whole.size(); width += 3) {
        ExpectReadsAsShown(FormatToFit(value, format, [&](std::string_view form) {
          return form.size() <= width;
        }));
      }
      ++forms;
    }
  }
  EXPECT_EQ(forms, 640);
}

}  // namespace
}  // namespace varnomel
