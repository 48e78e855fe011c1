// The quantity reader on what a field is given: a plain number (the field's own form), a compound
// amount of about 40 characters, Chinese numerals, and a refusal that names another category;
// and filling the words of the whole shipped catalogue, which a window does once.
#include <benchmark/benchmark.h>

#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/shippedcatalogue.h"
#include "core/catalogue/unitnames.h"
#include "core/config/configfile.h"
#include "core/text/quantity.h"

namespace {

using namespace varnomel;

const UnitLexicon& Lexicon() {
  static const UnitLexicon lexicon = [] {
    UnitLexicon l;
    for (int n = 1; n <= kCategoryCount; ++n) l.setUnits(LoadCategory(ShippedCatalogue(), n));
    return l;
  }();
  return lexicon;
}

void Read(benchmark::State& state, const std::string& text, int category) {
  const UnitLexicon& lexicon = Lexicon();
  const Category& c = *lexicon.category(category);
  ReadQuantity(text, c, c.units.front().index, lexicon);  // the trie is built at the first use
  for (auto _ : state) {
    QuantityReading r = ReadQuantity(text, c, c.units.front().index, lexicon);
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(std::to_string(text.size()) + " bytes");
}

void BM_PlainNumber(benchmark::State& state) { Read(state, "1234.5678", 1); }
// 40 characters: 3米20厘米 + 5尺3寸 - 1 1/2 ft + 1,234.5毫米
void BM_CompoundAmount40(benchmark::State& state) {
  Read(state, "3米20厘米 + 5尺3寸 - 1 1/2 ft + 1,234.5毫米 ×2", 1);
}
void BM_FeetAndInches(benchmark::State& state) { Read(state, "5'11\"", 1); }
void BM_ChineseNumerals(benchmark::State& state) { Read(state, "三万五千二百零五点七五米", 1); }
void BM_TimeInWords(benchmark::State& state) { Read(state, "三个半小时", 14); }
void BM_RefusedUnitOfAnotherCategory(benchmark::State& state) { Read(state, "5千克", 1); }

void BM_LexiconOfTheShippedCatalogue(benchmark::State& state) {
  std::vector<Category> categories;
  for (int n = 1; n <= kCategoryCount; ++n) categories.push_back(LoadCategory(ShippedCatalogue(), n));
  const Category& metre = categories.front();
  for (auto _ : state) {
    UnitLexicon lexicon;
    for (const Category& c : categories) lexicon.setUnits(c);
    benchmark::DoNotOptimize(ReadQuantity("5尺", metre, metre.units.front().index, lexicon));
  }
}

BENCHMARK(BM_PlainNumber);
BENCHMARK(BM_CompoundAmount40);
BENCHMARK(BM_FeetAndInches);
BENCHMARK(BM_ChineseNumerals);
BENCHMARK(BM_TimeInWords);
BENCHMARK(BM_RefusedUnitOfAnotherCategory);
BENCHMARK(BM_LexiconOfTheShippedCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
