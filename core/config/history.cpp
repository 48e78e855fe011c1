#include "core/config/history.h"

#include <algorithm>
#include <utility>

#include "core/catalogue/catalogue.h"
#include "core/config/configfile.h"
#include "core/config/configlocation.h"
#include "core/platform/files.h"
#include "core/text/utf8.h"

namespace varnomel {

namespace {

constexpr std::string_view kColumnsLine =
    "# Varnomel history: seconds since 1970 (UTC), category, unit key, unit name, text as typed\n";
constexpr int kColumns = 5;
// Enough for any moment a user can have typed in (the year 33658 has 12 digits).
constexpr std::size_t kTimeDigits = 12;

void AppendEscaped(std::string_view text, std::string* out) {
  for (const char c : text) {
    switch (c) {
      case '\\':
        *out += "\\\\";
        break;
      case '\t':
        *out += "\\t";
        break;
      case '\n':
        *out += "\\n";
        break;
      case '\r':
        *out += "\\r";
        break;
      default:
        out->push_back(c);
    }
  }
}

// False for an escape HistoryFileText never writes, or text that is not UTF-8.
bool Unescape(std::string_view text, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out->push_back(text[i]);
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\':
        out->push_back('\\');
        break;
      case 't':
        out->push_back('\t');
        break;
      case 'n':
        out->push_back('\n');
        break;
      case 'r':
        out->push_back('\r');
        break;
      default:
        return false;
    }
  }
  for (std::size_t pos = 0; pos < out->size();) {
    const std::size_t at = pos;
    if (NextCodePoint(*out, &pos) == kReplacementCharacter && pos - at == 1) return false;
  }
  return true;
}

bool ReadNumber(std::string_view text, std::size_t maxDigits, std::int64_t* value) {
  if (text.empty() || text.size() > maxDigits) return false;
  std::int64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

bool ReadEntry(std::string_view line, HistoryEntry* entry) {
  std::string_view columns[kColumns];
  int count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    if (count == kColumns) return false;
    columns[count++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  std::int64_t time = 0, category = 0, unit = 0;
  if (count != kColumns || !ReadNumber(columns[0], kTimeDigits, &time) ||
      !ReadNumber(columns[1], 2, &category) || !ReadNumber(columns[2], 4, &unit))
    return false;
  if (category < 1 || category > kCategoryCount ||
      unit <= CategoryStart(static_cast<int>(category)) ||
      unit > CategoryStart(static_cast<int>(category)) + kUnitsPerCategory)
    return false;
  if (columns[4].size() > 2 * kHistoryTextBytes) return false;
  entry->time = time;
  entry->category = static_cast<int>(category);
  entry->unit = static_cast<int>(unit);
  return Unescape(columns[3], &entry->unitName) && !entry->unitName.empty() &&
         Unescape(columns[4], &entry->text) && !entry->text.empty() &&
         entry->text.size() <= kHistoryTextBytes;
}

void KeepNewest(std::vector<HistoryEntry>* entries) {
  if (entries->size() > kHistoryLimit)
    entries->erase(entries->begin(), entries->end() - static_cast<long>(kHistoryLimit));
}

}  // namespace

bool SameConversion(const HistoryEntry& a, const HistoryEntry& b) {
  return a.category == b.category && a.unit == b.unit && a.text == b.text;
}

std::string HistoryFileText(const std::vector<HistoryEntry>& entries) {
  std::string text(kColumnsLine);
  for (const HistoryEntry& e : entries) {
    text += std::to_string(e.time) + '\t' + std::to_string(e.category) + '\t' +
            std::to_string(e.unit) + '\t';
    AppendEscaped(e.unitName, &text);
    text += '\t';
    AppendEscaped(e.text, &text);
    text += '\n';
  }
  return text;
}

HistoryFileRead ReadHistoryText(std::string_view text) {
  HistoryFileRead read;
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    HistoryEntry entry;
    if (ReadEntry(line, &entry))
      read.entries.push_back(std::move(entry));
    else
      read.damagedLines.push_back(number);
  }
  KeepNewest(&read.entries);
  return read;
}

bool AppendToHistory(std::vector<HistoryEntry>* entries, HistoryEntry entry) {
  if (!entries->empty() && SameConversion(entries->back(), entry)) return false;
  entries->push_back(std::move(entry));
  KeepNewest(entries);
  return true;
}

std::string HistoryPathFor(const ConfigFile& config) {
  const std::string path = config.path();
  if (platform::KindOf(path) != platform::PathKind::kRegularFile) return {};
  return PathBesideConfig(path, kHistoryFileName);
}

History::History(std::string path) : path_(std::move(path)) {}

void History::setPath(std::string path) {
  if (path == path_) return;
  // Entries made in memory start a new file; those read from another file are that file's, and
  // the new one is read at the next change. Without a file, what was read stays in memory.
  carry_ = path_.empty() && !entries_.empty();
  if (!path_.empty() && !path.empty()) entries_.clear();
  path_ = std::move(path);
}

bool History::read(std::vector<HistoryEntry>* entries) {
  std::string bytes;
  switch (platform::ReadWholeFile(path_, &bytes)) {
    case platform::ReadResult::kOk: {
      HistoryFileRead read = ReadHistoryText(bytes);
      *entries = std::move(read.entries);
      damagedLines_ = std::move(read.damagedLines);
      unwritten_ = static_cast<int>(damagedLines_.size());
      carry_ = false;
      break;
    }
    case platform::ReadResult::kAbsent:
      *entries = carry_ ? entries_ : std::vector<HistoryEntry>{};
      damagedLines_.clear();
      unwritten_ = 0;
      break;
    case platform::ReadResult::kUnreadable:
      // Never written over: whatever it holds stays for a later run that can read it.
      fault_ = HistoryFault::kUnreadable;
      return false;
  }
  fault_ = HistoryFault::kNone;
  return true;
}

template <typename Change>
bool History::apply(Change change) {
  if (path_.empty()) return change(&entries_);
  const platform::FileLock lock(path_ + ".lock");
  std::vector<HistoryEntry> entries;
  if (!read(&entries)) return change(&entries_);
  const bool changed = change(&entries);
  entries_ = std::move(entries);
  if (!changed) return false;
  const bool written = lock.locked() && (entries_.empty() ? platform::RemoveFile(path_)
                                                          : platform::ReplaceFileAtomically(
                                                                path_, HistoryFileText(entries_)));
  if (!written) {
    fault_ = HistoryFault::kNotWritten;
    return true;
  }
  carry_ = false;
  dropped_ += unwritten_;
  unwritten_ = 0;
  damagedLines_.clear();
  return true;
}

void History::load() {
  // A reader needs no lock: every write replaces the whole file in one step.
  std::vector<HistoryEntry> entries;
  if (!path_.empty() && read(&entries)) entries_ = std::move(entries);
}

bool History::add(const HistoryEntry& entry) {
  return apply(
      [&entry](std::vector<HistoryEntry>* entries) { return AppendToHistory(entries, entry); });
}

void History::remove(const HistoryEntry& entry) {
  apply([&entry](std::vector<HistoryEntry>* entries) {
    const auto size = entries->size();
    entries->erase(std::remove(entries->begin(), entries->end(), entry), entries->end());
    return entries->size() != size;
  });
}

void History::clear() {
  apply([](std::vector<HistoryEntry>* entries) {
    entries->clear();
    return true;
  });
}

}  // namespace varnomel
