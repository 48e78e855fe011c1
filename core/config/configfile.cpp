#include "core/config/configfile.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

#include "core/config/configlocation.h"
#include "core/config/ini/document.h"
#include "core/config/ini/encoding.h"
#include "core/config/ini/index.h"
#include "core/platform/files.h"
#include "core/text/textops.h"

namespace varnomel {

namespace {

SaveResult Failed(ConfigFault fault, std::string path) {
  SaveResult result;
  result.fault = fault;
  result.path = std::move(path);
  return result;
}

// ---------------------------------------------------------------------------------------------
// The copy that an in-place rewrite keeps in the user's cache folder: its first line names the
// file it belongs to, the rest is the file's new content. It is itself written by an atomic
// replace, so it is either whole or absent; while it exists it is the file's true content.

std::string RecoveryCopyPath(const std::string& path) {
  const std::string cache = UserCacheFolder();
  if (cache.empty()) return {};
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a: one name per file, no folder structure
  for (const unsigned char c : path) hash = (hash ^ c) * 1099511628211u;
  char name[40];
  std::snprintf(name, sizeof name, "recovery-%016llx.dat", static_cast<unsigned long long>(hash));
  return cache + platform::kPathSeparator + name;
}

std::string RecoveryHeader(const std::string& path) {
  return "varnomel recovery copy of " + path + "\n";
}

// The content a recovery copy holds for `path`; false when there is none.
bool ReadRecoveryCopy(const std::string& copy, const std::string& path, std::string* bytes) {
  if (copy.empty() || platform::KindOf(copy) != platform::PathKind::kRegularFile) return false;
  std::string all;
  if (platform::ReadWholeFile(copy, &all) != platform::ReadResult::kOk) return false;
  const std::string header = RecoveryHeader(path);
  if (all.compare(0, header.size(), header) != 0) return false;
  bytes->assign(all, header.size());
  return true;
}

// The file's current content for a read or an edit: the recovery copy's while there is one,
// else the file's, else (absent) the shipped catalogue's.
platform::ReadResult ReadCurrent(const std::string& path, const std::string& shipped,
                                 std::string* bytes, platform::Fault* why, bool* fromCopy) {
  *fromCopy = ReadRecoveryCopy(RecoveryCopyPath(path), path, bytes);
  if (*fromCopy) return platform::ReadResult::kOk;
  platform::ReadResult r = platform::ReadWholeFile(path, bytes, why);
  if (r == platform::ReadResult::kAbsent && !shipped.empty()) {
    r = platform::ReadWholeFile(shipped, bytes, why);
    if (r != platform::ReadResult::kOk) r = platform::ReadResult::kAbsent;
  }
  if (r == platform::ReadResult::kAbsent) bytes->clear();
  return r;
}

// A file that may be written in a folder that may not: the new content goes to the recovery
// copy (flushed), then over the file's own bytes (flushed), and only then is the copy removed.
// One writer at a time, under a lock beside the copy, since none can be made beside the file.
SaveResult SaveInPlace(const std::string& path, const std::string& bytes, bool fromCopy) {
  const std::string copy = RecoveryCopyPath(path);
  const std::string folder = platform::ParentFolder(path);
  if (copy.empty() || !platform::MakeFolders(platform::ParentFolder(copy), true))
    return Failed(ConfigFault::kFolderAccess, folder);
  platform::FileLock lock(copy + ".lock");
  if (!lock.locked()) return Failed(ConfigFault::kFolderAccess, folder);
  std::string old;
  platform::Fault why = platform::Fault::kNone;
  if (platform::ReadWholeFile(path, &old, &why) != platform::ReadResult::kOk)
    return Failed(ToConfigFault(why), path);
  if (!platform::ReplaceFileAtomically(copy, RecoveryHeader(path) + bytes,
                                       platform::NewFileAccess::kOwnerOnly, &why))
    return Failed(
        why == platform::Fault::kDiskFull ? ConfigFault::kDiskFull : ConfigFault::kFolderAccess,
        why == platform::Fault::kDiskFull ? path : folder);
  if (!platform::RewriteInPlace(path, bytes, old, &why)) {
    // The old bytes are back unless the file already held a crashed rewrite: then the copy
    // still holds the one whole content there is, and stays.
    std::string now;
    if (!fromCopy && platform::ReadWholeFile(path, &now) == platform::ReadResult::kOk && now == old)
      platform::RemoveFile(copy);
    return Failed(ToConfigFault(why), path);
  }
  platform::RemoveFile(copy);
  return {};
}

// Read-modify-write under the lock file, so that concurrent writers lose no key. `edit` returns
// false when the file cannot take the change; the file is then left as it is.
SaveResult Modify(const std::string& path, const std::string& shipped,
                  const std::function<bool(ini::Document&)>& edit) {
  // Nothing is opened before the type is known: a FIFO would block the open itself.
  std::uint64_t size = 0;
  const platform::PathKind kind = platform::KindOf(path, &size);
  if (kind == platform::PathKind::kOther) return Failed(ConfigFault::kNotRegularFile, path);
  if (kind == platform::PathKind::kRegularFile && size > platform::kLoadLimit)
    return Failed(ConfigFault::kTooLarge, path);
  const bool exists = kind == platform::PathKind::kRegularFile;

  const std::string lockPath = path + ".lock";
  platform::FileLock lock(lockPath);
  bool inPlace = false;
  if (!lock.locked()) {
    const platform::Fault why = lock.fault();
    if (why == platform::Fault::kNotRegularFile)
      return Failed(ConfigFault::kNotRegularFile, lockPath);
    if (why != platform::Fault::kFolderAccess || !exists)
      return Failed(ToConfigFault(why), platform::ParentFolder(path));
    if (!platform::IsWritableFile(path)) return Failed(ConfigFault::kFileAccess, path);
    inPlace = true;
  }

  std::string before;
  platform::Fault why = platform::Fault::kNone;
  bool fromCopy = false;
  if (ReadCurrent(path, shipped, &before, &why, &fromCopy) == platform::ReadResult::kUnreadable)
    return Failed(ToConfigFault(why), path);  // replacing what we cannot read would lose it
  ini::Document doc(before);
  SaveResult result;
  result.path = path;
  if (!edit(doc)) {
    result.fault = ConfigFault::kCharacterNotStorable;
    result.character = doc.outsideGbk();
    return result;
  }
  result.switchedToUtf8 = doc.switchedToUtf8();
  if (result.switchedToUtf8) result.character = doc.outsideGbk();
  if (doc.bytes() == before && !fromCopy) return result;  // nothing to do, and nothing to fail
  if (exists && !platform::IsWritableFile(path)) return Failed(ConfigFault::kFileAccess, path);

  if (!inPlace) {
    if (platform::ReplaceFileAtomically(path, doc.bytes(), platform::NewFileAccess::kShared,
                                        &why)) {
      if (fromCopy) platform::RemoveFile(RecoveryCopyPath(path));
      return result;
    }
    if (why != platform::Fault::kFolderAccess || !exists)
      return Failed(ToConfigFault(why),
                    why == platform::Fault::kFolderAccess ? platform::ParentFolder(path) : path);
  }
  SaveResult inPlaceResult = SaveInPlace(path, doc.bytes(), fromCopy);
  if (!inPlaceResult) return inPlaceResult;
  return result;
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

ConfigFile::ConfigFile()
    : path_(ProgramConfigLocation().path), shipped_(ProgramConfigLocation().shipped) {}

ConfigFile::ConfigFile(std::string path, std::string shipped)
    : path_(std::move(path)), shipped_(std::move(shipped)) {}

std::string ConfigFile::path() const { return path_; }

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
  snapshot.path_ = path_;
  std::string bytes;
  platform::Fault why = platform::Fault::kNone;
  bool fromCopy = false;
  if (ReadCurrent(path_, shipped_, &bytes, &why, &fromCopy) != platform::ReadResult::kOk) {
    snapshot.fault_ = ToConfigFault(why);
    return snapshot;
  }
  if (!bytes.empty())
    snapshot.data_ = std::make_shared<const ConfigSnapshot::Data>(std::move(bytes));
  return snapshot;
}

ConfigSnapshot ConfigSnapshot::FromBytes(std::string bytes) {
  ConfigSnapshot snapshot;
  if (!bytes.empty()) snapshot.data_ = std::make_shared<const Data>(std::move(bytes));
  return snapshot;
}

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

SaveResult ConfigFile::Write(std::string_view section, std::string_view key,
                             std::string_view value) {
  return WriteKeys({{std::string(section), std::string(key), std::string(value)}});
}

SaveResult ConfigFile::ReplaceSection(
    std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries) {
  section = text::TrimBlanks(section);
  if (!ini::IsValidSectionName(section)) return Failed(ConfigFault::kNameNotStorable, path_);
  ini::Entries trimmed;
  trimmed.reserve(entries.size());
  for (const auto& [key, value] : entries) {
    trimmed.emplace_back(text::TrimBlanks(key), value);
    if (!ini::IsValidKeyName(trimmed.back().first))
      return Failed(ConfigFault::kNameNotStorable, path_);
    if (!ini::IsValidValue(value)) return Failed(ConfigFault::kTextWouldNotReadBack, path_);
  }
  return Modify(path_, shipped_,
                [&](ini::Document& doc) { return doc.replaceSection(section, trimmed); });
}

SaveResult ConfigFile::WriteKeys(const std::vector<KeyWrite>& writes) {
  for (const KeyWrite& w : writes) {
    if (!ini::IsValidSectionName(text::TrimBlanks(w.section)) ||
        !ini::IsValidKeyName(text::TrimBlanks(w.key)))
      return Failed(ConfigFault::kNameNotStorable, path_);
    if (!ini::IsValidValue(w.value)) return Failed(ConfigFault::kTextWouldNotReadBack, path_);
  }
  if (writes.empty()) return {};
  return Modify(path_, shipped_, [&](ini::Document& doc) {
    for (const KeyWrite& w : writes)
      if (!doc.setKey(text::TrimBlanks(w.section), text::TrimBlanks(w.key), w.value)) return false;
    return true;
  });
}

}  // namespace varnomel
