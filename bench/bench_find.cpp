// One keystroke of a find query over a full catalogue (32 categories of 49 units), and the cost
// of building the index again after units change.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/config/configfile.h"
#include "core/find/find.h"

namespace {

using namespace varnomel;

// Every category filled to 49 units: its shipped units first, then names of the other shipped
// categories, so that the names, their pinyin and their symbols are the real ones.
std::vector<Category> FullCatalogue() {
  const ConfigSnapshot file = ConfigFile(VARNOMEL_SHIPPED_CONFIG).Load();
  std::vector<Category> shipped;
  std::vector<std::string> names;
  for (int n = 1; n <= kCategoryCount; ++n) {
    shipped.push_back(LoadCategory(file, n));
    for (const Unit& u : shipped.back().units) names.push_back(u.name);
  }
  std::size_t next = 0;
  for (Category& c : shipped) {
    c.number = static_cast<int>(&c - shipped.data()) + 1;
    while (c.units.size() < kUnitsPerCategory) {
      Unit u;
      u.name = names[next++ % names.size()];
      c.units.push_back(u);
    }
    for (std::size_t i = 0; i < c.units.size(); ++i)
      c.units[i].index = CategoryStart(c.number) + 1 + static_cast<int>(i);
  }
  return shipped;
}

FindIndex FullIndex() {
  FindIndex index;
  for (const Category& c : FullCatalogue()) index.setUnits(c);
  return index;
}

void BM_Keystroke(benchmark::State& state, std::string query) {
  static const FindIndex index = FullIndex();
  std::size_t matches = 0;
  for (auto _ : state) {
    const std::vector<FindMatch> found = index.find(query);
    matches = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["matches"] = static_cast<double>(matches);
}

// Typing "yingchi" and "英尺" key by key, and queries of each kind.
BENCHMARK_CAPTURE(BM_Keystroke, y, std::string("y"));
BENCHMARK_CAPTURE(BM_Keystroke, yi, std::string("yi"));
BENCHMARK_CAPTURE(BM_Keystroke, yin, std::string("yin"));
BENCHMARK_CAPTURE(BM_Keystroke, ying, std::string("ying"));
BENCHMARK_CAPTURE(BM_Keystroke, yingc, std::string("yingc"));
BENCHMARK_CAPTURE(BM_Keystroke, yingch, std::string("yingch"));
BENCHMARK_CAPTURE(BM_Keystroke, yingchi, std::string("yingchi"));
BENCHMARK_CAPTURE(BM_Keystroke, ying_chi_spaced, std::string("ying chi"));
BENCHMARK_CAPTURE(BM_Keystroke, yc_initials, std::string("yc"));
BENCHMARK_CAPTURE(BM_Keystroke, m_one_letter, std::string("m"));
BENCHMARK_CAPTURE(BM_Keystroke, km_symbol, std::string("km"));
BENCHMARK_CAPTURE(BM_Keystroke, km_full_width, std::string("ｋｍ"));
BENCHMARK_CAPTURE(BM_Keystroke, ying_chinese, std::string("英"));
BENCHMARK_CAPTURE(BM_Keystroke, yingchi_chinese, std::string("英尺"));
BENCHMARK_CAPTURE(BM_Keystroke, no_match, std::string("zzzq"));
BENCHMARK_CAPTURE(BM_Keystroke, long_pinyin, std::string("qianwashiqianwashiqianwashi"));

void BM_RebuildIndex(benchmark::State& state) {
  const std::vector<Category> catalogue = FullCatalogue();
  for (auto _ : state) {
    FindIndex index;
    for (const Category& c : catalogue) index.setUnits(c);
    benchmark::DoNotOptimize(&index);
  }
}
BENCHMARK(BM_RebuildIndex)->Unit(benchmark::kMicrosecond);

void BM_UpdateOneCategory(benchmark::State& state) {
  const std::vector<Category> catalogue = FullCatalogue();
  FindIndex index = FullIndex();
  for (auto _ : state) index.setUnits(catalogue[0]);
}
BENCHMARK(BM_UpdateOneCategory)->Unit(benchmark::kMicrosecond);

}  // namespace
