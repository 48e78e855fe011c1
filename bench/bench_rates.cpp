// What the currency rates cost the window at start: reading rates.xml beside config.dat with all
// the checks of a new answer, and making the currency category from it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/money/rates.h"
#include "tests/support/files.h"
#include "tests/support/ratesdocument.h"

namespace {

using namespace varnomel;

// The daily file as the central bank publishes it (30 currencies, about 2 KB), in a folder of
// its own for the run.
class CacheFile {
 public:
  CacheFile() {
    folder_ = std::filesystem::temp_directory_path() /
              ("varnomel-bench-rates-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    path_ = RatesCachePath((folder_ / "config.dat").string());
    test::WriteBytes(path_, test::RatesDocument(test::DaysAgo(1)));
  }
  ~CacheFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::filesystem::path folder_;
  std::string path_;
};

void BM_ReadCachedRates(benchmark::State& state) {
  const CacheFile cache;
  const std::string today = TodayDate();
  for (auto _ : state) {
    ReferenceRates rates = LoadCachedRates(cache.path(), today);
    if (rates.empty()) state.SkipWithError("the cache did not read");
    benchmark::DoNotOptimize(rates);
  }
}
BENCHMARK(BM_ReadCachedRates)->Unit(benchmark::kMicrosecond);

// Everything the window does with the cache before its first paint: read it, make the currency
// page's category and its date line.
void BM_CurrencyPageAtStart(benchmark::State& state) {
  const CacheFile cache;
  for (auto _ : state) {
    const std::string today = TodayDate();
    const ReferenceRates rates = LoadCachedRates(cache.path(), today);
    Category category = CurrencyCategory(rates);
    RatesStatus status = DescribeRates(rates, today);
    benchmark::DoNotOptimize(category);
    benchmark::DoNotOptimize(status);
  }
}
BENCHMARK(BM_CurrencyPageAtStart)->Unit(benchmark::kMicrosecond);

// No cache yet: the first start of a new user.
void BM_NoCacheAtStart(benchmark::State& state) {
  const CacheFile cache;
  const std::string missing = cache.path() + ".absent";
  for (auto _ : state) {
    const std::string today = TodayDate();
    Category category = CurrencyCategory(LoadCachedRates(missing, today));
    benchmark::DoNotOptimize(category);
  }
}
BENCHMARK(BM_NoCacheAtStart)->Unit(benchmark::kMicrosecond);

}  // namespace
