// config.dat under Windows' own rules: a file another process holds open cannot be replaced, the
// read-only attribute, a folder named with Chinese characters and a space, a writer ended by
// TerminateProcess in the middle of its saves, and writers in several processes through several
// names of one file. The second process each case needs is this test
// program itself, started again to run Helper.Run alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/config/configfile.h"
#include "core/config/configlocation.h"
#include "core/platform/files.h"
#include "core/platform/widetext.h"
#include "messages/savetext.h"
#include "tests/config/testfiles.h"

namespace varnomel {
namespace {

using messages::SaveFailureText;
using testing::ExpectNoStrayFiles;
using testing::PathOf;
using testing::ReadBytes;
using testing::TempDir;
using testing::Utf8;
using testing::WriteBytes;

constexpr const char* kHelperTask = "VARNOMEL_TEST_HELPER_TASK";
constexpr const char* kHelperPath = "VARNOMEL_TEST_HELPER_PATH";

// What a helper process does, by its environment: "hold" keeps the file open without sharing
// its deletion (as an editor or a virus scanner may) and marks that it does; "save" saves a new
// value again and again. Either runs until it is ended.
TEST(Helper, Run) {
  const auto task = testing::GetEnv(kHelperTask), path = testing::GetEnv(kHelperPath);
  if (!task || !path) GTEST_SKIP() << "runs only as the helper process of another case";
  if (*task == "hold") {
    HANDLE h =
        CreateFileW(platform::Wide(*path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    WriteBytes(*path + ".held", "1");
    Sleep(60000);
    CloseHandle(h);
  } else if (task->rfind("keys", 0) == 0) {
    // The keys of writer N (task "keysN"), once.
    ASSERT_TRUE(testing::WriteMany(*path, std::stoi(task->substr(4))));
  } else if (*task == "save") {
    ConfigFile config(*path);
    for (int i = 1; i < 1000000; ++i)
      config.Write("a", "k", std::to_string(i) + std::string(i % 2 ? 1 : 200000, '#'));
  }
}

// Starts the helper for `task` on `path`, its standard streams in files named `streams`.in and
// so on; the caller ends it.
HANDLE StartHelper(const TempDir& dir, const char* task, const std::string& path,
                   const std::string& streams = "helper") {
  const testing::ScopedEnv t(kHelperTask, task), p(kHelperPath, path);
  const std::filesystem::path in = dir.path() / (streams + ".in");
  testing::WriteFileBytes(in, "");
  return testing::StartProgram(testing::ThisProgram(), {"--gtest_filter=Helper.Run"}, in,
                               dir.path() / (streams + ".out"), dir.path() / (streams + ".err"));
}

void End(HANDLE process) {
  TerminateProcess(process, 1);
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
}

TEST(WindowsFiles, AFileHeldOpenByAnotherProcessFailsClearlyOrIsSavedWhole) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string original = "[a]\r\nk=1\r\n";
  WriteBytes(path, original);
  HANDLE helper = StartHelper(dir, "hold", path);
  ASSERT_NE(helper, nullptr);
  for (int i = 0; i < 600 && !std::filesystem::exists(PathOf(path + ".held")); ++i) Sleep(50);
  ASSERT_TRUE(std::filesystem::exists(PathOf(path + ".held"))) << "the helper did not start";
  std::filesystem::remove(PathOf(path + ".held"));

  const SaveResult saved = ConfigFile(path).Write("a", "k", "2");
  if (saved) {
    EXPECT_EQ(ReadBytes(path), "[a]\r\nk=2\r\n");
  } else {
    EXPECT_EQ(saved.fault, ConfigFault::kFileAccess);
    EXPECT_NE(SaveFailureText(saved).find(path), std::string::npos);
    EXPECT_EQ(ReadBytes(path), original);
  }
  End(helper);
  for (const char* name : {"helper.in", "helper.out", "helper.err"})
    std::filesystem::remove(dir.path() / name);
  ExpectNoStrayFiles(dir);
}

TEST(WindowsFiles, AReadOnlyFileIsReadButNotSaved) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string original = "[a]\r\nk=1\r\n";
  WriteBytes(path, original);
  ASSERT_TRUE(SetFileAttributesW(platform::Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
  ConfigFile config(path);
  EXPECT_EQ(config.Read("a", "k"), "1");
  const SaveResult saved = config.Write("a", "k", "2");
  EXPECT_EQ(saved.fault, ConfigFault::kFileAccess);
  EXPECT_EQ(saved.path, path);
  EXPECT_EQ(config.ReplaceSection("a", {}).fault, ConfigFault::kFileAccess);
  EXPECT_EQ(ReadBytes(path), original);
  SetFileAttributesW(platform::Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
  ExpectNoStrayFiles(dir);
}

TEST(WindowsFiles, AFolderNamedWithChineseCharactersAndASpace) {
  TempDir dir;
  const std::string folder = dir.file("单位 换算");
  std::filesystem::create_directory(PathOf(folder));
  const std::string path = folder + "\\config.dat";
  WriteBytes(path, testing::Gbk("[按钮的命名]\r\nunit1=长度\r\n"));

  const ConfigLocation location = LocateConfig(folder);
  EXPECT_EQ(location.place, ConfigPlace::kPortable);
  EXPECT_EQ(location.path, path);
  ConfigFile config(location.path);
  EXPECT_EQ(config.Read("按钮的命名", "unit1"), "长度");
  // A leftover of a writer that is gone (no process has this id) goes at the next save.
  const std::string leftover = path + ".tmp4294967290_1_1";
  WriteBytes(leftover, "left");
  ASSERT_TRUE(config.Write("unit1", "2", "米,1"));
  ASSERT_TRUE(config.ReplaceSection("unit2", {{"52", "平方米,1"}}));
  EXPECT_EQ(config.Read("unit1", "2"), "米,1");
  EXPECT_EQ(config.Read("unit2", "52"), "平方米,1");
  EXPECT_FALSE(std::filesystem::exists(PathOf(leftover)));
  EXPECT_TRUE(std::filesystem::exists(PathOf(path + ".lock")));
}

// Writers ended at any moment of their saves: every later read finds one whole version, and the
// next save removes what the ended writers left.
TEST(WindowsFiles, TerminateProcessDuringASaveLosesNoVersion) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string pad(3u << 20, 'p');
  WriteBytes(path, "[a]\r\nk=0\r\n[pad]\r\np=" + pad + "\r\n");
  std::mt19937 random(11);
  for (int round = 0; round < 30; ++round) {
    HANDLE helper = StartHelper(dir, "save", path);
    ASSERT_NE(helper, nullptr);
    Sleep(150 + random() % 400);  // the helper's start under Wine takes a good part of this
    End(helper);
    const ConfigSnapshot snapshot = ConfigFile(path).Load();
    const std::string k = snapshot.Read("a", "k");
    if (k != "0") {
      const std::size_t marks = k.size() - k.find('#');
      ASSERT_NE(k.find('#'), std::string::npos) << "round " << round << ": " << k;
      ASSERT_EQ(marks, std::stoi(k) % 2 ? 1u : 200000u) << "round " << round << ": torn";
    }
    ASSERT_TRUE(snapshot.Read("pad", "p") == pad) << "round " << round << ": the rest torn";
  }
  ASSERT_TRUE(ConfigFile(path).Write("a", "done", "1"));
  for (const char* name : {"helper.in", "helper.out", "helper.err"})
    std::filesystem::remove(dir.path() / name);
  ExpectNoStrayFiles(dir);
}

// kWriters helper processes saving keys of their own at once, taking turns at the file's own name
// and another name of it: no key may be lost.
void ExpectKeysOfWritersThroughTwoNames(const TempDir& dir, const std::string& real,
                                        const std::string& other) {
  std::vector<HANDLE> writers;
  for (int w = 0; w < testing::kWriters; ++w) {
    const std::string task = "keys" + std::to_string(w);
    writers.push_back(
        StartHelper(dir, task.c_str(), w % 2 ? other : real, "helper" + std::to_string(w)));
    ASSERT_NE(writers.back(), nullptr);
  }
  for (HANDLE writer : writers) {
    WaitForSingleObject(writer, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(writer, &code);
    CloseHandle(writer);
    EXPECT_EQ(code, 0u) << "a save failed";
  }
  testing::ExpectEveryKey(real);
}

TEST(WindowsFiles, WritersInProcessesThroughTwoSpellingsLoseNoKey) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "b" / "sub");
  const std::string real = Utf8(dir.path() / "b" / "config.dat");
  WriteBytes(real, "[zzz]\r\nend=1\r\n");
  ExpectKeysOfWritersThroughTwoNames(dir, real, Utf8(dir.path() / "b") + "\\sub\\..\\CONFIG.DAT");
}

// Through a link the lock is the real file's too, and the link stays a link.
TEST(WindowsFiles, WritersThroughALinkAndTheFileLoseNoKey) {
  TempDir dir;
  const std::filesystem::path a = dir.path() / "a", b = dir.path() / "b";
  std::filesystem::create_directory(a);
  std::filesystem::create_directory(b);
  const std::string real = Utf8(b / "config.dat"), link = Utf8(a / "config.dat");
  WriteBytes(real, "[zzz]\r\nend=1\r\n");
  constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  const std::wstring from = platform::Wide(link), to = platform::Wide(real);
  if (!CreateSymbolicLinkW(from.c_str(), to.c_str(), kUnprivileged) &&
      !CreateSymbolicLinkW(from.c_str(), to.c_str(), 0))
    GTEST_SKIP() << "no symbolic links here (they need the developer mode or a privilege)";
  const DWORD made = GetFileAttributesW(from.c_str());
  if (made == INVALID_FILE_ATTRIBUTES || (made & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    GTEST_SKIP() << "the system said it made the link but made none (Wine's does so)";
  ExpectKeysOfWritersThroughTwoNames(dir, real, link);
  EXPECT_TRUE(std::filesystem::is_symlink(a / "config.dat"));
  EXPECT_FALSE(std::filesystem::exists(a / "config.dat.lock"));
}

// The POSIX cases of robustness_posix_test.cpp, each group with the reason it has no Windows form.
TEST(PosixOnly, PermissionBitsAndUsers) {
  GTEST_SKIP() << "mode bits and a second user (nobody); the read-only attribute is tested here";
}
TEST(PosixOnly, FifosAndSymbolicLinks) {
  GTEST_SKIP() << "FIFOs do not exist in folders on Windows, and links need privileges there";
}
TEST(PosixOnly, FileSizeLimitAndSigxfsz) { GTEST_SKIP() << "no RLIMIT_FSIZE or SIGXFSZ"; }
TEST(PosixOnly, KilledForkedWriters) {
  GTEST_SKIP() << "fork and SIGKILL; TerminateProcessDuringASave is this system's form";
}
TEST(PosixOnly, ReadOnlyFolderSavedInPlace) {
  GTEST_SKIP() << "a folder that takes no new file needs access lists, which Wine does not keep";
}
TEST(PosixOnly, ProcFiles) { GTEST_SKIP() << "/proc"; }

}  // namespace
}  // namespace varnomel
