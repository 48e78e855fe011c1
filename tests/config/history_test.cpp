// The history of conversions: its file's lines, the duplicate rule, the bound, damaged and
// unreadable files, and memory only while no config.dat is in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/config/configfile.h"
#include "core/config/history.h"
#include "core/config/settings.h"
#include "tests/config/testfiles.h"

namespace varnomel {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

HistoryEntry Entry(std::string text, std::int64_t time = 1767611100, int unit = 14,
                   std::string unitName = "市尺") {
  return {time, CategoryOfUnit(unit), unit, std::move(unitName), std::move(text)};
}

// The text of a file of entries as the program writes them, one line each.
std::string Line(const HistoryEntry& e) {
  const std::string text = HistoryFileText({e});
  return text.substr(text.find('\n') + 1);
}

TEST(HistoryFile, EveryTextReadsBackAsTyped) {
  const std::vector<HistoryEntry> entries = {
      Entry("5尺3寸"),
      Entry("5'11\"", 1767611200, 6, "英尺(ft)"),
      Entry("a\tb\\t\nc\r\\", 1767611300),  // the separators and the escape itself
      Entry("１２３。５", 0, 152, "摄氏度"),
      Entry(std::string(kHistoryTextBytes, 'x'), 4102444800),
  };
  const std::string text = HistoryFileText(entries);
  // One line an entry, after the line that names the columns.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + static_cast<long>(entries.size()));
  const HistoryFileRead read = ReadHistoryText(text);
  EXPECT_EQ(read.entries, entries);
  EXPECT_TRUE(read.damagedLines.empty());
  EXPECT_EQ(Line(entries[0]), "1767611100\t1\t14\t市尺\t5尺3寸\n");
}

struct DamagedLine {
  const char* name;
  std::string line;
};

void PrintTo(const DamagedLine& c, std::ostream* out) { *out << c.line; }

class HistoryDamage : public ::testing::TestWithParam<DamagedLine> {};

TEST_P(HistoryDamage, IsSkippedAndCountedAndTheOthersKept) {
  const HistoryEntry before = Entry("1米75", 100, 2, "米"), after = Entry("3斤", 300, 102, "斤");
  const std::string text = Line(before) + GetParam().line + "\n" + Line(after);
  const HistoryFileRead read = ReadHistoryText(text);
  EXPECT_EQ(read.entries, (std::vector<HistoryEntry>{before, after}));
  EXPECT_EQ(read.damagedLines, std::vector<int>{2});
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HistoryDamage,
    ::testing::Values(DamagedLine{"aColumnMissing", "200\t1\t14\t5尺"},
                      DamagedLine{"aColumnTooMany", "200\t1\t14\t市尺\t5尺\textra"},
                      DamagedLine{"aTimeThatIsNoNumber", "yesterday\t1\t14\t市尺\t5尺"},
                      DamagedLine{"aNegativeTime", "-5\t1\t14\t市尺\t5尺"},
                      DamagedLine{"aTimeTooLong", "1234567890123\t1\t14\t市尺\t5尺"},
                      DamagedLine{"categoryZero", "200\t0\t14\t市尺\t5尺"},
                      DamagedLine{"categoryThirtyThree", "200\t33\t1602\t市尺\t5尺"},
                      DamagedLine{"aUnitOfAnotherCategory", "200\t1\t52\t市尺\t5尺"},
                      DamagedLine{"theCategorysStartIndexAsUnit", "200\t2\t51\t市尺\t5尺"},
                      DamagedLine{"noUnitName", "200\t1\t14\t\t5尺"},
                      DamagedLine{"noText", "200\t1\t14\t市尺\t"},
                      DamagedLine{"anEscapeNeverWritten", "200\t1\t14\t市尺\t5\\q"},
                      DamagedLine{"anEscapeCutOff", "200\t1\t14\t市尺\t5\\"},
                      DamagedLine{"bytesThatAreNoUtf8", "200\t1\t14\t市尺\t5\xff\xfe"},
                      DamagedLine{"aTextTooLong",
                                  "200\t1\t14\t市尺\t" + std::string(kHistoryTextBytes + 1, '1')},
                      DamagedLine{"noTabsAtAll", "garbage"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryFile, BlankAndCommentLinesAndCrLfAreNoDamage) {
  const std::string text = "# a note\r\n\r\n" + std::string("7\t1\t2\t米\t1\r\n") + "\n";
  const HistoryFileRead read = ReadHistoryText(text);
  EXPECT_EQ(read.entries, std::vector<HistoryEntry>{Entry("1", 7, 2, "米")});
  EXPECT_TRUE(read.damagedLines.empty());
}

TEST(HistoryRule, TheNewestConversionAgainIsNoNewEntry) {
  std::vector<HistoryEntry> entries;
  EXPECT_TRUE(AppendToHistory(&entries, Entry("5尺3寸", 100)));
  // The same text in the same field later: no second entry, and the first keeps its time.
  EXPECT_FALSE(AppendToHistory(&entries, Entry("5尺3寸", 200)));
  EXPECT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.back().time, 100);
  // The same text in another unit's field, or another text, is another conversion.
  EXPECT_TRUE(AppendToHistory(&entries, Entry("5尺3寸", 300, 15, "市寸")));
  EXPECT_TRUE(AppendToHistory(&entries, Entry("5尺3", 400, 15, "市寸")));
  // Equal to an older entry but not to the newest: a new entry.
  EXPECT_TRUE(AppendToHistory(&entries, Entry("5尺3寸", 500)));
  EXPECT_EQ(entries.size(), 4u);
}

TEST(HistoryRule, TheNewestFiveHundredAreKept) {
  std::vector<HistoryEntry> entries;
  for (int i = 0; i <= static_cast<int>(kHistoryLimit); ++i)
    AppendToHistory(&entries, Entry(std::to_string(i), i));
  ASSERT_EQ(entries.size(), kHistoryLimit);
  EXPECT_EQ(entries.front().text, "1");
  EXPECT_EQ(entries.back().text, std::to_string(kHistoryLimit));

  // A longer file, written by hand or by another version, reads as its newest 500.
  std::string text;
  for (int i = 0; i < 600; ++i) text += Line(Entry(std::to_string(i), i));
  const HistoryFileRead read = ReadHistoryText(text);
  ASSERT_EQ(read.entries.size(), kHistoryLimit);
  EXPECT_EQ(read.entries.front().text, "100");
  EXPECT_TRUE(read.damagedLines.empty());
}

class HistoryOnDisk : public ::testing::Test {
 protected:
  TempDir dir;
  std::string configPath = dir.file("config.dat");
  std::string path = dir.file("history.txt");
};

TEST_F(HistoryOnDisk, IsKeptBesideConfigDatOnlyWhileThereIsOne) {
  const ConfigFile config(configPath);
  EXPECT_EQ(HistoryPathFor(config), "");
  WriteBytes(configPath, "[通用设置]\n");
  EXPECT_EQ(HistoryPathFor(config), path);
}

TEST_F(HistoryOnDisk, EachChangeIsInTheFileForTheNextReader) {
  History window(path), tool(path);
  EXPECT_TRUE(window.add(Entry("5尺3寸", 100)));
  EXPECT_EQ(ReadBytes(path), HistoryFileText({Entry("5尺3寸", 100)}));
  // Another program's entries are read before each change, so that neither loses the other's.
  EXPECT_TRUE(tool.add(Entry("1斤2两", 200, 102, "斤")));
  EXPECT_TRUE(window.add(Entry("3米", 300, 2, "米")));
  tool.load();
  EXPECT_EQ(tool.entries(), window.entries());
  ASSERT_EQ(window.entries().size(), 3u);
  // A repeat of the newest, made by either, writes nothing.
  EXPECT_FALSE(tool.add(Entry("3米", 400, 2, "米")));

  window.remove(Entry("1斤2两", 200, 102, "斤"));
  tool.load();
  EXPECT_EQ(tool.entries(),
            (std::vector<HistoryEntry>{Entry("5尺3寸", 100), Entry("3米", 300, 2, "米")}));
  tool.clear();
  EXPECT_FALSE(std::filesystem::exists(testing::PathOf(path)));
  window.load();
  EXPECT_TRUE(window.entries().empty());
  EXPECT_EQ(window.fault(), HistoryFault::kNone);
}

TEST_F(HistoryOnDisk, ADamagedLineIsSkippedAndTheRestKept) {
  WriteBytes(path, Line(Entry("1", 1)) + "1\t1\t1\t\xff\n" + "nonsense\n" + Line(Entry("2", 2)));
  History history(path);
  history.load();
  EXPECT_EQ(history.entries(), (std::vector<HistoryEntry>{Entry("1", 1), Entry("2", 2)}));
  EXPECT_EQ(history.damaged(), 2);
  EXPECT_EQ(history.damagedLines(), (std::vector<int>{2, 3}));
  // The next write keeps every good entry; the damaged lines stay counted for this run.
  EXPECT_TRUE(history.add(Entry("3", 3)));
  EXPECT_EQ(ReadBytes(path), HistoryFileText({Entry("1", 1), Entry("2", 2), Entry("3", 3)}));
  history.load();
  EXPECT_EQ(history.damaged(), 2);
  EXPECT_TRUE(history.damagedLines().empty());
}

TEST_F(HistoryOnDisk, AFileThatCannotBeReadIsNeverWrittenOver) {
  // A folder where the file should be: the system will not read it as a file.
  std::filesystem::create_directory(testing::PathOf(path));
  History history(path);
  EXPECT_TRUE(history.add(Entry("5尺3寸")));
  EXPECT_EQ(history.fault(), HistoryFault::kUnreadable);
  EXPECT_EQ(history.entries().size(), 1u);  // kept in memory for this run
  EXPECT_TRUE(std::filesystem::is_directory(testing::PathOf(path)));
}

TEST_F(HistoryOnDisk, FollowsConfigDatComingAndGoing) {
  History history;
  EXPECT_TRUE(history.add(Entry("1", 1)));
  EXPECT_FALSE(std::filesystem::exists(testing::PathOf(path)));
  // config.dat was made by a save: the history moves beside it with what it holds.
  history.setPath(path);
  EXPECT_TRUE(history.add(Entry("2", 2)));
  EXPECT_EQ(ReadBytes(path), HistoryFileText({Entry("1", 1), Entry("2", 2)}));
  // config.dat gone: what was read stays, and the file is no longer written.
  history.setPath("");
  EXPECT_TRUE(history.add(Entry("3", 3)));
  EXPECT_EQ(history.entries().size(), 3u);
  EXPECT_EQ(ReadBytes(path), HistoryFileText({Entry("1", 1), Entry("2", 2)}));
}

TEST(HistorySetting, IsOnUnlessTurnedOffAndSavedWithTheOptions) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, "[通用设置]\n");
  ConfigFile config(path);
  EXPECT_TRUE(ReadGeneralSettings(config.Load()).history);
  OptionsInput input;
  input.settings.history = false;
  ASSERT_TRUE(SaveOptions(config, input));
  EXPECT_EQ(config.Read(kGeneralSection, kKeyHistory), "0");
  EXPECT_FALSE(ReadGeneralSettings(config.Load()).history);
  EXPECT_FALSE(SettingsAfter(GeneralSettings{}, input).history);
}

}  // namespace
}  // namespace varnomel
