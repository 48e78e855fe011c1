#pragma once
// What became of a save of config.dat, and why it failed; messages/savetext.h says it in words.
#include <string>

namespace varnomel {

namespace platform {
enum class Fault;
}

enum class ConfigFault {
  kNone,
  kReadAccess,            // the file may not be read: a save would lose what it holds
  kFileAccess,            // the file may not be written: permissions, read-only, in use
  kFolderAccess,          // the folder takes no new file and the file cannot be saved in place
  kDiskFull,              // no room: disk full, quota or file-size limit
  kTooLarge,              // above the load limit: neither read nor rewritten
  kResultTooLarge,        // the saved file would be above the load limit: nothing written
  kNotRegularFile,        // a folder, a FIFO, a device, a link where none may be
  kDanglingLink,          // config.dat is a symbolic link to a file that is not there
  kLockUnavailable,       // the lock that keeps saves of other windows from being lost (path)
  kNameNotStorable,       // a section, key or unit name the file cannot hold as it is
  kTextWouldNotReadBack,  // a line break, a leading blank or invalid UTF-8 in a text
  kCharacterNotStorable,  // GBK cannot hold the character, and the file cannot turn UTF-8
  kOther,                 // an input or output error
};

struct SaveResult {
  ConfigFault fault = ConfigFault::kNone;
  std::string path;             // the file (or, for kFolderAccess, the folder) the fault is about
  int row = 0;                  // a unit row's 1-based position, where a row is at fault
  std::string character;        // kCharacterNotStorable, or the one that made the file turn UTF-8
  bool switchedToUtf8 = false;  // saved, and the GBK file became UTF-8 for `character`

  explicit operator bool() const { return fault == ConfigFault::kNone; }
};

// The platform layer's reason as a save's.
ConfigFault ToConfigFault(platform::Fault fault);

}  // namespace varnomel
