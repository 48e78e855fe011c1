// What the currency rates cost the window at start: reading rates.xml beside config.dat with all
// the checks of a new answer, and making the currency category from it; what the page's trend
// chart costs when the page opens (the 90 days read from rates-90d.xml, one currency's trend);
// and the money texts of a keystroke (each field's amount, the yuan's uppercase).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/money/cnyupper.h"
#include "core/money/moneyformat.h"
#include "core/money/rates.h"
#include "core/money/rateshistory.h"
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

// The 90-day file as the central bank publishes it: 64 working days of 30 currencies, ~80 KB.
void BM_ReadCachedHistory(benchmark::State& state) {
  const CacheFile cache;
  test::HistoryDays days;
  for (int back = 90; back >= 1; --back)
    if (back % 7 != 0 && back % 7 != 1) days.push_back({test::DaysAgo(back), test::DailyRates()});
  const std::string path = HistoryCachePath(cache.path());
  test::WriteBytes(path, test::HistoryDocument(days));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.counters["days"] = static_cast<double>(days.size());
  const std::string today = TodayDate();
  for (auto _ : state) {
    const RatesHistory history = LoadCachedHistory(path, today);
    if (history.empty()) state.SkipWithError("the history did not read");
    Trend trend = CurrencyTrend(history, "USD", today);
    benchmark::DoNotOptimize(trend);
  }
}
BENCHMARK(BM_ReadCachedHistory)->Unit(benchmark::kMicrosecond);

// The 30 texts of a currency page after a keystroke, and the yuan's uppercase.
void BM_MoneyTextsOfAKeystroke(benchmark::State& state) {
  const ReferenceRates rates = [] {
    ReferenceRates r;
    ReadReferenceRates(test::RatesDocument(test::DaysAgo(1)), TodayDate(), &r);
    return r;
  }();
  const NumberFormat format{6, true, DisplayMode::kSignificantDigits};
  double amount = 100;
  for (auto _ : state) {
    for (const CurrencyRate& c : rates.currencies) {
      std::string text = FormatMoney(amount / 1.0866 * c.perEuro, c.code, format);
      benchmark::DoNotOptimize(text);
    }
    CnyUpper upper = CnyUppercase(amount / 1.0866 * 7.8551);
    benchmark::DoNotOptimize(upper);
    amount += 0.37;
  }
}
BENCHMARK(BM_MoneyTextsOfAKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
