// config.dat under what POSIX systems alone have: permission bits and users, FIFOs, symbolic
// links, file-size limits, signals and fork.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/config/configfile.h"
#include "core/platform/files.h"
#include "core/platform/process.h"
#include "tests/config/killpoints.h"
#include "tests/config/posixusers.h"
#include "messages/savetext.h"
#include "tests/config/testfiles.h"

namespace varnomel {
namespace {

using testing::BecomeOrdinaryUser;
using testing::EntryWatch;
using messages::SaveFailureText;
using testing::ExpectEveryKey;
using testing::ExpectNoStrayFiles;
using testing::GiveToNobodyIfRoot;
using testing::kCannotDropRoot;
using testing::KillAndReap;
using testing::SaveReports;
using testing::kWriters;
using testing::ReadBytes;
using testing::RunUnprivileged;
using testing::TempDir;
using testing::WriteBytes;
using testing::WriteMany;

// ---------------------------------------------------------------------------------------------
// Names that are no regular file. Each case runs in a child with an alarm: an open that blocks
// ends the child by the alarm's signal instead of hanging the suite.

int WithinSeconds(unsigned seconds, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(seconds);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct NotAFileCase {
  const char* name;
  const char* fifo;  // which name is a FIFO
};

class NotARegularFile : public ::testing::TestWithParam<NotAFileCase> {};

TEST_P(NotARegularFile, SavesFailAtOnceAndReadsGiveDefaults) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string fifo = dir.file(GetParam().fifo);
  if (fifo != path) WriteBytes(path, "[a]\nk=1\n");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  const int result = WithinSeconds(10, [&] {
    ConfigFile config(path);
    const bool configIsFifo = fifo == path;
    if (config.Read("a", "k", "none") != (configIsFifo ? "none" : "1")) return 1;
    const SaveResult saved = config.Write("a", "k", "2");
    if (saved.fault != ConfigFault::kNotRegularFile || saved.path != fifo) return 2;
    if (SaveFailureText(saved).find(fifo) == std::string::npos) return 3;
    if (config.ReplaceSection("a", {}).fault != ConfigFault::kNotRegularFile) return 4;
    return 0;
  });
  EXPECT_EQ(result, 0) << (result == 128 + SIGALRM ? "blocked" : "wrong result");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

INSTANTIATE_TEST_SUITE_P(Names, NotARegularFile,
                         ::testing::Values(NotAFileCase{"ConfigIsAFifo", "config.dat"},
                                           NotAFileCase{"LockIsAFifo", "config.dat.lock"}),
                         [](const ::testing::TestParamInfo<NotAFileCase>& info) {
                           return std::string(info.param.name);
                         });

// A link placed at the lock's name must not make a save create or lock a file elsewhere; the
// save fails naming the lock file. (A linked config.dat itself is written through: below.)
TEST(LockFile, ALinkAtItsNameIsRefusedAndCreatesNothing) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, "[a]\nk=1\n");
  const std::string elsewhere = dir.file("elsewhere");
  std::filesystem::create_symlink(elsewhere, path + ".lock");
  const SaveResult saved = ConfigFile(path).Write("a", "k", "2");
  EXPECT_EQ(saved.fault, ConfigFault::kNotRegularFile);
  EXPECT_EQ(saved.path, path + ".lock");
  EXPECT_FALSE(std::filesystem::exists(elsewhere));
  EXPECT_EQ(ReadBytes(path), "[a]\nk=1\n");
}

// ---------------------------------------------------------------------------------------------
// Leftovers of crashed saves: writers killed with SIGKILL in the middle of a replace.

std::vector<std::string> TemporaryFilesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp") != std::string::npos) names.push_back(name);
  }
  return names;
}

// Kills writers in the middle of their saves until `wanted` of them left a temporary file
// behind; each writer saves a file of several MB in a loop and is killed the moment its
// temporary file appears. (The kill may still come after the rename: the writer is then killed
// again in its next round.) The next writer's save would remove a leftover at once, so each is
// held aside until the end.
void LeaveCrashedSaves(const TempDir& dir, const std::function<void(int)>& save, int wanted) {
  const std::filesystem::path held = dir.path() / "held";
  std::filesystem::create_directory(held);
  EntryWatch temporaries(dir.path().string(), [](std::string_view name) {
    return name.find(".tmp") != std::string_view::npos;
  });
  ASSERT_TRUE(temporaries.ok());
  int left = 0;
  for (int attempt = 0; attempt < 300 && left < wanted; ++attempt) {
    temporaries.forget();
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (int i = 0;; ++i) save(i);
    }
    const bool appeared = temporaries.waitFor(pid);
    KillAndReap(pid);
    ASSERT_TRUE(appeared) << "the writer made no temporary file";
    for (const std::string& name : TemporaryFilesIn(dir)) {
      std::filesystem::rename(dir.path() / name, held / name);
      ++left;
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(held))
    std::filesystem::rename(entry.path(), dir.path() / entry.path().filename());
  std::filesystem::remove(held);
  ASSERT_GE(static_cast<int>(TemporaryFilesIn(dir).size()), wanted);
}

void ExpectOnlyLiveLeftovers(const TempDir& dir, const std::string& live) {
  const std::vector<std::string> left = TemporaryFilesIn(dir);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], live);
}

// A temporary file of a writer that is alive and recent stays; the dead writers' go, and so does
// a live writer's that is older than a minute (its id may belong to another process by now).
TEST(Leftovers, ASaveRemovesThoseOfCrashedSaves) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string filler(4u << 20, 'x');
  WriteBytes(path, "[a]\nk=0\n[pad]\np=" + filler + "\n");
  LeaveCrashedSaves(
      dir, [&](int i) { ConfigFile(path).Write("a", "k", std::to_string(i)); }, 3);

  const std::string live = "config.dat.tmp" + std::to_string(::getppid()) + "_1_1";
  const std::string stale = "config.dat.tmp" + std::to_string(::getpid()) + "_1_2";
  WriteBytes(dir.file(live), "a live writer's");
  WriteBytes(dir.file(stale), "an old one's");
  const struct timespec old[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(stale).c_str(), old, 0), 0);
  WriteBytes(dir.file("config.dat.tmp-not-ours"), "kept");

  ASSERT_TRUE(ConfigFile(path).Write("a", "k", "last"));
  EXPECT_EQ(ConfigFile(path).Read("a", "k"), "last");
  EXPECT_TRUE(std::filesystem::exists(dir.file("config.dat.tmp-not-ours")));
  std::filesystem::remove(dir.file("config.dat.tmp-not-ours"));
  ExpectOnlyLiveLeftovers(dir, live);
}

// The cookie file goes through the same replace, so its writes clean up the same way.
TEST(Leftovers, TheCookieFilesReplaceRemovesThemToo) {
  TempDir dir;
  const std::string path = dir.file("cookies.txt");
  const std::string text(4u << 20, 'c');
  LeaveCrashedSaves(
      dir,
      [&](int) {
        platform::ReplaceFileAtomically(path, text, platform::NewFileAccess::kOwnerOnly);
      },
      2);
  const std::string live = "cookies.txt.tmp" + std::to_string(::getppid()) + "_9_9";
  WriteBytes(dir.file(live), "a live writer's");
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, "jar", platform::NewFileAccess::kOwnerOnly));
  EXPECT_EQ(ReadBytes(path), "jar");
  ExpectOnlyLiveLeftovers(dir, live);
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
    // No cache folder to keep a copy in, so the file cannot be saved in place either.
    ::setenv("HOME", "/nonexistent", 1);
    ::unsetenv("XDG_CACHE_HOME");
    ConfigFile config(path);
    if (config.Read("a", "k") != "1") return 1;
    if (config.Write("a", "k", "2").fault != ConfigFault::kFolderAccess) return 2;
    if (config.ReplaceSection("a", {}).fault != ConfigFault::kFolderAccess) return 3;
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

// ---------------------------------------------------------------------------------------------
// A file that may be written in a folder that may not: saved in place, from a copy in the user's
// cache folder.

// The program's folder read-only with config.dat writable in it, and a cache folder, all
// belonging to the user who runs the child (nobody, when the suite runs as root).
class ReadOnlyFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(program_);
    std::filesystem::create_directory(cache_);
    WriteBytes(path_, original_);
    for (const std::string& p : {dir_.path().string(), program_, cache_, path_})
      GiveToNobodyIfRoot(p);
    ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(program_.c_str(), 0555), 0);
    ::setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
  }
  void TearDown() override { ::unsetenv("XDG_CACHE_HOME"); }

  std::vector<std::string> FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir_;
  const std::string program_ = dir_.file("program");
  const std::string cache_ = dir_.file("cache");
  const std::string path_ = program_ + "/config.dat";
  const std::string original_ = "[a]\r\nk=1\r\n";
};

TEST_F(ReadOnlyFolder, SavesInPlaceAndLeavesNothingBehind) {
  const int result = RunUnprivileged([&] {
    ConfigFile config(path_);
    if (!config.Write("a", "k", "2")) return 1;
    if (!config.Write("b", "long", std::string(10000, 'x'))) return 2;
    if (!config.ReplaceSection("b", {})) return 3;
    if (config.Read("a", "k") != "2") return 4;
    return 0;
  });
  if (result == kCannotDropRoot) GTEST_SKIP() << "cannot become an ordinary user";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path_), "[a]\r\nk=2\r\n\r\n");  // the blank line before [b] stays
  EXPECT_EQ(FilesIn(program_), std::vector<std::string>{"config.dat"});
  // Only the lock of the copy stays in the cache folder, never a copy.
  for (const std::string& name : FilesIn(cache_))
    EXPECT_NE(name.find(".lock"), std::string::npos) << name;
}

// Each failure names what is at fault: the file, or the folder when no copy can be kept.
TEST_F(ReadOnlyFolder, FailuresNameTheFileOrTheFolder) {
  const int result = RunUnprivileged([&] {
    ::setenv("XDG_CACHE_HOME", "/nonexistent/cache", 1);
    ::setenv("HOME", "/nonexistent", 1);
    SaveResult r = ConfigFile(path_).Write("a", "k", "2");
    if (r.fault != ConfigFault::kFolderAccess || r.path != program_) return 1;
    if (SaveFailureText(r).find(program_) == std::string::npos) return 2;
    ::setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    r = ConfigFile(program_ + "/new.dat").Write("a", "k", "2");
    if (r.fault != ConfigFault::kFolderAccess || r.path != program_) return 3;
    if (::chmod(path_.c_str(), 0444) != 0) return 4;
    r = ConfigFile(path_).Write("a", "k", "2");
    if (r.fault != ConfigFault::kFileAccess || r.path != path_) return 5;
    return 0;
  });
  if (result == kCannotDropRoot) GTEST_SKIP() << "cannot become an ordinary user";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path_), original_);
}

// A writer killed at any moment of an in-place save: every later load reads one whole version,
// old or new, and the next save goes on from it. Every other kill lands the moment the copy
// appears in the cache folder, so that the kills while it exists are certain; the others at a
// random point within a save, after one the writer reports (a save's length measured once
// between two reports), so that some land while the file is half rewritten. The rounds go on
// until at least one kill met the copy.
TEST_F(ReadOnlyFolder, AKillAtAnyMomentLosesNoVersion) {
  const std::string pad(1u << 20, 'p');
  WriteBytes(path_, "[a]\r\nk=0\r\n[pad]\r\np=" + pad + "\r\n");
  const auto writer = [&](SaveReports& reports) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      BecomeOrdinaryUser();
      ConfigFile config(path_);
      // Versions alternate between a short and a long value, so that a torn file shows.
      for (int i = 1;; ++i) {
        config.Write("a", "k", std::to_string(i) + std::string(i % 2 ? 1 : 200000, '#'));
        reports.report();
      }
    }
    reports.parentSide();
    return pid;
  };
  // The folder the copies go to, made now so that it can be watched from the first round.
  const std::string copyFolder = cache_ + "/varnomel";
  std::filesystem::create_directory(copyFolder);
  GiveToNobodyIfRoot(copyFolder);
  EntryWatch copies(copyFolder, [](std::string_view name) {
    return name.substr(0, 9) == "recovery-" && name.find(".lock") == std::string_view::npos &&
           name.find(".tmp") == std::string_view::npos;
  });
  ASSERT_TRUE(copies.ok());
  std::mt19937 random(7);
  std::chrono::steady_clock::duration saveLength{};
  int withCopy = 0, kills = 0;
  std::string lastSeen = "0";
  for (int round = 0; round < 60 || (withCopy == 0 && round < 600); ++round) {
    copies.forget();
    SaveReports reports;
    const pid_t pid = writer(reports);
    const bool reached =
        round % 2 == 0 ? copies.waitFor(pid) : reports.intoASave(random, &saveLength);
    int status = 0;
    KillAndReap(pid, &status);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropRoot)
      GTEST_SKIP() << "cannot become an ordinary user";
    ASSERT_TRUE(reached && WIFSIGNALED(status))
        << "round " << round << ": the writer ended or hung before the kill";
    ++kills;
    for (const std::string& name : FilesIn(cache_))
      if (name.find("recovery-") == 0 && name.find(".lock") == std::string::npos &&
          name.find(".tmp") == std::string::npos)
        ++withCopy;
    const ConfigSnapshot snapshot = ConfigFile(path_).Load();
    const std::string k = snapshot.Read("a", "k");
    const std::size_t marks = k.size() - k.find('#');
    ASSERT_FALSE(k.find('#') == std::string::npos && k != "0") << "round " << round << ": " << k;
    if (k != "0") {
      const int version = std::stoi(k);
      ASSERT_EQ(marks, version % 2 ? 1u : 200000u) << "round " << round << ": a torn version";
    }
    ASSERT_TRUE(snapshot.Read("pad", "p") == pad) << "round " << round << ": the rest torn";
    lastSeen = k;
  }
  EXPECT_GT(withCopy, 0) << "no kill of " << kills << " landed while a copy existed";
  // The next save, of an ordinary writer, starts from the version last seen and completes it.
  const int result = RunUnprivileged([&] {
    ConfigFile config(path_);
    if (config.Read("a", "k") != lastSeen) return 1;
    return config.Write("a", "done", "1") ? 0 : 2;
  });
  EXPECT_EQ(result, 0);
  const ConfigFile config(path_);
  EXPECT_EQ(config.Read("a", "k"), lastSeen);
  EXPECT_TRUE(config.Read("pad", "p") == pad);
  EXPECT_EQ(FilesIn(program_), std::vector<std::string>{"config.dat"});
  for (const std::string& name : FilesIn(cache_))
    EXPECT_NE(name.find(".lock"), std::string::npos) << name;
}

TEST(Unwritable, FullDiskLeavesTheOldFile) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  std::string original = "[a]\r\n";
  for (int i = 0; i < 100; ++i)
    original += "k" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
  WriteBytes(path, original);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // What both programs do at their start (their own test checks that they do).
    platform::KeepRunningPastFileSizeLimit();
    const struct rlimit limit = {1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(ConfigFile(path).Write("a", "new", "1").fault == ConfigFault::kDiskFull ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write claimed success";
  EXPECT_EQ(ReadBytes(path), original);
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
