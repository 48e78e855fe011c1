// config.dat that is damaged, huge, read-only, unreachable or written by several writers at once.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/configfile.h"
#include "core/platform/files.h"
#include "core/settings.h"
#include "tests/config/testfiles.h"

namespace varnomel {
namespace {

using testing::Gbk;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

constexpr uid_t kNobody = 65534;
constexpr int kCannotDropRoot = 77;

// Runs `body` in a child process and returns its result. Root ignores file permissions, so as
// root the child first becomes nobody; the files it needs must then belong to nobody.
int RunUnprivileged(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(kCannotDropRoot);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void GiveToNobodyIfRoot(const std::string& path) {
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
  }
}

// Only config.dat and its lock file may remain: no temporary file is ever left behind.
void ExpectNoStrayFiles(const TempDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "config.dat" || name == "config.dat.lock") << name;
  }
}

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
  std::string filler;  // repeated up to 50 MB
};

class HugeFile : public ::testing::TestWithParam<HugeCase> {};

TEST_P(HugeFile, IsReadAndWrittenWhole) {
  const std::string head = Gbk("[通用设置]\r\n小数保留位数=3\r\n[big]\r\n");
  const std::string tail = Gbk("\r\n[unit1]\r\n2=米,1\r\n");
  std::string original = head;
  const std::string& filler = GetParam().filler;
  original.reserve(50u << 20);
  while (original.size() + filler.size() + tail.size() < (50u << 20)) original += filler;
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
                      HugeCase{"OnlyLineEnds", std::string(4096, '\n')}),
    [](const ::testing::TestParamInfo<HugeCase>& info) { return std::string(info.param.name); });

// A sparse file claims a size no process could load; it must read as absent, not end the program.
TEST(OversizedFile, ReadsAsAbsentAndIsNotOverwritten) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string head = "[a]\r\nk=v\r\n";
  WriteBytes(path, head);
  const off_t size = off_t{64} << 30;
  if (::truncate(path.c_str(), size) != 0) GTEST_SKIP() << "no sparse files here";
  ConfigFile config(path);
  EXPECT_EQ(config.Read("a", "k", "none"), "none");
  EXPECT_FALSE(config.Write("a", "k", "2"));
  EXPECT_FALSE(config.ReplaceSection("a", {}));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, size);
  std::ifstream in(path, std::ios::binary);
  std::string start(head.size(), '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  EXPECT_EQ(start, head);
  ExpectNoStrayFiles(dir);
}

// ---------------------------------------------------------------------------------------------

TEST(Unwritable, ReadOnlyFileReportsFailureAndStaysAsItWas) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string original = "[a]\r\nk=1\r\n";
  WriteBytes(path, original);
  GiveToNobodyIfRoot(dir.path().string());
  GiveToNobodyIfRoot(path);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  const int result = RunUnprivileged([&] {
    ConfigFile config(path);
    if (config.Read("a", "k") != "1") return 1;
    if (config.Write("a", "k", "2")) return 2;
    if (config.Write("b", "k", "2")) return 3;
    if (config.ReplaceSection("a", {})) return 4;
    if (config.ReplaceSection("a", {{"k", "3"}})) return 5;
    return 0;
  });
  if (result == kCannotDropRoot) GTEST_SKIP() << "cannot become an ordinary user";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), original);
  ExpectNoStrayFiles(dir);
}

TEST(Unwritable, ReadOnlyDirectoryReportsFailureAndLeavesTheFile) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string original = "[a]\r\nk=1\r\n";
  WriteBytes(path, original);
  GiveToNobodyIfRoot(dir.path().string());
  GiveToNobodyIfRoot(path);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const int result = RunUnprivileged([&] {
    ConfigFile config(path);
    if (config.Read("a", "k") != "1") return 1;
    if (config.Write("a", "k", "2")) return 2;
    if (config.ReplaceSection("a", {})) return 3;
    return 0;
  });
  if (result == kCannotDropRoot) GTEST_SKIP() << "cannot become an ordinary user";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), original);
}

TEST(Unwritable, UnreadableFileReadsAsAbsentAndIsNotOverwritten) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string original = "[a]\r\nk=1\r\n";
  WriteBytes(path, original);
  GiveToNobodyIfRoot(dir.path().string());
  GiveToNobodyIfRoot(path);
  ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
  const int result = RunUnprivileged([&] {
    ConfigFile config(path);
    if (config.Read("a", "k", "none") != "none") return 1;
    // Replacing a file whose keys could not be read would lose them.
    if (config.Write("a", "j", "2")) return 2;
    return 0;
  });
  if (result == kCannotDropRoot) GTEST_SKIP() << "cannot become an ordinary user";
  EXPECT_EQ(result, 0);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(ReadBytes(path), original);
}

// These need no permissions, so they hold for root as well.
TEST(Unwritable, PathsThatCannotHoldAFile) {
  TempDir dir;
  const std::string plainFile = dir.file("plain");
  WriteBytes(plainFile, "[a]\nk=1\n");
  std::filesystem::create_directory(dir.file("config.dat"));
  for (const std::string& path :
       {plainFile + "/config.dat", dir.file("missing/config.dat"), dir.file("config.dat")}) {
    SCOPED_TRACE(path);
    ConfigFile config(path);
    EXPECT_EQ(config.Read("a", "k", "none"), "none");
    EXPECT_FALSE(config.Write("a", "k", "2"));
    EXPECT_FALSE(config.ReplaceSection("a", {}));
  }
  EXPECT_EQ(ReadBytes(plainFile), "[a]\nk=1\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("config.dat")));
}

// A file size limit makes the temporary file's writing fail as a full disk would.
TEST(Unwritable, FullDiskLeavesTheOldFile) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  std::string original = "[a]\r\n";
  for (int i = 0; i < 100; ++i)
    original += "k" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
  WriteBytes(path, original);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(ConfigFile(path).Write("a", "new", "1") ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write claimed success";
  EXPECT_EQ(ReadBytes(path), original);
  ExpectNoStrayFiles(dir);
}

// ---------------------------------------------------------------------------------------------

constexpr int kWriters = 4;
constexpr int kWritesEach = 25;

void ExpectEveryKey(const std::string& path) {
  const ConfigFile config(path);
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kWritesEach; ++i)
      EXPECT_EQ(config.Read("s" + std::to_string(w % 2),
                            "w" + std::to_string(w) + "_" + std::to_string(i)),
                std::to_string(i))
          << "writer " << w << " key " << i;
  EXPECT_EQ(config.Read("zzz", "end"), "1");
}

bool WriteMany(const std::string& path, int writer) {
  ConfigFile config(path);
  bool ok = true;
  for (int i = 0; i < kWritesEach; ++i)
    ok = config.Write("s" + std::to_string(writer % 2),
                      "w" + std::to_string(writer) + "_" + std::to_string(i), std::to_string(i)) &&
         ok;
  return ok;
}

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

TEST(ConcurrentWriters, ProcessesLoseNoKey) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, "[zzz]\r\nend=1\r\n");
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(WriteMany(path, w) ? 0 : 1);
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ExpectEveryKey(path);
  ExpectNoStrayFiles(dir);
}

// A snapshot reads a section's keys at the first lookup that needs them; threads that share one
// snapshot all get every key.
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

TEST(AtomicReplace, ReplacedFileKeepsItsMode) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, "[a]\nk=1\n");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(ConfigFile(path).Write("a", "k", "2"));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(AtomicReplace, SymbolicLinkStaysALink) {
  TempDir dir;
  const std::string target = dir.file("real.dat"), link = dir.file("config.dat");
  WriteBytes(target, "[a]\nk=1\n");
  std::filesystem::create_symlink(target, link);
  ConfigFile config(link);
  ASSERT_TRUE(config.Write("a", "k", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(target), "[a]\nk=2\n");
  EXPECT_EQ(config.Read("a", "k"), "2");
}

// The cookie file's case: a new file is the owner's alone, whatever the umask lets others have;
// a file that exists keeps the mode it has.
TEST(AtomicReplace, OwnerOnlyFileIsNewlyCreatedPrivate) {
  TempDir dir;
  const std::string path = dir.file("cookies.txt");
  const mode_t umaskBefore = ::umask(0);
  const bool created =
      platform::ReplaceFileAtomically(path, "one", platform::NewFileAccess::kOwnerOnly);
  ::umask(umaskBefore);
  ASSERT_TRUE(created);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, "two", platform::NewFileAccess::kOwnerOnly));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadBytes(path), "two");
}

// Files of the kernel's own claim a size of 0 and still have bytes.
TEST(WholeFileRead, ReadsAFileWhoseSizeSaysNothing) {
  std::string bytes;
  ASSERT_EQ(platform::ReadWholeFile("/proc/self/status", &bytes), platform::ReadResult::kOk);
  EXPECT_NE(bytes.find("Pid:"), std::string::npos);
  EXPECT_EQ(bytes.back(), '\n');
}

}  // namespace
}  // namespace varnomel
