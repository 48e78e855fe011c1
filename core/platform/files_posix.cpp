#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>

#include "core/platform/files.h"
#include "core/platform/readtoend.h"

namespace varnomel::platform {

namespace {

ReadResult ReadOpenFile(int fd, std::string* out) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return ReadResult::kUnreadable;
  if (static_cast<std::uint64_t>(st.st_size) > kLoadLimit) return ReadResult::kUnreadable;
  const bool ok =
      ReadToEnd(static_cast<std::size_t>(st.st_size), out, [fd](char* to, std::size_t room) {
        for (;;) {
          const ssize_t got = ::read(fd, to, room);
          if (got >= 0 || errno != EINTR) return got;
        }
      });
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

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Unique among the threads and processes writing beside the same file; the clock part keeps a
// leftover of a crashed process with the same id from blocking the name.
std::string TemporaryNameBeside(const std::string& path) {
  static std::atomic<std::uint32_t> counter{0};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  return path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_" +
         std::to_string(micros % 1000000);
}

void KeepOwnerAndMode(int fd, const std::string& replaced) {
  struct stat st;
  if (::stat(replaced.c_str(), &st) != 0) return;
  if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
    // Not ours to give away: the file becomes the writer's, who could already rewrite it.
  }
  ::fchmod(fd, st.st_mode & 07777);
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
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

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::string* out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? ReadResult::kAbsent : ReadResult::kUnreadable;
  const ReadResult result = ReadOpenFile(fd, out);
  ::close(fd);
  return result;
}

bool IsWritableFile(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, NewFileAccess access) {
  const std::string target = ReplaceTarget(path);
  const std::string temporary = TemporaryNameBeside(target);
  const mode_t mode = access == NewFileAccess::kOwnerOnly ? 0600 : 0666;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  KeepOwnerAndMode(fd, target);
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncDirectory(DirectoryOf(target));
  return true;
}

// flock locks belong to the open file description, so they serialise threads of one process as
// well as separate processes (fcntl locks would not separate threads).
FileLock::FileLock(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  handle_ = fd;
  int r;
  do {
    r = ::flock(fd, LOCK_EX);
  } while (r != 0 && errno == EINTR);
  locked_ = r == 0;
}

FileLock::~FileLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));  // releases the lock
}

std::string ExecutableDirectory() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return ".";
  buffer.resize(static_cast<std::size_t>(n));
  return DirectoryOf(buffer);
}

}  // namespace varnomel::platform
