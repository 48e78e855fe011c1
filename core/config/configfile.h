#pragma once
// config.dat: an INI file, GBK on disk (UTF-8 when it starts with a UTF-8 byte-order mark), UTF-8
// in the program. Where it lives is ConfigLocation's rule. Every call goes to the file; nothing
// is kept open, and nothing of it is kept between calls but what a caller holds in a
// ConfigSnapshot.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/saveresult.h"

namespace varnomel {

// The directory holding the running executable, without a trailing separator.
std::string ProgramDirectory();
// ProgramDirectory() + the separator + "config.dat".
std::string DefaultConfigPath();

// One reading of the whole file: every lookup of a window's start-up, a category's units or the
// settings then costs no further access to the disk. An absent or unreadable file reads as empty;
// fault() says why a file that is there gave nothing.
class ConfigSnapshot {
 public:
  ConfigSnapshot();
  ~ConfigSnapshot();
  ConfigSnapshot(const ConfigSnapshot&);
  ConfigSnapshot& operator=(const ConfigSnapshot&);

  // The contents of a config.dat held in memory rather than read from a file (the catalogue
  // built into the program), read by the same rules.
  static ConfigSnapshot FromBytes(std::string bytes);

  // As ConfigFile::Read, on the file as it was when it was loaded.
  std::string Read(std::string_view section, std::string_view key,
                   std::string_view fallback = {}) const;

  ConfigFault fault() const { return fault_; }
  const std::string& path() const { return path_; }

 private:
  friend class ConfigFile;
  struct Data;
  std::shared_ptr<const Data> data_;
  ConfigFault fault_ = ConfigFault::kNone;
  std::string path_;
};

struct KeyWrite {
  std::string section;
  std::string key;
  std::string value;
};

class ConfigFile {
 public:
  // The program's own file, as ProgramConfigLocation() finds it.
  ConfigFile();
  // A file at a fixed path (tests, the command-line tool's --config). `shipped`, when given, is
  // read in its place while the file does not exist, and a first save starts from its content:
  // an installed program whose user copy could not be made still has the shipped catalogue.
  explicit ConfigFile(std::string path, std::string shipped = {});

  std::string path() const;

  // Reads the whole file once, for many lookups.
  ConfigSnapshot Load() const;

  // The key's value; `fallback` when the file, the section or the key is absent. Never fails:
  // an unreadable or damaged file reads as absent. Section and key names match without regard
  // to ASCII letter case; the first of duplicate keys wins. Reads the whole file for the one
  // key: several keys are read through one Load().
  std::string Read(std::string_view section, std::string_view key,
                   std::string_view fallback = {}) const;

  // Every write replaces the whole file at once (temporary file, flush, rename), and the whole
  // read-modify-write runs under one lock on the real file (links followed), so no failure
  // leaves a half-written file and concurrent writers, through any name of the file, lose no
  // key; a save that cannot take the lock fails. A file that may be written in a folder that
  // may not is rewritten in place instead, from a complete copy kept in the user's cache folder
  // until the rewrite is on the disk: a crash at any moment leaves the old file, the new one, or
  // a torn one that the copy recovers at the next access; an edit made since always wins over
  // the copy. A failed save leaves the file unchanged and says why; nothing that is not a
  // regular file (a FIFO, a folder) is ever opened for writing, a link to a missing file is
  // never replaced, and a save whose file would be too large to read back is refused.
  SaveResult Write(std::string_view section, std::string_view key, std::string_view value);
  // Writes the entries in order in place of the section's keys, in one replace of the file.
  // No entries: the section is removed (a missing file stays missing).
  SaveResult ReplaceSection(std::string_view section,
                            const std::vector<std::pair<std::string, std::string>>& entries);
  // Sets several keys in one replace of the file.
  SaveResult WriteKeys(const std::vector<KeyWrite>& writes);

 private:
  std::string path_;
  std::string shipped_;
};

}  // namespace varnomel
