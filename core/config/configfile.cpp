#include "core/config/configfile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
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

constexpr platform::ReadResult kRead = platform::ReadResult::kOk;

// ---------------------------------------------------------------------------------------------
// The recovery copy of a rewrite in place.
//
// A rewrite in place is not atomic: it writes the new bytes over the old ones from the start (the
// file first grown with zeros when it grows) and then cuts the file to the new length. Before it,
// the save puts a copy into the user's cache folder by an atomic replace, so that the copy is
// whole or absent, holding the new content and the old one. A rewrite cut off leaves the new
// content's first bytes followed by the old content's remaining bytes (and zeros where the file
// grew): that shape, and only that, is a torn file, and the copy's new content is then the file's
// true content. A file that is the old content (the rewrite never began), the new one (it ended)
// or anything else (edited since, by hand or by another program) is its own true content: the
// copy is stale, and the next save removes it. So a hand edit after a crash always wins.
//
// The copy's first line names the file, its second says "new N old M sum S" (the two lengths and
// the FNV-1a hash of the rest, in hexadecimal); the new content and then the old one follow.

std::uint64_t Fnv(std::string_view bytes, std::uint64_t hash = 14695981039346656037u) {
  for (const unsigned char c : bytes) hash = (hash ^ c) * 1099511628211u;
  return hash;
}

// One copy per real file, whatever name the save came by; no folder structure in the cache.
std::string RecoveryCopyPath(const std::string& real) {
  const std::string cache = UserCacheFolder();
  if (cache.empty()) return {};
  char name[40];
  std::snprintf(name, sizeof name, "recovery-%016llx.dat",
                static_cast<unsigned long long>(Fnv(real)));
  return cache + platform::kPathSeparator + name;
}

std::string RecoveryFirstLine(const std::string& real) {
  return "varnomel recovery copy of " + real + "\n";
}

std::string RecoveryCopyBytes(const std::string& real, std::string_view fresh,
                              std::string_view old) {
  std::string bytes = RecoveryFirstLine(real) + "new " + std::to_string(fresh.size()) + " old " +
                      std::to_string(old.size()) + " sum ";
  char sum[20];
  std::snprintf(sum, sizeof sum, "%016llx\n",
                static_cast<unsigned long long>(Fnv(old, Fnv(fresh))));
  bytes += sum;
  bytes.reserve(bytes.size() + fresh.size() + old.size());
  bytes.append(fresh);
  bytes.append(old);
  return bytes;
}

struct RecoveryCopy {
  std::string fresh;  // what the rewrite writes
  std::string old;    // what it writes over
};

// Reads the number after `word` and a blank at *at.
bool ReadField(std::string_view line, std::string_view word, int base, std::size_t* at,
               std::uint64_t* value) {
  if (line.substr(*at, word.size()) != word || line.substr(*at + word.size(), 1) != " ")
    return false;
  const char* from = line.data() + *at + word.size() + 1;
  const auto [end, error] = std::from_chars(from, line.data() + line.size(), *value, base);
  if (error != std::errc() || end == from) return false;
  *at = static_cast<std::size_t>(end - line.data());
  if (*at < line.size() && line[*at] == ' ') ++*at;
  return true;
}

// The whole copy kept for the file; false when there is none (or only a damaged one).
bool ReadRecoveryCopy(const std::string& copyPath, const std::string& real, RecoveryCopy* copy) {
  if (copyPath.empty() || platform::KindOf(copyPath) != platform::PathKind::kRegularFile)
    return false;
  std::string all;
  const std::uint64_t limit = 2 * platform::kLoadLimit + real.size() + 256;
  if (platform::ReadWholeFile(copyPath, &all, nullptr, limit) != kRead) return false;
  const std::string first = RecoveryFirstLine(real);
  const std::size_t end = all.find('\n', first.size());
  if (all.compare(0, first.size(), first) != 0 || end == std::string::npos) return false;
  const std::string_view line(all.data() + first.size(), end - first.size());
  std::uint64_t freshSize = 0, oldSize = 0, sum = 0;
  std::size_t at = 0;
  if (!ReadField(line, "new", 10, &at, &freshSize) || !ReadField(line, "old", 10, &at, &oldSize) ||
      !ReadField(line, "sum", 16, &at, &sum) || at != line.size())
    return false;
  const std::string_view body = std::string_view(all).substr(end + 1);
  if (body.size() != freshSize + oldSize || Fnv(body) != sum) return false;
  copy->fresh.assign(body.substr(0, freshSize));
  copy->old.assign(body.substr(freshSize));
  return true;
}

// True when `file` is what the copy's rewrite leaves when it is cut off: neither content whole,
// but the new one's first bytes and then the old one's (zeros past its end).
bool IsTornRewrite(std::string_view file, const RecoveryCopy& copy) {
  const std::string_view fresh = copy.fresh, old = copy.old;
  if (file == fresh || file == old) return false;
  if (file.size() < old.size() || file.size() > std::max(old.size(), fresh.size())) return false;
  std::size_t at = 0;
  while (at < file.size() && at < fresh.size() && file[at] == fresh[at]) ++at;
  for (; at < file.size(); ++at)
    if (file[at] != (at < old.size() ? old[at] : '\0')) return false;
  return true;
}

// What a load or a save finds: the file's own bytes and, when a rewrite in place was cut off,
// the content its copy recovers.
struct Current {
  platform::ReadResult result = platform::ReadResult::kAbsent;
  platform::Fault why = platform::Fault::kNone;
  std::string file;  // the file's bytes; for an absent file the shipped catalogue's, or none
  std::optional<std::string> recovered;  // the file is torn: its true content
  bool staleCopy = false;                // a copy is there that tells nothing the file does not

  const std::string& content() const { return recovered ? *recovered : file; }
};

Current ReadCurrent(const std::string& real, const std::string& shipped) {
  Current now;
  now.result = platform::ReadWholeFile(real, &now.file, &now.why);
  RecoveryCopy copy;
  const bool haveCopy = ReadRecoveryCopy(RecoveryCopyPath(real), real, &copy);
  if (now.result == kRead && haveCopy && IsTornRewrite(now.file, copy))
    now.recovered = std::move(copy.fresh);
  else
    now.staleCopy = haveCopy && now.result != platform::ReadResult::kUnreadable;
  if (now.result == platform::ReadResult::kAbsent) {
    platform::Fault ignored = platform::Fault::kNone;
    if (shipped.empty() || platform::ReadWholeFile(shipped, &now.file, &ignored) != kRead)
      now.file.clear();
  }
  return now;
}

// ---------------------------------------------------------------------------------------------
// The one lock of every save of a file, taken before the file is read and held until it is
// written, so that concurrent saves lose nothing of one another, whatever name each came by:
// config.dat.lock beside the real file, where it can be made or is already there; for a file
// saved in place, whose folder takes no new file, one in the user's runtime folder named by the
// file's device and inode. Lock files are left where they are: removing one while another
// process waits on it would let two savers in at once.

std::string InPlaceLockPath(const std::string& real) {
  const std::string folder = UserRuntimeFolder();
  platform::FileIdentity id;
  if (folder.empty() || !platform::IdentityOf(real, &id)) return {};
  char name[64];
  std::snprintf(name, sizeof name, "config-%llx-%llx.lock",
                static_cast<unsigned long long>(id.device), static_cast<unsigned long long>(id.file));
  return folder + platform::kPathSeparator + name;
}

struct SaveLock {
  std::unique_ptr<platform::FileLock> lock;
  bool beside = false;  // beside the file: its folder may take the replace's temporary file
  SaveResult failure;   // why no lock was taken
};

SaveResult LockFailure(const platform::FileLock& lock, const std::string& lockPath) {
  return Failed(lock.fault() == platform::Fault::kNotRegularFile ? ConfigFault::kNotRegularFile
                                                                 : ConfigFault::kLockUnavailable,
                lockPath);
}

SaveLock TakeSaveLock(const std::string& real, const std::string& path, bool exists) {
  SaveLock taken;
  const std::string beside = real + ".lock";
  taken.lock = std::make_unique<platform::FileLock>(beside);
  if (taken.lock->locked()) {
    taken.beside = true;
    return taken;
  }
  if (taken.lock->fault() != platform::Fault::kFolderAccess) {
    taken.failure = LockFailure(*taken.lock, beside);
    taken.lock.reset();
    return taken;
  }
  // The folder takes no new file: only a file that is there, and may be written, can be saved,
  // in place.
  taken.lock.reset();
  const std::string folder = platform::ParentFolder(real);
  if (!exists) {
    taken.failure = Failed(ConfigFault::kFolderAccess, folder);
    return taken;
  }
  if (!platform::IsWritableFile(real)) {
    taken.failure = Failed(ConfigFault::kFileAccess, path);
    return taken;
  }
  const std::string inPlace = InPlaceLockPath(real);
  if (inPlace.empty() || !platform::MakeFolders(platform::ParentFolder(inPlace), true)) {
    // Nowhere of the user's own to keep a lock and a copy: no save in place either.
    taken.failure = Failed(ConfigFault::kFolderAccess, folder);
    return taken;
  }
  taken.lock = std::make_unique<platform::FileLock>(inPlace);
  if (!taken.lock->locked()) {
    taken.failure = LockFailure(*taken.lock, inPlace);
    taken.lock.reset();
  }
  return taken;
}

// A load waits, under the same lock shared, for a save of the file under way, so that it never
// reads a rewrite in place half done. It makes no lock file: where there is none, no save has
// been made to wait for.
std::unique_ptr<platform::FileLock> TakeLoadLock(const std::string& real) {
  auto lock = std::make_unique<platform::FileLock>(real + ".lock",
                                                   platform::LockMode::kSharedIfPresent);
  if (lock->locked()) return lock;
  const std::string inPlace = InPlaceLockPath(real);
  if (inPlace.empty()) return nullptr;
  lock = std::make_unique<platform::FileLock>(inPlace, platform::LockMode::kSharedIfPresent);
  return lock->locked() ? std::move(lock) : nullptr;
}

// ---------------------------------------------------------------------------------------------

// A file that may be written in a folder that may not: the copy first (flushed), then the new
// bytes over the file's own (flushed), and only then is the copy removed. A torn file is first
// completed from the copy that recovers it, which stays true of every state on the way.
SaveResult SaveInPlace(const std::string& real, const std::string& path, const std::string& bytes,
                       const Current& now) {
  const std::string copyPath = RecoveryCopyPath(real);
  const std::string folder = platform::ParentFolder(real);
  if (copyPath.empty() || !platform::MakeFolders(platform::ParentFolder(copyPath), true))
    return Failed(ConfigFault::kFolderAccess, folder);
  platform::Fault why = platform::Fault::kNone;
  std::string_view old = now.file;
  if (now.recovered) {
    if (!platform::RewriteInPlace(real, *now.recovered, now.file, &why))
      return Failed(ToConfigFault(why), path);
    old = *now.recovered;
    if (bytes == old) {
      platform::RemoveFile(copyPath);
      return {};
    }
  }
  if (!platform::ReplaceFileAtomically(copyPath, RecoveryCopyBytes(real, bytes, old),
                                       platform::NewFileAccess::kOwnerOnly, &why))
    return Failed(
        why == platform::Fault::kDiskFull ? ConfigFault::kDiskFull : ConfigFault::kFolderAccess,
        why == platform::Fault::kDiskFull ? path : folder);
  if (!platform::RewriteInPlace(real, bytes, old, &why)) {
    // The old bytes are put back where they can be; the copy then tells nothing and goes. Where
    // they could not be, it tells the torn file from a whole one, and stays.
    std::string after;
    if (platform::ReadWholeFile(real, &after) == kRead && after == old)
      platform::RemoveFile(copyPath);
    return Failed(ToConfigFault(why), path);
  }
  platform::RemoveFile(copyPath);
  return {};
}

// Read-modify-write under the save lock. `edit` returns false when the file cannot take the
// change; the file is then left as it is.
SaveResult Modify(const std::string& path, const std::string& shipped,
                  const std::function<bool(ini::Document&)>& edit) {
  platform::Fault why = platform::Fault::kNone;
  std::string real = platform::RealPath(path, &why);
  // The target may come back (a disk mounted again): nothing is made in its place.
  if (why == platform::Fault::kDanglingLink) return Failed(ConfigFault::kDanglingLink, path);
  if (real.empty()) real = path;  // a folder on the way that may not be searched: see below
  // Nothing is opened before the type is known: a FIFO would block the open itself.
  std::uint64_t size = 0;
  const platform::PathKind kind = platform::KindOf(real, &size);
  if (kind == platform::PathKind::kOther) return Failed(ConfigFault::kNotRegularFile, path);
  if (kind == platform::PathKind::kRegularFile && size > platform::kLoadLimit)
    return Failed(ConfigFault::kTooLarge, path);
  const bool exists = kind == platform::PathKind::kRegularFile;

  const SaveLock lock = TakeSaveLock(real, path, exists);
  if (!lock.lock) return lock.failure;
  const Current now = ReadCurrent(real, shipped);
  if (now.result == platform::ReadResult::kUnreadable)
    return Failed(ToConfigFault(now.why), path);  // replacing what we cannot read would lose it
  ini::Document doc(now.content());
  SaveResult result;
  result.path = path;
  if (!edit(doc)) {
    result.fault = ConfigFault::kCharacterNotStorable;
    result.character = doc.outsideGbk();
    return result;
  }
  result.switchedToUtf8 = doc.switchedToUtf8();
  if (result.switchedToUtf8) result.character = doc.outsideGbk();
  const std::string& bytes = doc.bytes();
  if (bytes == now.content() && !now.recovered) {  // nothing to do, and nothing to fail
    if (now.staleCopy) platform::RemoveFile(RecoveryCopyPath(real));
    return result;
  }
  // A file the program could not read back would refuse every later save too.
  if (bytes.size() > platform::kLoadLimit) return Failed(ConfigFault::kResultTooLarge, path);
  if (exists && !platform::IsWritableFile(real)) return Failed(ConfigFault::kFileAccess, path);

  if (lock.beside) {
    if (platform::ReplaceFileAtomically(real, bytes, platform::NewFileAccess::kShared, &why)) {
      if (now.recovered || now.staleCopy) platform::RemoveFile(RecoveryCopyPath(real));
      return result;
    }
    // A lock file may be there in a folder that takes no new file: the save goes on in place.
    if (why != platform::Fault::kFolderAccess || !exists)
      return Failed(ToConfigFault(why),
                    why == platform::Fault::kFolderAccess ? platform::ParentFolder(real) : path);
  }
  SaveResult inPlace = SaveInPlace(real, path, bytes, now);
  if (!inPlace) return inPlace;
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
  platform::Fault why = platform::Fault::kNone;
  std::string real = platform::RealPath(path_, &why);
  std::string bytes;
  if (why == platform::Fault::kDanglingLink) {
    // As if there were no file: the defaults, or the shipped catalogue of an installed program.
    snapshot.fault_ = ConfigFault::kDanglingLink;
    if (shipped_.empty() || platform::ReadWholeFile(shipped_, &bytes) != kRead) bytes.clear();
  } else {
    if (real.empty()) real = path_;
    const auto lock = TakeLoadLock(real);
    Current now = ReadCurrent(real, shipped_);
    if (now.result == platform::ReadResult::kUnreadable) {
      snapshot.fault_ = ToConfigFault(now.why);
      return snapshot;
    }
    bytes = now.recovered ? std::move(*now.recovered) : std::move(now.file);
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
