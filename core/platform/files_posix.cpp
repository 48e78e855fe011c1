#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "core/platform/files.h"
#include "core/platform/leftovers.h"
#include "core/platform/readtoend.h"

namespace varnomel::platform {

namespace {

void Set(Fault* why, Fault fault) {
  if (why) *why = fault;
}

// What an errno says about the file itself.
Fault FileFault(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return Fault::kFileAccess;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Fault::kDiskFull;
    case ELOOP:
    case EISDIR:
    case ENXIO:
      return Fault::kNotRegularFile;
    default:
      return Fault::kOther;
  }
}

// What an errno says when the file could not be opened for reading.
Fault ReadFault(int error) {
  return error == EACCES || error == EPERM ? Fault::kReadAccess : FileFault(error);
}

// What an errno says when a new file could not be made in the folder.
Fault CreateFault(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
      return Fault::kFolderAccess;
    default:
      return FileFault(error);
  }
}

// Every open here is non-blocking, so that a FIFO or a device at the path cannot stop the
// program in open() itself; the type is checked before anything is read or written.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK;

ReadResult ReadOpenFile(int fd, std::string* out, Fault* why, std::uint64_t limit) {
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    Set(why, FileFault(errno));
    return ReadResult::kUnreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    Set(why, Fault::kNotRegularFile);
    return ReadResult::kUnreadable;
  }
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    Set(why, Fault::kTooLarge);
    return ReadResult::kUnreadable;
  }
  const bool ok =
      ReadToEnd(static_cast<std::size_t>(st.st_size), out, [fd](char* to, std::size_t room) {
        for (;;) {
          const ssize_t got = ::read(fd, to, room);
          if (got >= 0 || errno != EINTR) return got;
        }
      });
  // A file that grew past the limit while it was read counts as too large all the same.
  if (ok && out->size() > limit) {
    Set(why, Fault::kTooLarge);
    return ReadResult::kUnreadable;
  }
  Set(why, ok ? Fault::kNone : Fault::kOther);
  return ok ? ReadResult::kOk : ReadResult::kUnreadable;
}

// A path that is a symbolic link is replaced where the link points.
std::string ReplaceTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

std::string TemporaryNameBeside(const std::string& path) {
  static std::atomic<std::uint32_t> counter{0};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  return TemporaryName(path, static_cast<unsigned long>(::getpid()), ++counter,
                       static_cast<unsigned long>(micros % 1000000));
}

void KeepOwnerAndMode(int fd, const std::string& replaced) {
  struct stat st;
  if (::stat(replaced.c_str(), &st) != 0) return;
  if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
    // Not ours to give away: the file becomes the writer's, who could already rewrite it.
  }
  ::fchmod(fd, st.st_mode & 07777);
}

bool WriteAllAt(int fd, std::string_view bytes, int* error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = errno;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a rename in the folder durable; the data itself is already safe either way.
void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes a new temporary file beside `target` and flushes it; its name on success.
bool WriteTemporary(const std::string& target, std::string_view bytes, mode_t mode, bool keepMode,
                    std::string* temporary, Fault* why) {
  *temporary = TemporaryNameBeside(target);
  const int fd =
      ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags, mode);
  if (fd < 0) {
    Set(why, CreateFault(errno));
    return false;
  }
  if (keepMode) KeepOwnerAndMode(fd, target);
  int error = 0;
  bool ok = WriteAllAt(fd, bytes, &error);
  if (ok && ::fsync(fd) != 0) ok = false, error = errno;
  if (::close(fd) != 0 && ok) ok = false, error = errno;
  if (!ok) {
    ::unlink(temporary->c_str());
    Set(why, FileFault(error));
  }
  return ok;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::string* out, Fault* why,
                         std::uint64_t limit) {
  Set(why, Fault::kNone);
  const int fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::kAbsent;
    Set(why, ReadFault(errno));
    return ReadResult::kUnreadable;
  }
  const ReadResult result = ReadOpenFile(fd, out, why, limit);
  ::close(fd);
  return result;
}

PathKind KindOf(const std::string& path, std::uint64_t* size) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return PathKind::kUnknown;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? PathKind::kDanglingLink
                                                                  : PathKind::kAbsent;
  }
  if (size) *size = static_cast<std::uint64_t>(st.st_size);
  return S_ISREG(st.st_mode) ? PathKind::kRegularFile : PathKind::kOther;
}

std::string RealPath(const std::string& path, Fault* why) {
  Set(why, Fault::kNone);
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    std::string real = resolved;
    std::free(resolved);
    return real;
  }
  if (errno != ENOENT) {
    Set(why, Fault::kOther);
    return {};
  }
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    Set(why, S_ISLNK(st.st_mode) ? Fault::kDanglingLink : Fault::kOther);
    return {};
  }
  // Not there yet: the folder resolved (it may itself be a link, or missing too), the name kept.
  const std::string folder = ParentFolder(path);
  if (folder == path) {
    Set(why, Fault::kOther);
    return {};
  }
  std::string real = RealPath(folder, why);
  if (real.empty()) return real;
  if (real.back() != '/') real.push_back('/');
  const std::size_t slash = path.find_last_of('/');
  return real + (slash == std::string::npos ? path : path.substr(slash + 1));
}

bool IdentityOf(const std::string& path, FileIdentity* identity) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  identity->device = static_cast<std::uint64_t>(st.st_dev);
  identity->file = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool IsReadableFile(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

bool IsWritableFile(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, NewFileAccess access,
                           Fault* why) {
  Set(why, Fault::kNone);
  const std::string target = ReplaceTarget(path);
  RemoveLeftovers(target);
  std::string temporary;
  const mode_t mode = access == NewFileAccess::kOwnerOnly ? 0600 : 0666;
  if (!WriteTemporary(target, bytes, mode, true, &temporary, why)) return false;
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    Set(why, errno == EISDIR ? Fault::kNotRegularFile : CreateFault(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  SyncDirectory(ParentFolder(target));
  return true;
}

bool CreateFileAtomically(const std::string& path, std::string_view bytes, Fault* why) {
  Set(why, Fault::kNone);
  RemoveLeftovers(path);
  std::string temporary;
  if (!WriteTemporary(path, bytes, 0666, false, &temporary, why)) return false;
  // A hard link never replaces what is there; the temporary name then goes.
  const bool linked = ::link(temporary.c_str(), path.c_str()) == 0;
  const int error = errno;
  ::unlink(temporary.c_str());
  if (!linked) {
    if (error != EEXIST) Set(why, CreateFault(error));
    return false;
  }
  SyncDirectory(ParentFolder(path));
  return true;
}

bool RewriteInPlace(const std::string& path, std::string_view bytes, std::string_view old,
                    Fault* why) {
  Set(why, Fault::kNone);
  const int fd = ::open(path.c_str(), O_WRONLY | kOpenFlags);
  if (fd < 0) {
    Set(why, FileFault(errno));
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Set(why, Fault::kNotRegularFile);
    return false;
  }
  // The room is taken first, so that a full disk is met before a byte of the file changes.
  int error = 0;
  bool ok = true;
  if (bytes.size() > old.size()) {
    error = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
    ok = error == 0 || error == EOPNOTSUPP || error == EINVAL;
    if (!ok) {
      ::ftruncate(fd, static_cast<off_t>(old.size()));
      ::close(fd);
      Set(why, FileFault(error));
      return false;
    }
  }
  ok = WriteAllAt(fd, bytes, &error);
  if (ok && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) ok = false, error = errno;
  if (ok && ::fsync(fd) != 0) ok = false, error = errno;
  if (!ok) {
    int ignored = 0;
    if (WriteAllAt(fd, old, &ignored)) {
      ::ftruncate(fd, static_cast<off_t>(old.size()));
      ::fsync(fd);
    }
    Set(why, FileFault(error));
  }
  if (::close(fd) != 0 && ok) {
    Set(why, FileFault(errno));
    return false;
  }
  return ok;
}

void RemoveLeftovers(const std::string& path) {
  const std::string folder = ParentFolder(path);
  const std::string name = path.substr(path.find_last_of('/') + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const auto now = std::chrono::system_clock::now();
  while (const dirent* entry = ::readdir(dir)) {
    unsigned long pid = 0;
    if (!IsTemporaryNameOf(entry->d_name, name, &pid)) continue;
    const std::string leftover = folder + "/" + entry->d_name;
    struct stat st;
    if (::lstat(leftover.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const bool writerGone = pid != static_cast<unsigned long>(::getpid()) &&
                            ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    const auto written = std::chrono::system_clock::from_time_t(st.st_mtime);
    if (writerGone || now - written > kLeftoverAge) ::unlink(leftover.c_str());
  }
  ::closedir(dir);
}

bool RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return errno == ENOENT;
  SyncDirectory(ParentFolder(path));
  return true;
}

bool MakeFolders(const std::string& path, bool ownerOnly) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = ParentFolder(path);
  if (parent != path && !MakeFolders(parent, ownerOnly)) return false;
  return ::mkdir(path.c_str(), ownerOnly ? 0700 : 0777) == 0 || errno == EEXIST;
}

// flock locks belong to the open file description, so they serialise threads of one process as
// well as separate processes (fcntl locks would not separate threads). O_NOFOLLOW: a link
// placed at the lock's name must not make the program create or lock a file elsewhere.
// A lock file that the folder does not let us create or write may still be there to lock: flock
// needs no write access.
FileLock::FileLock(const std::string& path, LockMode mode) {
  int fd = -1;
  if (mode == LockMode::kSharedIfPresent) {
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | kOpenFlags);
    if (fd < 0 && errno != ENOENT && errno != ENOTDIR) fault_ = FileFault(errno);
  } else {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | kOpenFlags, 0666);
    const int error = errno;
    if (fd < 0 && (error == EACCES || error == EROFS)) {
      fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | kOpenFlags);
      if (fd < 0) fault_ = errno == ENOENT ? CreateFault(error) : FileFault(errno);
    } else if (fd < 0) {
      fault_ = CreateFault(error);
    }
  }
  if (fd < 0) return;
  handle_ = fd;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    fault_ = Fault::kNotRegularFile;
    return;
  }
  int r;
  do {
    r = ::flock(fd, mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH);
  } while (r != 0 && errno == EINTR);
  locked_ = r == 0;
  if (!locked_) fault_ = Fault::kOther;
}

FileLock::~FileLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));  // releases the lock
}

std::string ExecutableDirectory() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return ".";
  buffer.resize(static_cast<std::size_t>(n));
  return ParentFolder(buffer);
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string ParentFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace varnomel::platform
