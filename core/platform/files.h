#pragma once
// The operating system under config.dat and the cookie file: a whole file read with a size cap,
// a lock file, replacing a file in one step, rewriting one in place, and the program's own
// folder. Paths are UTF-8 on every system (wide names on Windows). files_posix.cpp and
// files_win32.cpp implement it; the build compiles the one for the target.
#include <cstdint>
#include <string>
#include <string_view>

namespace varnomel::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// A file above this size is not loaded and not rewritten: no real catalogue comes near it (32
// categories of 49 units are a few hundred KB), and a larger one (or a sparse file claiming any
// size) would only make the start slow or the loading allocation fail.
inline constexpr std::uint64_t kLoadLimit = 16u << 20;

// Why an access failed, as far as the user can act on it.
enum class Fault {
  kNone,
  kReadAccess,      // the file may not be read (permissions)
  kFileAccess,      // the file may not be written (permissions, read-only, in use)
  kFolderAccess,    // no file may be created in the folder (permissions, missing, read-only)
  kDiskFull,        // no room: disk full, quota or file-size limit
  kTooLarge,        // above kLoadLimit
  kNotRegularFile,  // a folder, a FIFO, a device, or a link where none may be
  kDanglingLink,    // a symbolic link whose target does not exist
  kOther,           // an input or output error
};

enum class ReadResult {
  kOk,
  kAbsent,      // no such file, or a folder on its way is missing
  kUnreadable,  // anything else: *why says what
};

// The whole file into *out (left unspecified unless kOk), refused as kTooLarge above `limit`
// bytes. Never blocks on a FIFO or a device: anything but a regular file (or a link to one) is
// refused before a byte is read.
ReadResult ReadWholeFile(const std::string& path, std::string* out, Fault* why = nullptr,
                         std::uint64_t limit = kLoadLimit);

// What is at `path`, following symbolic links, without opening it. kDanglingLink: a link whose
// target is missing (the name is taken; nothing may be created there). kUnknown: the system would
// not say (a folder on the way may not be searched).
enum class PathKind { kAbsent, kRegularFile, kOther, kDanglingLink, kUnknown };
PathKind KindOf(const std::string& path, std::uint64_t* size = nullptr);

// The file that `path` names with every symbolic link on the way followed, the folders' and the
// file's own: an absolute path, the same for every name of one file, by which its lock and its
// recovery copy are found. A file that does not exist yet keeps its name in its resolved folder.
// Empty, with *why kDanglingLink, for a link whose target is missing; empty with *why kOther when
// a folder on the way cannot be resolved.
std::string RealPath(const std::string& path, Fault* why = nullptr);

// What tells one file from every other on the system, whatever name reaches it: the device and
// the inode (on Windows the volume's serial number and the file index). False when the file
// cannot be looked at.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
};
bool IdentityOf(const std::string& path, FileIdentity* identity);

// True when the existing file may be read (opened for reading, not read).
bool IsReadableFile(const std::string& path);

// True when the existing file may be written. Replacing by rename would otherwise ignore a file
// the user made read-only.
bool IsWritableFile(const std::string& path);

// Who may read a file that the replace creates; a replaced file keeps its own mode.
enum class NewFileAccess {
  kShared,     // like any file the program creates (0666 less the umask)
  kOwnerOnly,  // the owner alone (0600): the cookie file, the recovery copies
};

// Replaces the file's bytes in one step: a temporary file beside it is written, flushed to the
// disk and renamed over it, so that no reader and no crash ever meets a half-written file. A
// replaced file keeps its mode and, where allowed, its owner; a path that is a symbolic link is
// replaced where the link points, so the link stays. False when the file could not be written;
// it is then unchanged and no temporary file remains. Before writing, the temporary files that
// earlier crashed replaces of the same file left behind are removed (see RemoveLeftovers).
// (Not "ReplaceFile": <windows.h> has a macro of that name.)
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           NewFileAccess access = NewFileAccess::kShared, Fault* why = nullptr);

// Creates the file with these bytes in one step, never over an existing file: false (with
// *why kNone) when one is already there.
bool CreateFileAtomically(const std::string& path, std::string_view bytes, Fault* why = nullptr);

// Writes the bytes over the existing file's own, in place, and flushes them to the disk: for a
// file that may be written in a folder that may not. Not atomic: the caller keeps a complete
// copy elsewhere until this returns. On failure the old bytes are put back where possible.
bool RewriteInPlace(const std::string& path, std::string_view bytes, std::string_view old,
                    Fault* why = nullptr);

// Removes the leftovers of crashed replaces of the file at `path`: temporary files of the
// replace's own naming beside it whose writing process is gone, or that are older than a minute.
// Replaces call it; the files of live writers stay.
void RemoveLeftovers(const std::string& path);

bool RemoveFile(const std::string& path);

// Creates the folder and those above it that are missing; a new folder is the owner's alone
// when `ownerOnly`.
bool MakeFolders(const std::string& path, bool ownerOnly);

// A lock on the file at `path`, held while the object lives. It serialises the threads of one
// process as well as separate processes. A symbolic link, a FIFO or anything else but a regular
// file at the path is refused, never followed or waited on.
//  - kExclusive: one holder at a time; the file is created when absent (fault kFolderAccess when
//    the folder takes no new file).
//  - kSharedIfPresent: any number of holders, none while an exclusive one holds it; only an
//    existing file is locked, none is ever created (not locked, fault kNone, when absent).
enum class LockMode { kExclusive, kSharedIfPresent };
class FileLock {
 public:
  explicit FileLock(const std::string& path, LockMode mode = LockMode::kExclusive);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool locked() const { return locked_; }
  Fault fault() const { return fault_; }  // why it is not locked

 private:
  std::intptr_t handle_ = -1;  // a file descriptor or a HANDLE; -1 for none
  bool locked_ = false;
  Fault fault_ = Fault::kNone;
};

// The folder holding the running executable, without a trailing separator ("." when the system
// does not say), as the system reports it at the call.
std::string ExecutableDirectory();

// The environment variable's value as UTF-8; empty when unset.
std::string EnvironmentValue(const char* name);

// The folder of `path` (everything before its last separator).
std::string ParentFolder(const std::string& path);

}  // namespace varnomel::platform
