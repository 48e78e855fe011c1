#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <functional>
#include <string>

#include "core/config/configfile.h"
#include "core/config/configlocation.h"
#include "core/platform/files.h"
#include "core/text/gbk.h"
#include "messages/savetext.h"
#include "tests/config/testfiles.h"

namespace varnomel {
namespace {

using messages::SaveFailureText;
using messages::SaveNoticeText;
using testing::Gbk;
using testing::ReadBytes;
using testing::TempDir;
using testing::Utf8;
using testing::WriteBytes;

// ---------------------------------------------------------------------------------------------
// Reading: the file's text (UTF-8 here, stored as GBK unless `raw`) and what one read gives.

struct ReadCase {
  const char* name;
  std::string file;
  std::string section, key, fallback, expected;
  bool raw = false;  // store `file` byte for byte instead of converting it to GBK
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

// The same bytes behind a long comment and a hundred thousand headers of sections without keys,
// which the index passes over: the answers must not change.
std::string BehindManyEmptySections(std::string_view bytes) {
  const std::string_view mark = "\xEF\xBB\xBF";
  const size_t keep = bytes.substr(0, mark.size()) == mark ? mark.size() : 0;
  std::string padding = "; " + std::string(1u << 20, 'x') + "\n";
  for (int i = 0; i < 100000; ++i)
    padding += i % 2 ? "[pad]\n" : "[pad" + std::to_string(i) + "]\n";
  return std::string(bytes.substr(0, keep)) + padding + std::string(bytes.substr(keep));
}

TEST_P(IniRead, GivesTheValueOrTheFallback) {
  const ReadCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string bytes = c.raw ? c.file : Gbk(c.file);
  WriteBytes(path, bytes);
  EXPECT_EQ(ConfigFile(path).Read(c.section, c.key, c.fallback), c.expected);
  WriteBytes(path, BehindManyEmptySections(bytes));
  EXPECT_EQ(ConfigFile(path).Read(c.section, c.key, c.fallback), c.expected)
      << "behind empty sections";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    ::testing::Values(
        ReadCase{"PlainKey", "[a]\r\nk=v\r\n", "a", "k", "-", "v"},
        ReadCase{"ChineseNames", "[通用设置]\r\n小数保留位数=2\r\n", "通用设置", "小数保留位数", "",
                 "2"},
        ReadCase{"ChineseValueDecoded", "[unit1]\r\n2=米,1\r\n", "unit1", "2", "", "米,1"},
        ReadCase{"SectionCaseIgnored", "[UNIT1]\nk=v\n", "unit1", "k", "", "v"},
        ReadCase{"KeyCaseIgnored", "[a]\nKey=v\n", "a", "kEY", "", "v"},
        ReadCase{"BlanksAroundNamesAndValue", "  [ a ]  \n \t k \t= \t v w \t\n", "a", "k", "",
                 "v w"},
        ReadCase{"QueryNamesTrimmed", "[a]\nk=v\n", " a ", " k ", "", "v"},
        ReadCase{"SemicolonCommentIgnored", "[a]\n;k=1\nk=2\n", "a", "k", "", "2"},
        ReadCase{"HashCommentIgnored", "[a]\n  # k=1\nk=2\n", "a", "k", "", "2"},
        ReadCase{"CommentedHeaderIsNoSection", ";[a]\nk=1\n", "a", "k", "none", "none"},
        ReadCase{"BlankLinesIgnored", "[a]\n\n  \n\t\nk=v\n", "a", "k", "", "v"},
        ReadCase{"FirstDuplicateKeyWins", "[a]\nk=1\nK=2\n", "a", "k", "", "1"},
        ReadCase{"DuplicateSectionsReadAsOne", "[a]\nx=1\n[b]\nk=9\n[A]\nk=2\n", "a", "k", "", "2"},
        ReadCase{"FirstBlockWinsInDuplicateSections", "[a]\nk=1\n[a]\nk=2\n", "a", "k", "", "1"},
        ReadCase{"KeyBeforeAnySectionBelongsToNone", "k=1\n[a]\n", "a", "k", "none", "none"},
        ReadCase{"KeyOfAnotherSection", "[a]\nk=1\n[b]\n", "b", "k", "none", "none"},
        ReadCase{"MissingSection", "[a]\nk=1\n", "z", "k", "0", "0"},
        ReadCase{"EmptyValueIsAValue", "[a]\nk=\n", "a", "k", "fallback", ""},
        ReadCase{"EqualsSignInValue", "[a]\nk=a=b\n", "a", "k", "", "a=b"},
        ReadCase{"LineWithoutEqualsIgnored", "[a]\nk\nk=2\n", "a", "k", "", "2"},
        ReadCase{"EmptyKeyNameIgnored", "[a]\n=1\n", "a", "", "none", "none"},
        ReadCase{"NoFinalLineEnd", "[a]\r\nk=v", "a", "k", "", "v"},
        ReadCase{"MixedLineEnds", "[a]\nx=1\r\nk=v\n", "a", "k", "", "v"},
        ReadCase{"TextAfterHeaderIgnored", "[a] ; the first section\nk=v\n", "a", "k", "", "v"},
        ReadCase{"BracketInSectionName", "[a]b]\nk=v\n", "a]b", "k", "", "v"},
        ReadCase{"UnclosedHeaderIsNoSection", "[a\nk=v\n", "a", "k", "none", "none"},
        ReadCase{"EmptyFile", "", "a", "k", "none", "none"},
        // 0x81 0x41 and 0x81 0x61 are two different characters whose second bytes are "A" and
        // "a": letter case must not make them one name.
        ReadCase{"GbkSecondByteIsNoLetter", "[\x81\x41]\nk=v\n", GbkToUtf8("\x81\x61"), "k", "none",
                 "none", true},
        ReadCase{"GbkSecondByteMatchesItself", "[\x81\x41]\nk=v\n", GbkToUtf8("\x81\x41"), "k", "",
                 "v", true},
        ReadCase{"GbkSecondByteBracket", "[\x81\x5D]\nk=v\n", GbkToUtf8("\x81\x5D"), "k", "", "v",
                 true},
        ReadCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF[单位]\nk=米\n", "单位", "k", "", "米",
                 true},
        ReadCase{"BadGbkBytesReadAsReplacement", "[a]\nk=x\x81\n", "a", "k", "", "x\xEF\xBF\xBD",
                 true},
        // The values of a section are decoded together: a bad last byte of one value must not
        // take the next value's first byte, nor the line end between them, with it.
        ReadCase{"BadGbkByteEndsAValueBeforeAnother", "[a]\nj=x\x81\nk=Ay\n", "a", "j", "",
                 "x\xEF\xBF\xBD", true},
        ReadCase{"ValueAfterOneEndingInABadGbkByte", "[a]\nj=x\x81\nk=Ay\n", "a", "k", "", "Ay",
                 true},
        ReadCase{"ChineseValueAfterAnEmptyOne", "[a]\nj=\nk=米\n", "a", "k", "", "米"},
        ReadCase{"IndentedHeaderLaterInTheFile", "[a]\nk=1\n \t[b]\nk=2\n", "b", "k", "", "2"},
        ReadCase{"BracketEndingAValueStartsNoSection", "[a]\nx=[\nk=1\n[b]\nk=2\n", "a", "k", "",
                 "1"},
        ReadCase{"HeaderAfterALineWithABracket", "[a]\nx=[\n[b]\nk=2\n", "b", "k", "", "2"},
        // 0x81 0x5B is one character whose second byte is "[": it opens no section.
        ReadCase{"GbkSecondByteOpenBracket", "[a]\n\x81[b]\nk=1\n", "a", "k", "", "1", true}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Enough sections, blocks and keys that every name lookup goes through its tables: each key
// reads back from one snapshot, the first of a duplicate wins, and a section that stands twice
// reads as one.
TEST(IniRead, EveryKeyOfALargeFileReadsBack) {
  std::string file;
  for (int block = 0; block < 2; ++block)
    for (int s = 0; s < 60; ++s) {
      file += (block == 0 ? "[Section" : "[section") + std::to_string(s) + "]\r\n";
      for (int k = 0; k < 30; ++k)
        file += "键" + std::to_string(k + 15 * block) + "=值" + std::to_string(s) + "_" +
                std::to_string(k + 15 * block) + (block == 0 ? "" : "_later") + "\r\n";
    }
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, Gbk(file));
  const ConfigSnapshot snapshot = ConfigFile(path).Load();
  for (int s = 59; s >= 0; --s)
    for (int k = 0; k < 45; ++k) {
      const std::string expected =
          "值" + std::to_string(s) + "_" + std::to_string(k) + (k < 30 ? "" : "_later");
      EXPECT_EQ(snapshot.Read("SECTION" + std::to_string(s), "键" + std::to_string(k)), expected);
    }
  EXPECT_EQ(snapshot.Read("section60", "键0", "none"), "none");
  EXPECT_EQ(snapshot.Read("section0", "键45", "none"), "none");
}

TEST(IniRead, MissingFileGivesTheFallback) {
  TempDir dir;
  const ConfigFile config(dir.file("config.dat"));
  EXPECT_EQ(config.Read("a", "k", "0"), "0");
  EXPECT_EQ(config.Read("a", "k"), "");
}

TEST(IniRead, UnencodableQueryIsAbsentInAGbkFile) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, "[a]\nk=v\n? =x\n");
  EXPECT_EQ(ConfigFile(path).Read("a", "\xF0\x9F\x98\x80", "none"), "none");
}

// ---------------------------------------------------------------------------------------------
// Writing: the file before (exact bytes; nullptr: no file), one change, the file after.

using Change = std::function<SaveResult(ConfigFile&)>;

struct WriteCase {
  const char* name;
  const char* before;
  Change change;
  std::string after;
};

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyWhatItMust) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("config.dat");
  if (c.before) WriteBytes(path, c.before);
  ConfigFile config(path);
  ASSERT_TRUE(c.change(config));
  EXPECT_EQ(ReadBytes(path), c.after);
}

Change Set(std::string section, std::string key, std::string value) {
  return [=](ConfigFile& c) { return c.Write(section, key, value); };
}
// A section is removed by replacing it with no entries.
Change Remove(std::string section) {
  return [=](ConfigFile& c) { return c.ReplaceSection(section, {}); };
}
Change Replace(std::string section, std::vector<std::pair<std::string, std::string>> entries) {
  return [=](ConfigFile& c) { return c.ReplaceSection(section, entries); };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    ::testing::Values(
        WriteCase{"NewFileUsesCrLf", nullptr, Set("a", "k", "v"), "[a]\r\nk=v\r\n"},
        WriteCase{"ExistingKeyKeepsItsLineEnd", "[a]\nk=1\nz=2\n", Set("a", "k", "9"),
                  "[a]\nk=9\nz=2\n"},
        WriteCase{"OtherLinesKeptByteForByte", "; top\r\n[a]\r\n  k = 1 \r\n# c\r\n  junk line\r\n",
                  Set("a", "k", "2"), "; top\r\n[a]\r\nk=2\r\n# c\r\n  junk line\r\n"},
        WriteCase{"NewKeyAfterTheLastKeyBeforeBlankLines", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n",
                  Set("a", "k", "v"), "[a]\r\nx=1\r\nk=v\r\n\r\n[b]\r\ny=2\r\n"},
        WriteCase{"NewKeyInAnEmptySection", "[a]\n[b]\n", Set("a", "k", "v"), "[a]\nk=v\n[b]\n"},
        WriteCase{"NewSectionAtTheEnd", "[a]\nx=1\n", Set("b", "k", "v"), "[a]\nx=1\n\n[b]\nk=v\n"},
        WriteCase{"NewSectionAfterATrailingBlankLine", "[a]\nx=1\n\n", Set("b", "k", "v"),
                  "[a]\nx=1\n\n[b]\nk=v\n"},
        WriteCase{"LastLineWithoutLineEnd", "[a]\nx=1", Set("a", "k", "v"), "[a]\nx=1\nk=v\n"},
        WriteCase{"SectionMatchedWithoutCase", "[UNIT1]\nK=1\n", Set("unit1", "k", "2"),
                  "[UNIT1]\nK=2\n"},
        WriteCase{"FirstOfDuplicateKeysChanges", "[a]\nk=1\nk=2\n", Set("a", "k", "3"),
                  "[a]\nk=3\nk=2\n"},
        WriteCase{"KeyInALaterBlockOfTheSection", "[a]\nx=1\n[b]\n[a]\nk=1\n", Set("a", "k", "2"),
                  "[a]\nx=1\n[b]\n[a]\nk=2\n"},
        WriteCase{"EmptyValue", "[a]\nk=1\n", Set("a", "k", ""), "[a]\nk=\n"},
        WriteCase{"ChineseWrittenAsGbk", nullptr, Set("按钮的命名", "unit1", "长度"),
                  Gbk("[按钮的命名]\r\nunit1=长度\r\n")},
        WriteCase{"Utf8FileStaysUtf8WithItsMark", "\xEF\xBB\xBF[a]\nk=1\n", Set("a", "名", "米"),
                  "\xEF\xBB\xBF[a]\nk=1\n名=米\n"},
        WriteCase{"RemovedSectionKeepsCommentsBeforeTheNext",
                  "[a]\nx=1\n[b]\ny=2\n; about c\n[c]\nz=3\n", Remove("B"),
                  "[a]\nx=1\n; about c\n[c]\nz=3\n"},
        WriteCase{"RemovedSectionLosesEveryBlock", "[b]\n1=x\n[a]\nx=1\n[b]\n2=y\n", Remove("b"),
                  "[a]\nx=1\n"},
        WriteCase{"RemovedSectionLastInFile", "[a]\nx=1\n\n[b]\ny=2", Remove("b"), "[a]\nx=1\n\n"},
        WriteCase{"RemovingAMissingSectionChangesNothing", "[a]\nx=1\n", Remove("z"), "[a]\nx=1\n"},
        WriteCase{"ReplaceSectionInPlace", "[a]\nx=1\n[u]\n1=old\n2=old\n\n[z]\n",
                  Replace("u", {{"5", "e"}, {"6", "f"}}), "[a]\nx=1\n[u]\n5=e\n6=f\n\n[z]\n"},
        WriteCase{"ReplaceSectionDropsLaterBlocks", "[u]\n1=a\n[z]\n[u]\n2=b\n",
                  Replace("u", {{"3", "c"}}), "[u]\n3=c\n[z]\n"},
        WriteCase{"ReplaceMissingSectionAppends", "[a]\r\n", Replace("u", {{"3", "c"}}),
                  "[a]\r\n\r\n[u]\r\n3=c\r\n"},
        WriteCase{"ReplaceWithNothingDeletes", "[a]\nx=1\n[u]\n1=a\n", Replace("u", {}),
                  "[a]\nx=1\n"},
        WriteCase{"SeveralKeysAtOnce", "[a]\nx=1\n",
                  [](ConfigFile& c) {
                    return c.WriteKeys({{"a", "x", "2"}, {"b", "y", "3"}, {"a", "z", "4"}});
                  },
                  "[a]\nx=2\nz=4\n\n[b]\ny=3\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(IniWrite, ReadsBackWhatItWrote) {
  TempDir dir;
  ConfigFile config(dir.file("config.dat"));
  ASSERT_TRUE(config.Write("通用设置", "跨度", "12px"));
  ASSERT_TRUE(config.Write("unit2", "52", "米,1"));
  EXPECT_EQ(config.Read("通用设置", "跨度"), "12px");
  EXPECT_EQ(config.Read("UNIT2", "52"), "米,1");
  ASSERT_TRUE(config.Write("unit2", "52", "厘米,100"));
  EXPECT_EQ(config.Read("unit2", "52"), "厘米,100");
  ASSERT_TRUE(config.ReplaceSection("unit2", {}));
  EXPECT_EQ(config.Read("unit2", "52", "gone"), "gone");
  EXPECT_EQ(config.Read("通用设置", "跨度"), "12px");
}

TEST(IniWrite, RemovingInAMissingFileCreatesNoFile) {
  TempDir dir;
  ConfigFile config(dir.file("config.dat"));
  EXPECT_TRUE(config.ReplaceSection("unit1", {}));
  EXPECT_FALSE(std::filesystem::exists(dir.file("config.dat")));
}

#ifndef _WIN32
TEST(IniWrite, UnchangedValueLeavesTheFileAlone) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, "[a]\nk=1\n");
  struct stat before, after;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_TRUE(ConfigFile(path).Write("a", "k", "1"));
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
}
#else
TEST(IniWrite, UnchangedValueLeavesTheFileAlone) {
  GTEST_SKIP() << "tells a replaced file by its inode number, which Windows does not give";
}
#endif

// Each refusal names its reason, and the file stays as it was.
TEST(IniWrite, RefusesTextsThatWouldNotReadBack) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string original = "[a]\r\nk=1\r\n";
  WriteBytes(path, original);
  ConfigFile config(path);
  const ConfigFault name = ConfigFault::kNameNotStorable, text = ConfigFault::kTextWouldNotReadBack;
  const struct {
    SaveResult result;
    ConfigFault expected;
  } cases[] = {
      // A line break in a value would let it add keys or sections of its own.
      {config.Write("a", "k", "1\r\n[通用设置]\r\n是否千位分隔=1"), text},
      {config.Write("a", "k", "1\n2"), text},
      {config.Write("a\nb", "k", "1"), name},
      {config.Write("a", "k=x", "1"), name},
      {config.Write("a", "", "1"), name},
      {config.Write("a", ";k", "1"), name},
      {config.Write("a", "[k", "1"), name},
      {config.Write("", "k", "1"), name},
      {config.Write("a", "k", "bad \xC3"), text},
      {config.ReplaceSection("a", {{"1", "x\ny"}}), text},
      {config.WriteKeys({{"a", "j", "fine"}, {"a", "k", "not\nfine"}}), text},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].result.fault, cases[i].expected) << "case " << i;
    EXPECT_FALSE(SaveFailureText(cases[i].result).empty()) << "case " << i;
  }
  EXPECT_EQ(ReadBytes(path), original);
}

// ---------------------------------------------------------------------------------------------
// A GBK file and a text GBK cannot hold.

TEST(IniEncoding, GbkFileTurnsUtf8RatherThanLoseAText) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, Gbk("; 单位\r\n[unit1]\r\n2=米,1\r\n"));
  ConfigFile config(path);
  const SaveResult saved = config.Write("unit1", "3", "微米 µm,1000000");  // U+00B5: not GBK
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved.switchedToUtf8);
  EXPECT_EQ(saved.character, "µ");
  EXPECT_NE(SaveNoticeText(saved).find("µ"), std::string::npos);
  // The file is UTF-8 now: a second such save switches nothing and says nothing.
  const SaveResult again = config.Write("unit1", "4", "€µ,1");
  EXPECT_FALSE(again.switchedToUtf8);
  EXPECT_EQ(SaveNoticeText(again), "");
  ASSERT_TRUE(config.ReplaceSection("unit1", {{"2", "米,1"}, {"3", "微米 µm,1000000"}}));
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF; 单位\r\n[unit1]\r\n2=米,1\r\n3=微米 µm,1000000\r\n");
  EXPECT_EQ(config.Read("unit1", "2"), "米,1");
  EXPECT_EQ(config.Read("unit1", "3"), "微米 µm,1000000");
}

TEST(IniEncoding, FileWithBytesThatAreNotGbkIsNotReencoded) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  const std::string original = "[unit1]\r\n2=m\x81\x7F,1\r\n";
  WriteBytes(path, original);
  ConfigFile config(path);
  const SaveResult refused = config.Write("unit1", "3", "a😀,1");
  EXPECT_EQ(refused.fault, ConfigFault::kCharacterNotStorable);
  EXPECT_EQ(refused.character, "😀");
  EXPECT_NE(SaveFailureText(refused).find("😀"), std::string::npos);
  EXPECT_EQ(ReadBytes(path), original);
  ASSERT_TRUE(config.Write("unit1", "3", "米,1"));  // GBK can hold this one
  EXPECT_EQ(ReadBytes(path), original + Gbk("3=米,1\r\n"));
}

TEST(IniEncoding, RemovingAnUnencodableSectionChangesNothing) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, "[a]\nk=1\n");
  EXPECT_TRUE(ConfigFile(path).ReplaceSection("😀", {}));
  EXPECT_EQ(ReadBytes(path), "[a]\nk=1\n");
}

// ---------------------------------------------------------------------------------------------
// Every read sees the file as it is now.

TEST(IniFreshness, SeesAnEditThatKeepsSizeAndModificationTime) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, "[a]\nk=1\n");
  ConfigFile config(path);
  ASSERT_EQ(config.Read("a", "k"), "1");
  const auto written = std::filesystem::last_write_time(testing::PathOf(path));
  // Rewritten in place, as an editor may do, and the old modification time put back.
  WriteBytes(path, "[a]\nk=2\n");
  std::filesystem::last_write_time(testing::PathOf(path), written);
  EXPECT_EQ(config.Read("a", "k"), "2");
}

TEST(IniFreshness, SeesWritesOfAnotherConfigFileObject) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  ConfigFile reader(path), writer(path);
  EXPECT_EQ(reader.Read("a", "k", "none"), "none");
  ASSERT_TRUE(writer.Write("a", "k", "1"));
  EXPECT_EQ(reader.Read("a", "k"), "1");
  std::filesystem::remove(path);
  EXPECT_EQ(reader.Read("a", "k", "none"), "none");
}

// ---------------------------------------------------------------------------------------------

// The rule of where config.dat lives, on a temporary prefix: <prefix>/bin is the program's
// folder, <prefix>/share/varnomel the installed catalogue's, and the user's folder is fresh.
class Location : public ::testing::Test {
 protected:
  Location() {
    std::filesystem::create_directories(dir_.path() / "bin");
    std::filesystem::create_directories(dir_.path() / "share" / "varnomel");
  }
  const std::string& bin() const { return bin_; }

  TempDir dir_;
  const std::string bin_ = dir_.file("bin");
  const std::string shipped_ = Utf8(dir_.path() / "share" / "varnomel" / "config.dat");
#ifdef _WIN32
  const testing::ScopedEnv user_{"APPDATA", dir_.file("user")};
#else
  const testing::ScopedEnv user_{"XDG_CONFIG_HOME", dir_.file("user")};
#endif
  const std::string copy_ = Utf8(dir_.path() / "user" / "varnomel" / "config.dat");
};

TEST_F(Location, PortableInstalledOrNone) {
  ConfigLocation where = LocateConfig(bin());
  EXPECT_EQ(where.place, ConfigPlace::kNone);
  EXPECT_EQ(where.path, Utf8(dir_.path() / "bin" / "config.dat"));
  EXPECT_TRUE(SeedConfig(where));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "user"));

  WriteBytes(shipped_, "[a]\r\nk=shipped\r\n");
  where = LocateConfig(bin());
  EXPECT_EQ(where.place, ConfigPlace::kInstalled);
  EXPECT_EQ(where.path, copy_);
  EXPECT_EQ(where.shipped, shipped_);
  // Until the copy is made, the shipped catalogue is what reads, and a first save starts from it.
  EXPECT_EQ(ConfigFile(where.path, where.shipped).Read("a", "k"), "shipped");

  WriteBytes(Utf8(dir_.path() / "bin" / "config.dat"), "[a]\r\nk=beside\r\n");
  where = LocateConfig(bin());
  EXPECT_EQ(where.place, ConfigPlace::kPortable);
  EXPECT_EQ(ConfigFile(where.path).Read("a", "k"), "beside");
}

TEST_F(Location, TheUsersCopyIsMadeOnceAndNeverOverwritten) {
  WriteBytes(shipped_, "[a]\r\nk=shipped\r\n");
  const ConfigLocation where = LocateConfig(bin());
  ASSERT_TRUE(SeedConfig(where));
  EXPECT_EQ(ReadBytes(copy_), "[a]\r\nk=shipped\r\n");
  ASSERT_TRUE(ConfigFile(where.path, where.shipped).Write("a", "k", "mine"));
  WriteBytes(shipped_, "[a]\r\nk=a newer release\r\n");
  EXPECT_TRUE(SeedConfig(where));
  EXPECT_EQ(ConfigFile(where.path, where.shipped).Read("a", "k"), "mine");
  // The one-step creation itself never replaces a file, and leaves no temporary one.
  platform::Fault why = platform::Fault::kOther;
  EXPECT_FALSE(platform::CreateFileAtomically(copy_, "other", &why));
  EXPECT_EQ(why, platform::Fault::kNone);
  EXPECT_EQ(ConfigFile(where.path).Read("a", "k"), "mine");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path() / "user" / "varnomel"),
                          std::filesystem::directory_iterator()),
            2);  // the copy and its lock
}

// Without a copy and without a folder for one, a first save still starts from the shipped
// catalogue, so that it keeps the units.
TEST_F(Location, AFirstSaveStartsFromTheShippedCatalogue) {
  WriteBytes(shipped_, "[a]\r\nk=shipped\r\n");
  const ConfigLocation where = LocateConfig(bin());
  std::filesystem::create_directories(dir_.path() / "user" / "varnomel");
  ConfigFile config(where.path, where.shipped);
  ASSERT_TRUE(config.Write("b", "j", "1"));
  EXPECT_EQ(ReadBytes(copy_), "[a]\r\nk=shipped\r\n\r\n[b]\r\nj=1\r\n");
}

TEST(ConfigPath, LiesBesideTheExecutable) {
  const std::string dir = ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_NE(dir.back(), platform::kPathSeparator);
#ifndef _WIN32
  EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").parent_path().string(), dir);
#endif
  EXPECT_EQ(DefaultConfigPath(), dir + platform::kPathSeparator + "config.dat");
  EXPECT_EQ(ConfigFile().path(), DefaultConfigPath());
  EXPECT_EQ(ConfigFile("/x/y.dat").path(), "/x/y.dat");
}

}  // namespace
}  // namespace varnomel
