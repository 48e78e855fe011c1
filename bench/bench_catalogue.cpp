// Showing a category (one load of config.dat, then its 49 units), a single read of one key, and
// one keystroke (convert + results) over a full 49-unit category of a realistic catalogue. Every
// load reads the file afresh, so a file written a moment ago costs the same as an old one.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/text/gbk.h"

namespace {

using namespace varnomel;

// All 32 sections filled, about 1200 entries, GBK, the way the shipped file looks.
std::string RealisticCatalogue() {
  std::string text =
      "; Varnomel 单位目录\r\n[通用设置]\r\n记住最后类别=1\r\n最后的类别=0\r\n"
      "小数保留位数=6\r\n是否千位分隔=1\r\n跨度=186\r\n上下间隔=30\r\n每列个数=12\r\n"
      "界面风格=1\r\n\r\n[按钮的命名]\r\n";
  for (int n = 1; n <= 32; ++n)
    text += "unit" + std::to_string(n) + "=类别" + std::to_string(n) + "\r\n";
  int entries = 0;
  for (int n = 1; n <= 32; ++n) {
    text += "\r\n[unit" + std::to_string(n) + "]\r\n";
    const int units = n == 1 ? 49 : 37;
    const int s = CategoryStart(n);
    for (int i = 1; i <= units; ++i, ++entries)
      text += std::to_string(s + i) + "=市制单位" + std::to_string(i) + ",0." +
              std::to_string(100000000000000 + 7919LL * i * n) + "\r\n";
  }
  std::string gbk;
  Utf8ToGbk(text, &gbk);
  return gbk;
}

// The benchmark's own directory, removed when the program ends.
class BenchDirectory {
 public:
  BenchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "varnomel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDirectory() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Written once, at the first use.
const std::string& Catalogue() {
  static const BenchDirectory dir;
  static const std::string path = [] {
    const std::string p = dir.path() + "/config.dat";
    std::ofstream(p, std::ios::binary | std::ios::trunc) << RealisticCatalogue();
    return p;
  }();
  return path;
}

void BM_Load49Units(benchmark::State& state) {
  const ConfigFile config(Catalogue());
  for (auto _ : state) benchmark::DoNotOptimize(LoadCategory(config.Load(), 1));
}
BENCHMARK(BM_Load49Units)->Unit(benchmark::kMicrosecond);

// What a caller pays for one key without a snapshot: the whole file is read for it.
void BM_ReadOneKey(benchmark::State& state) {
  const ConfigFile config(Catalogue());
  for (auto _ : state) benchmark::DoNotOptimize(config.Read(kGeneralSection, kKeySkin));
}
BENCHMARK(BM_ReadOneKey)->Unit(benchmark::kMicrosecond);

// One keystroke: convert the typed text and format the other 48 fields, in each display mode and
// with counts of 万 and 亿.
void BM_ConvertAndResults49Units(benchmark::State& state, DisplayMode mode, bool wan) {
  const ConfigFile config(Catalogue());
  const Category category = LoadCategory(config.Load(), 1);
  Converter converter;
  NumberFormat format = ReadGeneralSettings(config.Load()).numberFormat();
  format.mode = mode;
  format.wan = wan;
  const char* typed[] = {"1", "12", "123", "1,234.5", "98765.4321"};
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(converter.convert(category, 3, typed[i++ % 5], format));
}
BENCHMARK_CAPTURE(BM_ConvertAndResults49Units, FixedDecimals, DisplayMode::kFixedDecimals, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ConvertAndResults49Units, SignificantDigits, DisplayMode::kSignificantDigits,
                  false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ConvertAndResults49Units, SignificantDigitsWan,
                  DisplayMode::kSignificantDigits, true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
