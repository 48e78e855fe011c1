// Saves of config.dat by many real processes at once, through several names of the file, in
// folders that take no new file, interrupted by kills and followed by hand edits; a link to a
// missing file; and the reason each failed save gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/config/configfile.h"
#include "core/config/configlocation.h"
#include "messages/savetext.h"
#include "tests/config/killpoints.h"
#include "tests/config/posixusers.h"
#include "tests/config/testfiles.h"
#include "tests/support/program.h"

namespace varnomel {
namespace {

namespace fs = std::filesystem;
using messages::LoadProblemText;
using messages::SaveFailureText;
using testing::BecomeOrdinaryUser;
using testing::GiveToNobodyIfRoot;
using testing::kCannotDropRoot;
using testing::ReadBytes;
using testing::RunUnprivileged;
using testing::TempDir;
using testing::WriteBytes;

// The names of the regular files under `folder`, sorted, with their folder inside it.
std::vector<std::string> FilesUnder(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() || entry.is_symlink())
      names.push_back(entry.path().lexically_relative(folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// True when only lock files are left in the folder: no recovery copy, no temporary file.
bool OnlyLocksIn(const fs::path& folder) {
  if (!fs::exists(folder)) return true;
  for (const std::string& name : FilesUnder(folder))
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".lock") != 0) return false;
  return true;
}

// The user's folders, all of them nobody's when the suite runs as root, for the children.
class UserFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const fs::path& folder : {cache_, runtime_}) {
      fs::create_directories(folder / "varnomel");
      GiveToNobodyIfRoot(folder.string());
      GiveToNobodyIfRoot((folder / "varnomel").string());
    }
    GiveToNobodyIfRoot(dir_.path().string());
    ::setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("XDG_RUNTIME_DIR");
  }

  // A folder of the test's, the user's own.
  fs::path Folder(const std::string& name) {
    const fs::path folder = dir_.path() / name;
    fs::create_directories(folder);
    GiveToNobodyIfRoot(folder.string());
    return folder;
  }
  // A file of the test's that the user may read and write.
  void WriteUsersFile(const fs::path& path, const std::string& bytes) {
    WriteBytes(path.string(), bytes);
    GiveToNobodyIfRoot(path.string());
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  }

  TempDir dir_;
  const fs::path cache_ = dir_.path() / "cache";
  const fs::path runtime_ = dir_.path() / "runtime";
};

// ---------------------------------------------------------------------------------------------
// Many windows saving at once: every writer sets keys of its own and some replace a unit section
// of their own, as the options and the unit manager do. None of it may be lost, whether the
// file is replaced beside a lock file or, in a folder that takes no new file, rewritten in place,
// and whichever name of the file each writer uses.

constexpr int kSavesEach = 10;
constexpr int kSectionWriters = 6;

struct StormCase {
  const char* name;
  int writers;
  bool readOnlyFolder;  // config.dat writable in a folder that is not: saved in place
  bool throughLinks;    // the writers take turns at b/config.dat, a/config.dat -> ../b/config.dat
                        // and c/config.dat, where c -> b
};

void PrintTo(const StormCase& c, std::ostream* out) { *out << c.name; }

class Storm : public UserFolders, public ::testing::WithParamInterface<StormCase> {};

// Writer w's saves: its own keys in one of two shared sections, and (for the first few) one unit
// section replaced in the middle of them. Exit status 0 when every save said it succeeded.
int Writer(const std::string& path, int w, int gate) {
  char go = 0;
  if (::read(gate, &go, 1) < 0) return 90;  // every writer starts when the gate opens
  ConfigFile config(path);
  for (int i = 0; i < kSavesEach; ++i) {
    if (!config.Write("s" + std::to_string(w % 2), "w" + std::to_string(w) + "_" + std::to_string(i),
                      std::to_string(i)))
      return 10 + i;
    if (w < kSectionWriters && i == kSavesEach / 2) {
      const int category = 20 + w;
      const int first = CategoryStart(category) + 1;
      if (!config.ReplaceSection(UnitSectionName(category),
                                 {{std::to_string(first), "单位" + std::to_string(w) + ",1"},
                                  {std::to_string(first + 1), "千单位,0.001"}}))
        return 30;
    }
  }
  return 0;
}

TEST_P(Storm, EveryWritersKeysAndSectionsArrive) {
  const StormCase& c = GetParam();
  const fs::path b = Folder("b");
  const fs::path real = b / "config.dat";
  // Some room in the file, so that saves take long enough to overlap.
  WriteUsersFile(real, "[zzz]\r\nend=1\r\n[pad]\r\np=" + std::string(64 * 1024, 'p') + "\r\n");
  std::vector<std::string> names = {real.string()};
  if (c.throughLinks) {
    fs::create_symlink("../b/config.dat", Folder("a") / "config.dat");
    fs::create_directory_symlink("b", dir_.path() / "c");
    names = {real.string(), (dir_.path() / "a" / "config.dat").string(),
             (dir_.path() / "c" / "config.dat").string()};
  }
  if (c.readOnlyFolder) {
    ASSERT_EQ(::chmod(b.c_str(), 0555), 0);
  }

  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> writers;
  for (int w = 0; w < c.writers; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      BecomeOrdinaryUser();
      ::_exit(Writer(names[static_cast<std::size_t>(w) % names.size()], w, gate[0]));
    }
    writers.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);  // opens the gate: every writer's read ends at once
  for (std::size_t w = 0; w < writers.size(); ++w) {
    int status = 0;
    ::waitpid(writers[w], &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "writer " << w;
    if (WEXITSTATUS(status) == kCannotDropRoot) GTEST_SKIP() << "cannot become an ordinary user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a save of writer " << w << " failed";
  }

  const ConfigSnapshot file = ConfigFile(real.string()).Load();
  int lost = 0;
  for (int w = 0; w < c.writers; ++w)
    for (int i = 0; i < kSavesEach; ++i)
      if (file.Read("s" + std::to_string(w % 2),
                    "w" + std::to_string(w) + "_" + std::to_string(i)) != std::to_string(i))
        ++lost;
  EXPECT_EQ(lost, 0) << "keys lost of " << c.writers * kSavesEach;
  for (int w = 0; w < std::min(c.writers, kSectionWriters); ++w) {
    const int category = 20 + w;
    EXPECT_EQ(file.Read(UnitSectionName(category), std::to_string(CategoryStart(category) + 1)),
              "单位" + std::to_string(w) + ",1")
        << "the unit section of writer " << w;
  }
  EXPECT_EQ(file.Read("zzz", "end"), "1");
  EXPECT_EQ(file.Read("pad", "p").size(), 64u * 1024);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
  if (c.throughLinks) {
    EXPECT_TRUE(fs::is_symlink(dir_.path() / "a" / "config.dat"));
  }
  EXPECT_TRUE(OnlyLocksIn(cache_)) << "a recovery copy was left behind";
  // Beside the real file nothing but the lock, and none beside a link's name.
  std::vector<std::string> expected = {"config.dat"};
  if (!c.readOnlyFolder) expected.push_back("config.dat.lock");
  EXPECT_EQ(FilesUnder(b), expected);
  if (c.throughLinks) {
    EXPECT_EQ(FilesUnder(dir_.path() / "a"), std::vector<std::string>{"config.dat"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Storm,
    ::testing::Values(StormCase{"TwoWindowsInPlace", 2, true, false},
                      StormCase{"TwentyWritersInPlace", 20, true, false},
                      StormCase{"TwentyWritersThroughLinks", 20, false, true},
                      StormCase{"TwentyWritersThroughLinksInPlace", 20, true, true}),
    [](const ::testing::TestParamInfo<StormCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A save in place killed while its recovery copy exists: at the moment the copy is made (the
// file still old), while the file is half rewritten (torn), and once the file is rewritten but
// before the copy is removed. Left alone, the file then reads as one whole version (the new one
// where it is torn), and the next save completes it. Edited by hand afterwards, the hand edit
// wins: the copy never goes back over it.

// What the writer has left on the disk.
enum class Left { kNoCopy, kOld, kTorn, kNew };

struct InterruptedCase {
  const char* name;
  Left at;  // where the writer is killed
  bool handEdit;
};

void PrintTo(const InterruptedCase& c, std::ostream* out) { *out << c.name; }

class InterruptedInPlace : public UserFolders,
                           public ::testing::WithParamInterface<InterruptedCase> {
 protected:
  void SetUp() override {
    UserFolders::SetUp();
    program_ = Folder("program");
    path_ = (program_ / "config.dat").string();
    WriteUsersFile(path_, old_);
    ASSERT_EQ(::chmod(program_.c_str(), 0555), 0);
    fresh_ = old_;
    fresh_.replace(fresh_.find("k=#"), 2 + kLongValue, "k=short");
  }

  Left Observe() const {
    bool copy = false;
    for (const auto& entry : fs::directory_iterator(cache_ / "varnomel")) {
      const std::string name = entry.path().filename().string();
      if (name.find("recovery-") == 0 && name.find(".tmp") == std::string::npos) copy = true;
    }
    if (!copy) return Left::kNoCopy;
    const std::string now = ReadBytes(path_);
    return now == old_ ? Left::kOld : now == fresh_ ? Left::kNew : Left::kTorn;
  }

  // One writer, one save that shortens the file, killed the moment the files are in state `at`;
  // false when the writer ran through before that (it is then tried again).
  bool KillAt(Left at) {
    WriteBytes(path_, old_);
    for (const auto& entry : fs::directory_iterator(cache_ / "varnomel"))
      if (entry.path().filename().string().find("recovery-") == 0) fs::remove(entry.path());
    const pid_t pid = ::fork();
    if (pid == 0) {
      BecomeOrdinaryUser();
      ::_exit(ConfigFile(path_).Write("a", "k", "short") ? 0 : 1);
    }
    int status = 0;
    const bool killed = testing::KillWhen(pid, [&] { return Observe() == at; }, &status);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropRoot) skipped_ = true;
    return killed;
  }

  test::Outcome List() {
    return test::RunProgram(test::CliPath(), {"list", "--config", path_}, dir_.path());
  }

  static constexpr std::size_t kLongValue = 2u << 20;
  fs::path program_;
  std::string path_;
  const std::string old_ = "\xEF\xBB\xBF[按钮的命名]\nunit1=长度\n[unit1]\n2=米,1\n3=厘米,100\n"
                           "[a]\nk=" +
                           std::string(kLongValue, '#') + "\n[pad]\np=" +
                           std::string(1u << 20, 'p') + "\n";
  std::string fresh_;  // the file as the save writes it
  bool skipped_ = false;
};

TEST_P(InterruptedInPlace, LeavesOneWholeVersionAndAHandEditWins) {
  const InterruptedCase& c = GetParam();
  bool killed = false;
  for (int attempt = 0; attempt < 20 && !killed && !skipped_; ++attempt) killed = KillAt(c.at);
  if (skipped_) GTEST_SKIP() << "cannot become an ordinary user";
  ASSERT_TRUE(killed) << "the writer never stood still in that state";
  ASSERT_EQ(Observe(), c.at);

  std::string expectedK;
  if (c.handEdit) {
    // An editor saving over the file in place (the folder takes no new file): 米 becomes 公尺.
    std::string edited = ReadBytes(path_);
    const std::string before = "\n2=米,";
    const std::size_t at = edited.find(before);
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, before.size(), "\n2=公尺,");
    WriteBytes(path_, edited);
    expectedK = ConfigFile(path_).Read("a", "k");
    const test::Outcome listed = List();
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("\t2\t公尺\t1\n"), std::string::npos) << listed.out.substr(0, 200);
    EXPECT_EQ(listed.out.find("\t2\t米\t"), std::string::npos);
  } else {
    // The new version where the file is torn, else the file as it stands, old or new.
    expectedK = c.at == Left::kOld ? std::string(kLongValue, '#') : "short";
    EXPECT_TRUE(ConfigFile(path_).Read("a", "k") == expectedK);
    EXPECT_EQ(ConfigFile(path_).Read("pad", "p").size(), 1u << 20);
    const test::Outcome listed = List();
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("\t2\t米\t1\n\t3\t厘米\t100\n"), std::string::npos);
  }

  // The next save goes on from what was read, and leaves no copy.
  const int saved =
      RunUnprivileged([&] { return ConfigFile(path_).Write("a", "after", "1") ? 0 : 1; });
  EXPECT_EQ(saved, 0);
  const ConfigFile config(path_);
  EXPECT_EQ(config.Read("a", "after"), "1");
  EXPECT_TRUE(config.Read("a", "k") == expectedK);
  EXPECT_EQ(config.Read("unit1", "2"), c.handEdit ? "公尺,1" : "米,1");
  if (!c.handEdit) {
    // Byte for byte the whole version, with the new key at the end of its section.
    std::string expected = c.at == Left::kOld ? old_ : fresh_;
    expected.insert(expected.find("\n[pad]") + 1, "after=1\n");
    EXPECT_TRUE(ReadBytes(path_) == expected);
  }
  EXPECT_TRUE(OnlyLocksIn(cache_));
  EXPECT_EQ(FilesUnder(program_), std::vector<std::string>{"config.dat"});
}

INSTANTIATE_TEST_SUITE_P(
    Points, InterruptedInPlace,
    ::testing::Values(InterruptedCase{"WhenTheCopyIsMade", Left::kOld, false},
                      InterruptedCase{"WhileTheFileIsRewritten", Left::kTorn, false},
                      InterruptedCase{"BeforeTheCopyIsRemoved", Left::kNew, false},
                      InterruptedCase{"WhenTheCopyIsMadeThenAHandEdit", Left::kOld, true},
                      InterruptedCase{"WhileTheFileIsRewrittenThenAHandEdit", Left::kTorn, true},
                      InterruptedCase{"BeforeTheCopyIsRemovedThenAHandEdit", Left::kNew, true}),
    [](const ::testing::TestParamInfo<InterruptedCase>& info) {
      return std::string(info.param.name);
    });

// ---------------------------------------------------------------------------------------------
// A config.dat that is a link to a file that is not there (a USB stick not mounted): the program
// says so, runs on its defaults and makes nothing, not even beside an installed catalogue; a save
// fails naming the link. When the target comes back, it is used again.

TEST(DanglingLink, IsNeverReplacedAndIsUsedAgainWhenItsTargetComesBack) {
  TempDir dir;
  const fs::path bin = dir.path() / "bin", usb = dir.path() / "usb", home = dir.path() / "home";
  fs::create_directories(bin);
  fs::create_directories(home);
  fs::create_directories(dir.path() / "share" / "varnomel");
  WriteBytes((dir.path() / "share" / "varnomel" / "config.dat").string(),
             "[按钮的命名]\r\nunit1=长度\r\n");
  const fs::path program = bin / "varnomel-cli", link = bin / "config.dat";
  fs::copy_file(test::CliPath(), program);
  fs::create_symlink("../usb/config.dat", link);
  testing::ScopedEnv homeEnv("HOME", home.string());
  testing::ScopedEnv configEnv("XDG_CONFIG_HOME", (home / ".config").string());
  testing::ScopedEnv cacheEnv("XDG_CACHE_HOME", (home / ".cache").string());

  // The link is the program's portable config.dat, missing for now.
  const ConfigLocation location = LocateConfig(bin.string());
  EXPECT_EQ(location.place, ConfigPlace::kPortable);
  EXPECT_EQ(location.path, link.string());
  EXPECT_TRUE(SeedConfig(location));
  const test::Outcome listed = test::RunProgram(program.string(), {"list"}, dir.path() / "home");
  EXPECT_EQ(listed.status, 0);
  EXPECT_NE(listed.err.find(link.string()), std::string::npos) << listed.err;
  EXPECT_NE(listed.err.find("链接"), std::string::npos) << listed.err;
  EXPECT_EQ(listed.out.rfind("1\t\n2\t\n", 0), 0u) << "not the defaults: " << listed.out;

  ConfigFile config(link.string());
  EXPECT_EQ(config.Load().fault(), ConfigFault::kDanglingLink);
  const SaveResult saved = config.Write("通用设置", "记住最后类别", "1");
  EXPECT_EQ(saved.fault, ConfigFault::kDanglingLink);
  EXPECT_EQ(saved.path, link.string());
  EXPECT_NE(SaveFailureText(saved).find(link.string()), std::string::npos);
  EXPECT_EQ(config.ReplaceSection("unit1", {{"2", "米,1"}}).fault, ConfigFault::kDanglingLink);
  // Nothing made: no file in the link's place or beside it, no target, no user copy.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(FilesUnder(bin), (std::vector<std::string>{"config.dat", "varnomel-cli"}));
  EXPECT_FALSE(fs::exists(usb));
  EXPECT_TRUE(FilesUnder(home).empty());

  // The stick is back.
  fs::create_directories(usb);
  WriteBytes((usb / "config.dat").string(),
             testing::Gbk("[按钮的命名]\r\nunit1=长度\r\n[unit1]\r\n2=米,1\r\n"));
  EXPECT_NE(test::RunProgram(program.string(), {"list"}, home).out.find("\t2\t米\t1\n"),
            std::string::npos);
  ASSERT_TRUE(config.Write("a", "k", "1"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ConfigFile((usb / "config.dat").string()).Read("a", "k"), "1");
}

// ---------------------------------------------------------------------------------------------
// Each failed save names its real cause: the file may not be read, or may not be written, or the
// lock cannot be had; never one for another.

struct CauseCase {
  const char* name;
  std::function<void(const fs::path& folder, const fs::path& file)> arrange;  // as root
  ConfigFault fault;
  const char* named;  // what the fault's path is: "file" or "lock"
  const char* says;   // a part of the message
};

void PrintTo(const CauseCase& c, std::ostream* out) { *out << c.name; }

class FailedSave : public UserFolders, public ::testing::WithParamInterface<CauseCase> {};

TEST_P(FailedSave, NamesItsRealCause) {
  const CauseCase& c = GetParam();
  const fs::path folder = Folder("program");
  const fs::path file = folder / "config.dat";
  const std::string original = "[a]\r\nk=1\r\n";
  WriteUsersFile(file, original);
  c.arrange(folder, file);
  const std::string expectedPath =
      std::string(c.named) == "lock" ? file.string() + ".lock" : file.string();
  const int result = RunUnprivileged([&] {
    const SaveResult saved = ConfigFile(file.string()).Write("a", "k", "2");
    if (saved.fault != c.fault) return 1;
    if (saved.path != expectedPath) return 2;
    const std::string text = SaveFailureText(saved);
    if (text.find(c.says) == std::string::npos || text.find(expectedPath) == std::string::npos)
      return 3;
    return 0;
  });
  if (result == kCannotDropRoot) GTEST_SKIP() << "cannot become an ordinary user";
  EXPECT_EQ(result, 0) << "1: another fault, 2: another path, 3: another message";
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  EXPECT_EQ(ReadBytes(file.string()), original);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedSave,
    ::testing::Values(
        CauseCase{"TheFileMayNotBeRead",
                  [](const fs::path&, const fs::path& file) { ::chmod(file.c_str(), 0200); },
                  ConfigFault::kReadAccess, "file", "没有读取 config.dat 的权限"},
        CauseCase{"TheFileMayNotBeWritten",
                  [](const fs::path&, const fs::path& file) { ::chmod(file.c_str(), 0444); },
                  ConfigFault::kFileAccess, "file", "没有写入 config.dat 的权限"},
        CauseCase{"TheFileMayNotBeWrittenInAFolderThatTakesNoFile",
                  [](const fs::path& folder, const fs::path& file) {
                    ::chmod(file.c_str(), 0444);
                    ::chmod(folder.c_str(), 0555);
                  },
                  ConfigFault::kFileAccess, "file", "没有写入 config.dat 的权限"},
        // Someone else's lock file that this user may not open: no save goes on unlocked.
        CauseCase{"TheLockCannotBeHad",
                  [](const fs::path&, const fs::path& file) {
                    const std::string lock = file.string() + ".lock";
                    WriteBytes(lock, "");
                    ::chown(lock.c_str(), 0, 0);
                    ::chmod(lock.c_str(), 0);
                  },
                  ConfigFault::kLockUnavailable, "lock", "锁"}),
    [](const ::testing::TestParamInfo<CauseCase>& info) { return std::string(info.param.name); });

// A load names an unreadable file too, and the program then runs on its defaults.
TEST_F(UserFolders, AnUnreadableFileIsNamedWhenLoaded) {
  const fs::path file = Folder("program") / "config.dat";
  WriteUsersFile(file, "[a]\r\nk=1\r\n");
  ASSERT_EQ(::chmod(file.c_str(), 0200), 0);
  const int result = RunUnprivileged([&] {
    const ConfigSnapshot snapshot = ConfigFile(file.string()).Load();
    if (snapshot.fault() != ConfigFault::kReadAccess || snapshot.Read("a", "k") != "") return 1;
    const std::string text = LoadProblemText(snapshot);
    return text.find("读取") != std::string::npos && text.find(file.string()) != std::string::npos
               ? 0
               : 2;
  });
  if (result == kCannotDropRoot) GTEST_SKIP() << "cannot become an ordinary user";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace varnomel
