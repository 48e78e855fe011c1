#pragma once
// The history of conversions: each quantity the user finished typing into a field, with its
// category, the unit of that field and the moment, so that it can be typed back. It is kept in
// history.txt beside config.dat (UTF-8, one tab-separated line per entry, oldest first), or in
// memory only while no config.dat is in use, as the rates are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnomel {

class ConfigFile;

// The newest entries kept; an older one goes when a new one comes.
inline constexpr std::size_t kHistoryLimit = 500;
inline constexpr std::string_view kHistoryFileName = "history.txt";
// Longer texts are no quantity a field reads (200 characters of at most 4 bytes), so a line that
// holds one is damaged.
inline constexpr std::size_t kHistoryTextBytes = 800;

struct HistoryEntry {
  std::int64_t time = 0;  // seconds since 1970-01-01 00:00 UTC
  int category = 0;       // 1 ... 32
  int unit = 0;           // the global index of the unit whose field it was typed into
  // That unit's name then: the entry still says what it was, and finds its unit, after the unit
  // manager moved or deleted units.
  std::string unitName;
  std::string text;  // as typed

  bool operator==(const HistoryEntry&) const = default;
};

// The duplicate rule: the same text in the same unit's field, whenever typed.
bool SameConversion(const HistoryEntry& a, const HistoryEntry& b);

// The text of history.txt for the entries, oldest first: a comment line naming the columns, then
// time, category, unit, unit name and text, tab-separated, with "\" "\t" "\n" "\r" in the texts
// written as \\ \t \n \r.
std::string HistoryFileText(const std::vector<HistoryEntry>& entries);

struct HistoryFileRead {
  std::vector<HistoryEntry> entries;  // the newest kHistoryLimit, oldest first
  std::vector<int> damagedLines;      // 1-based numbers of the lines skipped
};
// Reads the text line by line: a line that is not an entry as HistoryFileText writes them (a
// wrong count of columns, a number that is none, a unit outside its category, text that is not
// UTF-8 or too long) is skipped and counted; the rest are kept. Blank and comment lines are no
// entries and no damage. A line may end in CR LF.
HistoryFileRead ReadHistoryText(std::string_view text);

// Adds the entry as the newest unless it is the newest entry's conversion again, then keeps the
// newest kHistoryLimit. False when it was not added.
bool AppendToHistory(std::vector<HistoryEntry>* entries, HistoryEntry entry);

// history.txt beside the config.dat in use; empty while there is no config.dat, and the history
// is then kept in memory only.
std::string HistoryPathFor(const ConfigFile& config);

enum class HistoryFault {
  kNone,
  kUnreadable,  // the file is there but could not be read: it is left untouched, and the
                // history is kept in memory until it can be
  kNotWritten,  // a change could not be written; it is kept in memory
};

// The history as the window and the command line use it: every change reads the file again
// under its lock, so that two programs lose none of each other's entries, and is written in one
// step (a temporary file renamed over the old one), so that no crash leaves half a file.
class History {
 public:
  History() = default;  // in memory only
  explicit History(std::string path);

  // Where the history is kept from now on; empty for memory only. Entries made in memory go into
  // the file when it does not exist yet.
  void setPath(std::string path);
  const std::string& path() const { return path_; }

  // Reads the file again; in memory only, nothing changes.
  void load();

  const std::vector<HistoryEntry>& entries() const { return entries_; }  // oldest first
  // Damaged lines met in the file in this run: skipped at reading, and gone once the file is
  // written again.
  int damaged() const { return dropped_ + unwritten_; }
  const std::vector<int>& damagedLines() const { return damagedLines_; }  // of the last reading
  HistoryFault fault() const { return fault_; }

  // AppendToHistory; false for a repeat of the newest entry.
  bool add(const HistoryEntry& entry);
  // Removes the entries equal to `entry`.
  void remove(const HistoryEntry& entry);
  // Empties it; the file is removed.
  void clear();

 private:
  // Reads the file into *entries; false, and the fault noted, when it is there but unreadable.
  bool read(std::vector<HistoryEntry>* entries);
  // Under the file's lock: reads it, applies `change` to its entries and, when it changed them,
  // writes them.
  template <typename Change>
  bool apply(Change change);

  std::string path_;
  std::vector<HistoryEntry> entries_;
  bool carry_ = false;  // the entries were made in memory: a new file starts with them
  int dropped_ = 0;     // damaged lines left out of a file written since
  int unwritten_ = 0;   // damaged lines of the last reading, still in the file
  std::vector<int> damagedLines_;
  HistoryFault fault_ = HistoryFault::kNone;
};

}  // namespace varnomel
