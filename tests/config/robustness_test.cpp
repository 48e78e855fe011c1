// config.dat that is damaged, huge or written by several writers at once: the cases that hold
// alike on every system. robustness_posix_test.cpp and robustness_win32_test.cpp hold the ones
// that are the system's own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/platform/files.h"
#include "messages/savetext.h"
#include "tests/config/testfiles.h"

namespace varnomel {
namespace {

using messages::LoadProblemText;
using messages::SaveFailureText;
using testing::ExpectEveryKey;
using testing::ExpectNoStrayFiles;
using testing::Gbk;
using testing::kWriters;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using testing::WriteMany;

// ---------------------------------------------------------------------------------------------

struct RandomCase {
  unsigned seed;
  bool byteOrderMark;
};

class RandomBytes : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomBytes, ReadsDoNotFailAndWritesKeepEveryByte) {
  std::mt19937 random(GetParam().seed);
  std::string original = GetParam().byteOrderMark ? "\xEF\xBB\xBF" : "";
  while (original.size() < 65536) original.push_back(static_cast<char>(random() & 0xFF));
  if (!GetParam().byteOrderMark && original.compare(0, 3, "\xEF\xBB\xBF") == 0) original[0] = 'x';
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, original);
  ConfigFile config(path);

  const GeneralSettings s = ReadGeneralSettings(config.Load());
  EXPECT_EQ(s.remember, 0);
  EXPECT_EQ(ReadSkinStyle(config.Load()), 1);
  EXPECT_EQ(config.Read("unit1", "2", "none"), "none");

  ASSERT_TRUE(config.Write("测试", "键", "值"));
  const std::string after = ReadBytes(path);
  EXPECT_EQ(after.compare(0, original.size(), original), 0);
  EXPECT_EQ(config.Read("测试", "键"), "值");

  // Re-encoding a GBK file as UTF-8 would damage its bytes that are not GBK: refused.
  if (!GetParam().byteOrderMark) {
    EXPECT_FALSE(config.Write("测试", "键", "😀"));
    EXPECT_EQ(ReadBytes(path), after);
  }
  ExpectNoStrayFiles(dir);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomBytes,
                         ::testing::Values(RandomCase{1, false}, RandomCase{2, false},
                                           RandomCase{3, false}, RandomCase{4, true}));

// ---------------------------------------------------------------------------------------------

struct HugeCase {
  const char* name;
  std::string filler;  // repeated up to just under the load limit
};

class HugeFile : public ::testing::TestWithParam<HugeCase> {};

TEST_P(HugeFile, IsReadAndWrittenWhole) {
  const std::string head = Gbk("[通用设置]\r\n小数保留位数=3\r\n[big]\r\n");
  const std::string tail = Gbk("\r\n[unit1]\r\n2=米,1\r\n");
  const std::size_t size = platform::kLoadLimit - 1024;
  std::string original = head;
  const std::string& filler = GetParam().filler;
  original.reserve(size);
  while (original.size() + filler.size() + tail.size() < size) original += filler;
  original += tail;
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, original);
  ConfigFile config(path);

  EXPECT_EQ(config.Read("通用设置", "小数保留位数"), "3");
  EXPECT_EQ(config.Read("unit1", "2"), "米,1");
  ASSERT_TRUE(config.Write("unit1", "3", "厘米,100"));
  EXPECT_EQ(config.Read("unit1", "3"), "厘米,100");
  EXPECT_EQ(ReadBytes(path), original + Gbk("3=厘米,100\r\n"));
  ExpectNoStrayFiles(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Fillers, HugeFile,
    ::testing::Values(HugeCase{"ManyKeys", "k=" + std::string(96, 'v') + "\r\n"},
                      HugeCase{"OneEndlessLine", std::string(4096, 'x')},
                      HugeCase{"OnlyLineEnds", std::string(4096, '\n')},
                      HugeCase{"RepeatedHeaders", "[big]\r\n"},
                      HugeCase{"ManySections", "[s]\r\nk=v\r\n"}),
    [](const ::testing::TestParamInfo<HugeCase>& info) { return std::string(info.param.name); });

// Above the limit a file is neither read nor rewritten, and the load says why; the limit is the
// file's size, so one byte over is enough. A sparse file claims a size no process could load.
TEST(OversizedFile, ReadsAsAbsentIsNotOverwrittenAndSaysWhy) {
  for (const std::uint64_t size : {platform::kLoadLimit + 1, std::uint64_t{64} << 30}) {
    SCOPED_TRACE(size);
    TempDir dir;
    const std::string path = dir.file("config.dat");
    const std::string head = "[a]\r\nk=v\r\n";
    WriteBytes(path, head);
    std::error_code error;
    std::filesystem::resize_file(testing::PathOf(path), size, error);
    if (error) GTEST_SKIP() << "no sparse files here";
    ConfigFile config(path);
    const ConfigSnapshot snapshot = config.Load();
    EXPECT_EQ(snapshot.Read("a", "k", "none"), "none");
    EXPECT_EQ(snapshot.fault(), ConfigFault::kTooLarge);
    EXPECT_NE(LoadProblemText(snapshot).find("16 MiB"), std::string::npos);
    EXPECT_NE(LoadProblemText(snapshot).find(path), std::string::npos);
    EXPECT_EQ(config.Write("a", "k", "2").fault, ConfigFault::kTooLarge);
    EXPECT_EQ(config.ReplaceSection("a", {}).fault, ConfigFault::kTooLarge);
    EXPECT_EQ(std::filesystem::file_size(testing::PathOf(path)), size);
    std::ifstream in(testing::PathOf(path), std::ios::binary);
    std::string start(head.size(), '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    EXPECT_EQ(start, head);
    // Refused before the lock: not even the lock file was made.
    EXPECT_FALSE(std::filesystem::exists(testing::PathOf(path + ".lock")));
    ExpectNoStrayFiles(dir);
  }
}

TEST(OversizedFile, AFileJustBelowTheLimitLoadsWithoutAProblem) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, "[a]\r\nk=v\r\n");
  std::filesystem::resize_file(testing::PathOf(path), platform::kLoadLimit);
  const ConfigSnapshot snapshot = ConfigFile(path).Load();
  EXPECT_EQ(snapshot.Read("a", "k"), "v");
  EXPECT_EQ(snapshot.fault(), ConfigFault::kNone);
  EXPECT_EQ(LoadProblemText(snapshot), "");
}

// A file of exactly the limit loads and saves; a save that would take it past the limit, where it
// would no longer load, is refused before anything is written, saying so.
TEST(OversizedFile, ASaveThatWouldPassTheLimitIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string head = "[a]\r\nk=1\r\n[pad]\r\np=", tail = "\r\n";
  const std::string bytes =
      head + std::string(platform::kLoadLimit - head.size() - tail.size(), 'p') + tail;
  ASSERT_EQ(bytes.size(), platform::kLoadLimit);
  WriteBytes(path, bytes);
  ConfigFile config(path);
  EXPECT_EQ(config.Read("a", "k"), "1");

  const SaveResult refused = config.Write("a", "k", "22");
  EXPECT_EQ(refused.fault, ConfigFault::kResultTooLarge);
  EXPECT_EQ(refused.path, path);
  EXPECT_NE(SaveFailureText(refused).find("16 MiB"), std::string::npos);
  EXPECT_NE(SaveFailureText(refused).find(path), std::string::npos);
  EXPECT_EQ(config.Write("b", "new", "1").fault, ConfigFault::kResultTooLarge);
  EXPECT_TRUE(ReadBytes(path) == bytes);
  ExpectNoStrayFiles(dir);

  // Within the limit the same file saves as ever.
  ASSERT_TRUE(config.Write("a", "k", "2"));
  EXPECT_EQ(config.Read("a", "k"), "2");
  EXPECT_EQ(std::filesystem::file_size(testing::PathOf(path)), platform::kLoadLimit);
}

// These need no permissions, so they hold for root as well.
TEST(Unwritable, PathsThatCannotHoldAFile) {
  TempDir dir;
  const std::string plainFile = dir.file("plain");
  WriteBytes(plainFile, "[a]\nk=1\n");
  std::filesystem::create_directory(dir.path() / "config.dat");
  for (const std::string& path :
       {plainFile + "/config.dat", dir.file("missing/config.dat"), dir.file("config.dat")}) {
    SCOPED_TRACE(path);
    ConfigFile config(path);
    EXPECT_EQ(config.Read("a", "k", "none"), "none");
    EXPECT_FALSE(config.Write("a", "k", "2"));
    EXPECT_FALSE(config.ReplaceSection("a", {}));
  }
  EXPECT_EQ(ReadBytes(plainFile), "[a]\nk=1\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "config.dat"));
}

// A file size limit makes the temporary file's writing fail as a full disk would, and the save
// says so.

// ---------------------------------------------------------------------------------------------

TEST(ConcurrentWriters, ThreadsLoseNoKeyAndReadersNeverSeeAHalfFile) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, Gbk("[通用设置]\r\n小数保留位数=2\r\n[zzz]\r\nend=1\r\n"));
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, reads{0};
  std::thread reader([&] {
    const ConfigFile config(path);
    while (!done) {
      // The sentinel sits last in the file: a truncated or half-written file would lose it.
      if (config.Read("zzz", "end") != "1" || config.Read("通用设置", "小数保留位数") != "2")
        ++torn;
      ++reads;
#ifdef _WIN32
      // Where the system cannot rename over an open file, a save waits for a moment without a
      // reader; a reader that never pauses would leave it none.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
#endif
    }
  });
  std::vector<std::thread> writers;
  std::atomic<int> failures{0};
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&, w] {
      if (!WriteMany(path, w)) ++failures;
    });
  for (auto& t : writers) t.join();
  done = true;
  reader.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  ExpectEveryKey(path);
  ExpectNoStrayFiles(dir);
}

TEST(ConcurrentReaders, ThreadsSharingASnapshotReadEveryKey) {
  std::string file;
  for (int s = 0; s < 8; ++s) {
    file += "[s" + std::to_string(s) + "]\r\n";
    for (int k = 0; k < 40; ++k)
      file += "k" + std::to_string(k) + "=米" + std::to_string(s * 100 + k) + "\r\n";
  }
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, Gbk(file));
  for (int round = 0; round < 20; ++round) {
    const ConfigSnapshot snapshot = ConfigFile(path).Load();
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 6; ++t)
      readers.emplace_back([&, t] {
        for (int i = 0; i < 8 * 40; ++i) {
          const int s = (i + t * 7) % 8, k = (i / 8 + t) % 40;
          if (snapshot.Read("s" + std::to_string(s), "k" + std::to_string(k)) !=
              "米" + std::to_string(s * 100 + k))
            ++wrong;
        }
      });
    for (auto& t : readers) t.join();
    ASSERT_EQ(wrong, 0) << "round " << round;
  }
}

}  // namespace
}  // namespace varnomel
