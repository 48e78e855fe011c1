// libFuzzer target for the quantity reader over the shipped catalogue. Beyond the sanitizers it
// checks that a reading is a finite number, that a refusal points into the text, that a plain
// number reads as the field's own rule reads it, and that a text reads alike twice and in every
// category it is read in.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/shippedcatalogue.h"
#include "core/catalogue/unitnames.h"
#include "core/money/rates.h"
#include "core/text/numbertext.h"
#include "core/text/quantity.h"
#include "core/text/utf8.h"

namespace {

using namespace varnomel;

const UnitLexicon& Lexicon() {
  static const UnitLexicon lexicon = [] {
    UnitLexicon l;
    for (int n = 1; n <= kCategoryCount; ++n) l.setUnits(LoadCategory(ShippedCatalogue(), n));
    ReferenceRates rates;
    rates.date = "2027-01-04";
    rates.currencies = {{"EUR", "1", 1}, {"CNY", "7.5", 7.5}, {"USD", "1.05", 1.05}};
    l.setUnits(CurrencyCategory(rates));
    return l;
  }();
  return lexicon;
}

[[noreturn]] void Fail(const char* what, std::string_view input, int category) {
  std::fprintf(stderr, "quantity fuzz: %s (category %d)\n  input (%zu bytes): %.*s\n", what,
               category, input.size(), static_cast<int>(input.size()), input.data());
  std::abort();
}

std::size_t CodePoints(std::string_view text) {
  std::size_t n = 0, pos = 0;
  while (pos < text.size()) {
    NextCodePoint(text, &pos);
    ++n;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const UnitLexicon& lexicon = Lexicon();
  const std::size_t length = CodePoints(input);
  // The first byte picks the category most of the time, so that every one is reached.
  for (int category : {1, 4, 5, 14, 26, 1 + (size ? data[0] % kCategoryCount : 0)}) {
    const Category* c = lexicon.category(category);
    if (!c || c->units.empty()) continue;
    const int unit = c->units[(size ? data[size - 1] : 0) % c->units.size()].index;
    const QuantityReading r = ReadQuantity(input, *c, unit, lexicon);
    const QuantityReading again = ReadQuantity(input, *c, unit, lexicon);
    if (r.state != again.state || (r.state == QuantityState::kRead && r.value != again.value))
      Fail("two readings of one text differ", input, category);
    switch (r.state) {
      case QuantityState::kRead:
        if (!std::isfinite(r.value)) Fail("a reading is not finite", input, category);
        if (r.plain) {
          double field = 0;
          if (!ReadFieldNumber(input, &field) || field != r.value)
            Fail("a plain reading is not the field's own", input, category);
        }
        break;
      case QuantityState::kRefused:
        if (r.refusal.fault == QuantityFault::kNone) Fail("a refusal without a fault", input, category);
        if (r.refusal.position < 0 || static_cast<std::size_t>(r.refusal.position) > length)
          Fail("a refusal points outside the text", input, category);
        break;
      case QuantityState::kIncomplete:
        break;
    }
  }
  QuantityCategories(input, lexicon);
  return 0;
}
