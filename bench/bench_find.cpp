// One keystroke of a find query over a full catalogue (32 categories of 49 units), a question's
// keystroke (its answer and the matches below it), and the cost of building the index again after
// units change.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/unitnames.h"
#include "core/config/configfile.h"
#include "core/find/find.h"
#include "core/find/question.h"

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

// What a keystroke in the find box does in core: the question read and the units found.
void BM_QuestionKeystroke(benchmark::State& state, std::string query) {
  static const FindIndex index = FullIndex();
  static const UnitLexicon lexicon = [] {
    UnitLexicon l;
    for (const Category& c : FullCatalogue()) l.setUnits(c);
    return l;
  }();
  static const QuestionReader questions(lexicon);
  std::size_t answers = 0, matches = 0;
  for (auto _ : state) {
    const Question q = questions.read(query);
    const std::vector<FindMatch> found = index.find(query, 50);
    answers = q.answers.size();
    matches = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["answers"] = static_cast<double>(answers);
  state.counters["matches"] = static_cast<double>(matches);
}

// Typing "5尺3寸 厘米" key by key, and questions of each form.
BENCHMARK_CAPTURE(BM_QuestionKeystroke, q_5, std::string("5"));
BENCHMARK_CAPTURE(BM_QuestionKeystroke, q_5chi, std::string("5尺"));
BENCHMARK_CAPTURE(BM_QuestionKeystroke, q_5chi3, std::string("5尺3"));
BENCHMARK_CAPTURE(BM_QuestionKeystroke, q_5chi3cun, std::string("5尺3寸"));
BENCHMARK_CAPTURE(BM_QuestionKeystroke, q_5chi3cun_space, std::string("5尺3寸 "));
BENCHMARK_CAPTURE(BM_QuestionKeystroke, q_5chi3cun_li, std::string("5尺3寸 厘"));
BENCHMARK_CAPTURE(BM_QuestionKeystroke, q_5chi3cun_limi, std::string("5尺3寸 厘米"));
BENCHMARK_CAPTURE(BM_QuestionKeystroke, q_english_to, std::string("5 ft 11 in to cm"));
BENCHMARK_CAPTURE(BM_QuestionKeystroke, q_separator_typed, std::string("5 ft t"));
BENCHMARK_CAPTURE(BM_QuestionKeystroke, q_fen_every_category, std::string("3分"));
BENCHMARK_CAPTURE(BM_QuestionKeystroke, q_refused, std::string("5克 厘米"));
BENCHMARK_CAPTURE(BM_QuestionKeystroke, q_long,
                  std::string("1米+2米+3米+4米+5米+6米+7米+8米 等于多少 英尺"));
BENCHMARK_CAPTURE(BM_QuestionKeystroke, q_not_a_question, std::string("yingchi"));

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
