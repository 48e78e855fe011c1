// What the history costs the window: an entry added to a full history.txt (read under the lock,
// the oldest dropped, written in one step and flushed to the disk), and reading the file when the
// history window opens.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/config/history.h"

namespace {

using namespace varnomel;

// A full history.txt in a folder of its own for the run.
class FullHistory {
 public:
  FullHistory() {
    folder_ = std::filesystem::temp_directory_path() /
              ("varnomel-bench-history-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "history.txt").string();
    History history(path_);
    for (int i = 0; i < static_cast<int>(kHistoryLimit); ++i)
      history.add({1767611100 + i, 1, 14, "市尺", "5尺" + std::to_string(i) + "寸"});
  }
  ~FullHistory() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::filesystem::path folder_;
  std::string path_;
};

void BM_AddToAFullHistory(benchmark::State& state) {
  const FullHistory file;
  History history(file.path());
  std::int64_t time = 1800000000;
  for (auto _ : state) {
    ++time;
    benchmark::DoNotOptimize(history.add({time, 1, 2, "米", "1米" + std::to_string(time % 100)}));
  }
}
BENCHMARK(BM_AddToAFullHistory)->Unit(benchmark::kMillisecond);

void BM_ReadAFullHistory(benchmark::State& state) {
  const FullHistory file;
  History history(file.path());
  for (auto _ : state) {
    history.load();
    benchmark::DoNotOptimize(history.entries().size());
  }
}
BENCHMARK(BM_ReadAFullHistory)->Unit(benchmark::kMicrosecond);

}  // namespace
