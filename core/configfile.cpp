#include "core/configfile.h"

#include <functional>
#include <optional>

#include "core/ini/document.h"
#include "core/ini/index.h"
#include "core/numbertext.h"
#include "core/platform/files.h"
#include "core/textops.h"

namespace varnomel {

namespace {

// Read-modify-write under the lock file, so that concurrent writers lose no key. `edit` returns
// false when the file cannot take the change; the file is then left as it is.
bool Modify(const std::string& path, const std::function<bool(ini::Document&)>& edit) {
  platform::FileLock lock(path + ".lock");
  if (!lock.locked()) return false;
  std::string before;
  switch (platform::ReadWholeFile(path, &before)) {
    case platform::ReadResult::kOk:
      if (!platform::IsWritableFile(path)) return false;
      break;
    case platform::ReadResult::kAbsent:
      before.clear();
      break;
    case platform::ReadResult::kUnreadable:
      return false;  // replacing what we cannot read would lose it
  }
  ini::Document doc(before);
  if (!edit(doc)) return false;
  if (doc.bytes() == before) return true;  // nothing to do, and nothing to fail
  return platform::ReplaceFileAtomically(path, doc.bytes());
}

}  // namespace

std::string ProgramDirectory() {
  // The program's folder cannot change while it runs, so the system is asked once per process.
  static const std::string directory = platform::ExecutableDirectory();
  return directory;
}

std::string DefaultConfigPath() {
  std::string dir = ProgramDirectory();
  if (dir.empty() || dir.back() != platform::kPathSeparator)
    dir.push_back(platform::kPathSeparator);
  return dir + "config.dat";
}

ConfigFile::ConfigFile() = default;

ConfigFile::ConfigFile(std::string path) : path_(std::move(path)) {}

std::string ConfigFile::path() const { return path_.empty() ? DefaultConfigPath() : path_; }

struct ConfigSnapshot::Data {
  explicit Data(std::string bytes) : index(std::move(bytes)) {}
  ini::Index index;
};

ConfigSnapshot::ConfigSnapshot() = default;
ConfigSnapshot::~ConfigSnapshot() = default;
ConfigSnapshot::ConfigSnapshot(const ConfigSnapshot&) = default;
ConfigSnapshot& ConfigSnapshot::operator=(const ConfigSnapshot&) = default;

ConfigSnapshot ConfigFile::Load() const {
  ConfigSnapshot snapshot;
  std::string bytes;
  if (platform::ReadWholeFile(path(), &bytes) == platform::ReadResult::kOk && !bytes.empty())
    snapshot.data_ = std::make_shared<const ConfigSnapshot::Data>(std::move(bytes));
  return snapshot;
}

ConfigSnapshot ConfigSnapshot::FromBytes(std::string bytes) {
  ConfigSnapshot snapshot;
  if (!bytes.empty()) snapshot.data_ = std::make_shared<const Data>(std::move(bytes));
  return snapshot;
}

bool ConfigSnapshot::isUtf8() const { return data_ && data_->index.utf8(); }

std::string ConfigSnapshot::Read(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  if (!data_) return std::string(fallback);
  std::optional<std::string> value =
      data_->index.find(text::TrimBlanks(section), text::TrimBlanks(key));
  return value ? std::move(*value) : std::string(fallback);
}

std::string ConfigFile::Read(std::string_view section, std::string_view key,
                             std::string_view fallback) const {
  return Load().Read(section, key, fallback);
}

bool ConfigFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  return WriteKeys({{std::string(section), std::string(key), std::string(value)}});
}

bool ConfigFile::ReplaceSection(std::string_view section,
                                const std::vector<std::pair<std::string, std::string>>& entries) {
  section = text::TrimBlanks(section);
  if (!ini::IsValidSectionName(section)) return false;
  ini::Entries trimmed;
  trimmed.reserve(entries.size());
  for (const auto& [key, value] : entries) {
    trimmed.emplace_back(text::TrimBlanks(key), value);
    if (!ini::IsValidKeyName(trimmed.back().first) || !ini::IsValidValue(value)) return false;
  }
  return Modify(path(), [&](ini::Document& doc) { return doc.replaceSection(section, trimmed); });
}

bool ConfigFile::WriteKeys(const std::vector<KeyWrite>& writes) {
  for (const KeyWrite& w : writes)
    if (!ini::IsValidSectionName(text::TrimBlanks(w.section)) ||
        !ini::IsValidKeyName(text::TrimBlanks(w.key)) || !ini::IsValidValue(w.value))
      return false;
  if (writes.empty()) return true;
  return Modify(path(), [&](ini::Document& doc) {
    for (const KeyWrite& w : writes)
      if (!doc.setKey(text::TrimBlanks(w.section), text::TrimBlanks(w.key), w.value)) return false;
    return true;
  });
}

}  // namespace varnomel
