#pragma once
// The operating system under config.dat and the cookie file: a whole file read with a size cap,
// a lock file, replacing a file in one step, and the program's own folder. Paths are UTF-8.
// files_posix.cpp and files_win32.cpp implement it; the build compiles the one for the target.
#include <cstdint>
#include <string>
#include <string_view>

namespace varnomel::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// A file above this size is not loaded at all and reads as unreadable: its size alone (a sparse
// file can claim any) would otherwise make the loading allocation fail and end the process.
inline constexpr std::uint64_t kLoadLimit = 256u << 20;

enum class ReadResult {
  kOk,
  kAbsent,      // no such file, or a folder on its way is missing
  kUnreadable,  // anything else: no permission, not a regular file, above kLoadLimit, read error
};

// The whole file into *out (left unspecified unless kOk).
ReadResult ReadWholeFile(const std::string& path, std::string* out);

// True when the existing file may be written. Replacing by rename would otherwise ignore a file
// the user made read-only.
bool IsWritableFile(const std::string& path);

// Who may read a file that the replace creates; a replaced file keeps its own mode.
enum class NewFileAccess {
  kShared,     // like any file the program creates (0666 less the umask)
  kOwnerOnly,  // the owner alone (0600): the cookie file
};

// Replaces the file's bytes in one step: a temporary file beside it is written, flushed to the
// disk and renamed over it, so that no reader and no crash ever meets a half-written file. A
// replaced file keeps its mode and, where allowed, its owner; a path that is a symbolic link is
// replaced where the link points, so the link stays. False when the file could not be written;
// it is then unchanged and no temporary file remains. (Not "ReplaceFile": <windows.h> has a macro
// of that name.)
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           NewFileAccess access = NewFileAccess::kShared);

// An exclusive lock on the file at `path` (created when absent), held while the object lives. It
// serialises the threads of one process as well as separate processes.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool locked() const { return locked_; }

 private:
  std::intptr_t handle_ = -1;  // a file descriptor or a HANDLE; -1 for none
  bool locked_ = false;
};

// The folder holding the running executable, without a trailing separator ("." when the system
// does not say), as the system reports it at the call.
std::string ExecutableDirectory();

}  // namespace varnomel::platform
