#include "core/configfile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "core/gbk.h"
#include "core/numbertext.h"
#include "core/textops.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#endif

namespace varnomel {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Files above this size are scanned at every read instead of being indexed in memory: a damaged
// or runaway config.dat must not pin its whole size in the process.
constexpr std::uint64_t kCacheLimit = 1u << 20;

// A file above this size is not loaded at all and reads as unreadable: its size alone (a sparse
// file can claim any) would otherwise make the loading allocation fail and end the process. A
// write, which holds several copies of the file, refuses it like any file it cannot read.
constexpr std::uint64_t kLoadLimit = 256u << 20;

// A file whose last change lies closer than this to the moment we read it may change again
// within the file system's timestamp granularity without its stamp changing (FAT: 2 s). Such an
// entry is verified against the file's bytes until it has settled.
constexpr std::int64_t kRacyWindowNs = 2'000'000'000;

// ---------------------------------------------------------------------------------------------
// Platform file access. Paths are UTF-8.

struct Stamp {
  bool exists = false;
  bool regular = false;
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t mtimeNs = 0, ctimeNs = 0;

  bool operator==(const Stamp& o) const {
    return exists == o.exists && regular == o.regular && device == o.device && inode == o.inode &&
           size == o.size && mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs;
  }
  std::int64_t lastChangeNs() const { return std::max(mtimeNs, ctimeNs); }
};

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

enum class ReadResult { kOk, kAbsent, kUnreadable };

#ifdef _WIN32

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::int64_t FileTimeNs(const FILETIME& t) {
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  return static_cast<std::int64_t>(ticks) * 100;
}

Stamp StampOfHandle(HANDLE h) {
  Stamp s;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return s;
  s.exists = true;
  s.regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  s.device = info.dwVolumeSerialNumber;
  s.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  s.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  s.mtimeNs = FileTimeNs(info.ftLastWriteTime);
  s.ctimeNs = FileTimeNs(info.ftCreationTime);
  return s;
}

Stamp StatPath(const std::string& path) {
  HANDLE h =
      CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  const Stamp s = StampOfHandle(h);
  CloseHandle(h);
  return s;
}

ReadResult ReadWholeFile(const std::string& path, std::string* out, Stamp* stamp) {
  HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? ReadResult::kAbsent
                                                                  : ReadResult::kUnreadable;
  }
  *stamp = StampOfHandle(h);
  if (stamp->size > kLoadLimit) {
    CloseHandle(h);
    return ReadResult::kUnreadable;
  }
  out->clear();
  char buffer[65536];
  DWORD got = 0;
  bool ok = true;
  for (;;) {
    if (!ReadFile(h, buffer, sizeof buffer, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    out->append(buffer, got);
  }
  CloseHandle(h);
  return ok ? ReadResult::kOk : ReadResult::kUnreadable;
}

std::string ReplaceTarget(const std::string& path) { return path; }

bool WritableFile(const std::string& path) {
  const DWORD a = GetFileAttributesW(Wide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) == 0;
}

class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    h_ = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h_ == INVALID_HANDLE_VALUE) return;
    OVERLAPPED o = {};
    locked_ = LockFileEx(h_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &o) != 0;
  }
  ~FileLock() {
    if (h_ == INVALID_HANDLE_VALUE) return;
    if (locked_) {
      OVERLAPPED o = {};
      UnlockFileEx(h_, 0, 1, 0, &o);
    }
    CloseHandle(h_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool locked() const { return locked_; }

 private:
  HANDLE h_ = INVALID_HANDLE_VALUE;
  bool locked_ = false;
};

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, const Stamp&) {
  static std::atomic<std::uint32_t> counter{0};
  const std::string temp = path + ".tmp" + std::to_string(GetCurrentProcessId()) + "_" +
                           std::to_string(GetCurrentThreadId()) + "_" + std::to_string(++counter);
  const std::wstring wtemp = Wide(temp);
  HANDLE h = CreateFileW(wtemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    DWORD wrote = 0;
    ok = WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) && wrote == chunk;
    done += wrote;
  }
  ok = ok && FlushFileBuffers(h);
  CloseHandle(h);
  ok = ok && MoveFileExW(wtemp.c_str(), Wide(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileW(wtemp.c_str());
  return ok;
}

#else  // POSIX

std::int64_t TimespecNs(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

Stamp StampOf(const struct stat& st) {
  Stamp s;
  s.exists = true;
  s.regular = S_ISREG(st.st_mode);
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.mtimeNs = TimespecNs(st.st_mtim);
  s.ctimeNs = TimespecNs(st.st_ctim);
  return s;
}

Stamp StatPath(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return StampOf(st);
}

ReadResult ReadWholeFile(const std::string& path, std::string* out, Stamp* stamp) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? ReadResult::kAbsent : ReadResult::kUnreadable;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadResult::kUnreadable;
  }
  *stamp = StampOf(st);
  if (stamp->size > kLoadLimit) {
    ::close(fd);
    return ReadResult::kUnreadable;
  }
  out->clear();
  out->reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (got == 0) break;
    out->append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return ok ? ReadResult::kOk : ReadResult::kUnreadable;
}

// Replacing by rename would otherwise ignore a file the user made read-only.
bool WritableFile(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

// A config.dat that is a symbolic link is replaced where the link points, so the link stays.
std::string ReplaceTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// flock locks belong to the open file description, so they serialise threads of one process
// as well as separate processes (fcntl locks would not separate threads).
class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    int r;
    do {
      r = ::flock(fd_, LOCK_EX);
    } while (r != 0 && errno == EINTR);
    locked_ = r == 0;
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, const Stamp& old) {
  static std::atomic<std::uint32_t> counter{0};
  const std::string temp = path + ".tmp" + std::to_string(::getpid()) + "_" +
                           std::to_string(++counter) + "_" + std::to_string(NowNs() % 1000000);
  // New files get 0666 less the umask, like any file the program creates; a replaced file keeps
  // its mode and, where we may, its owner.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  if (old.exists) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
      if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Not ours to give away: the file becomes the writer's, which it already could rewrite.
      }
      ::fchmod(fd, st.st_mode & 07777);
    }
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; the data is already safe either way.
  const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

#endif

// ---------------------------------------------------------------------------------------------
// INI lines. Everything here works on the file's own bytes (GBK or UTF-8): lines the program does
// not change are written back byte for byte, whatever they hold.

enum class Kind : std::uint8_t { kOther, kBlank, kComment, kSection, kKey };

struct Line {
  std::string_view text;  // without the line end
  std::string_view eol;   // "", "\n" or "\r\n"
  Kind kind = Kind::kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed
};

bool IsLeadByte(unsigned char c, bool gbk) { return gbk && c >= 0x81 && c <= 0xFE; }

// Case-insensitive for ASCII letters only. In GBK the second byte of a character may be an ASCII
// letter; it is compared exactly, so two different characters never match.
bool SameName(std::string_view a, std::string_view b, bool gbk) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(a[i]);
    if (IsLeadByte(c, gbk)) {
      if (a[i] != b[i]) return false;
      if (i + 1 < a.size() && a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (text::LowerAscii(a[i]) != text::LowerAscii(b[i])) return false;
  }
  return true;
}

void AppendFolded(std::string* out, std::string_view name, bool gbk) {
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (IsLeadByte(c, gbk) && i + 1 < name.size()) {
      out->push_back(name[i]);
      out->push_back(name[++i]);
      continue;
    }
    out->push_back(text::LowerAscii(name[i]));
  }
}

Line ParseLine(std::string_view text, std::string_view eol, bool gbk) {
  Line line;
  line.text = text;
  line.eol = eol;
  const std::string_view t = text::TrimBlanks(text);
  if (t.empty()) {
    line.kind = Kind::kBlank;
    return line;
  }
  if (t.front() == ';' || t.front() == '#') {
    line.kind = Kind::kComment;
    return line;
  }
  if (t.front() == '[') {
    // The last "]" that begins a character (a GBK second byte may be 0x5D).
    size_t close = std::string_view::npos;
    for (size_t i = 1; i < t.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(t[i]);
      if (IsLeadByte(c, gbk)) {
        ++i;
        continue;
      }
      if (c == ']') close = i;
    }
    if (close != std::string_view::npos) {
      line.kind = Kind::kSection;
      line.name = text::TrimBlanks(t.substr(1, close - 1));
    }
    return line;
  }
  // "=" (0x3D) is never a GBK second byte, so the first one is the separator.
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return line;
  const std::string_view name = text::TrimBlanks(t.substr(0, eq));
  if (name.empty()) return line;
  line.kind = Kind::kKey;
  line.name = name;
  line.value = text::TrimBlanks(t.substr(eq + 1));
  return line;
}

// Calls `f(line)` for each line of `body`; stops when it returns false.
template <typename F>
void ForEachLine(std::string_view body, bool gbk, F f) {
  const char* p = body.data();
  const char* const end = p + body.size();
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* textEnd = nl ? nl : end;
    if (nl && nl > p && nl[-1] == '\r') --textEnd;
    const std::string_view text(p, static_cast<size_t>(textEnd - p));
    const std::string_view eol(textEnd, nl ? static_cast<size_t>(nl + 1 - textEnd) : 0);
    p = nl ? nl + 1 : end;
    if (!f(ParseLine(text, eol, gbk))) return;
  }
}

struct Encoding {
  bool utf8 = false;  // the file began with a UTF-8 byte-order mark
  std::string_view body;
};

Encoding Detect(std::string_view bytes) {
  Encoding e;
  e.utf8 = bytes.substr(0, kBom.size()) == kBom;
  e.body = e.utf8 ? bytes.substr(kBom.size()) : bytes;
  return e;
}

// The program's UTF-8 text in the file's encoding; false when the file's encoding cannot hold it.
bool Encode(std::string_view utf8, bool fileIsUtf8, std::string* out) {
  if (fileIsUtf8) {
    out->assign(utf8);
    return IsValidUtf8(utf8);
  }
  return Utf8ToGbk(utf8, out);
}

std::string Decode(std::string_view bytes, bool fileIsUtf8) {
  return fileIsUtf8 ? std::string(bytes) : GbkToUtf8(bytes);
}

// The first value of (section, key), both given in the file's encoding; scans the whole file.
bool ScanFor(const Encoding& e, std::string_view section, std::string_view key,
             std::string_view* value) {
  const bool gbk = !e.utf8;
  bool inSection = false, found = false;
  ForEachLine(e.body, gbk, [&](const Line& line) {
    if (line.kind == Kind::kSection) {
      inSection = SameName(line.name, section, gbk);
    } else if (inSection && line.kind == Kind::kKey && SameName(line.name, key, gbk)) {
      *value = line.value;
      found = true;
      return false;
    }
    return true;
  });
  return found;
}

// An indexed copy of one file for fast repeated reads. It owns the bytes the index points into.
struct Index {
  std::string bytes;
  Encoding encoding;
  std::unordered_map<std::string, std::string_view> values;  // folded "section\nkey" -> value

  static std::string KeyOf(std::string_view section, std::string_view key, bool gbk) {
    std::string k;
    k.reserve(section.size() + key.size() + 1);
    AppendFolded(&k, section, gbk);
    k.push_back('\n');
    AppendFolded(&k, key, gbk);
    return k;
  }

  explicit Index(std::string b) : bytes(std::move(b)) {
    encoding = Detect(bytes);
    const bool gbk = !encoding.utf8;
    std::string_view section;
    bool haveSection = false;
    ForEachLine(encoding.body, gbk, [&](const Line& line) {
      if (line.kind == Kind::kSection) {
        section = line.name;
        haveSection = true;
      } else if (haveSection && line.kind == Kind::kKey) {
        values.emplace(KeyOf(section, line.name, gbk), line.value);  // the first one stays
      }
      return true;
    });
  }
  Index(const Index&) = delete;
  Index& operator=(const Index&) = delete;
};

struct CacheEntry {
  Stamp stamp;
  std::int64_t verifiedNs = 0;  // when the bytes were last known to be the file's
  std::shared_ptr<const Index> index;
};

// Checked against the file at every read, so it never answers for a file that has changed.
class ReadCache {
 public:
  static ReadCache& instance() {
    static ReadCache cache;
    return cache;
  }

  // The index of the file as it is now; null when the file is absent, unreadable or too large.
  std::shared_ptr<const Index> get(const std::string& path, std::string* uncachedBytes) {
    const Stamp now = StatPath(path);
    if (!now.exists || !now.regular) {
      forget(path);
      return nullptr;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto it = entries_.find(path);
      if (it != entries_.end() && it->second.stamp == now &&
          it->second.stamp.lastChangeNs() < it->second.verifiedNs - kRacyWindowNs)
        return it->second.index;
    }
    std::string bytes;
    Stamp stamp;
    if (ReadWholeFile(path, &bytes, &stamp) != ReadResult::kOk) {
      forget(path);
      return nullptr;
    }
    const std::int64_t readAt = NowNs();
    if (bytes.size() > kCacheLimit) {
      forget(path);
      *uncachedBytes = std::move(bytes);
      return nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(path);
    if (it != entries_.end() && it->second.index->bytes == bytes) {
      it->second.stamp = stamp;
      it->second.verifiedNs = readAt;
      return it->second.index;
    }
    if (entries_.size() >= 16) entries_.clear();
    CacheEntry& entry = entries_[path];
    entry.stamp = stamp;
    entry.verifiedNs = readAt;
    entry.index = std::make_shared<const Index>(std::move(bytes));
    return entry.index;
  }

  void forget(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(path);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, CacheEntry> entries_;
};

// ---------------------------------------------------------------------------------------------
// An editable copy of the file for one write.

class Document {
 public:
  explicit Document(std::string bytes) : bytes_(std::move(bytes)) { detect(); }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  bool utf8() const { return utf8_; }
  const std::string& bytes() const { return bytes_; }

  // Re-encodes a GBK file as UTF-8 with a byte-order mark. Refused (false) when the file holds
  // bytes that are not GBK: converting them would damage them.
  bool switchToUtf8() {
    if (utf8_) return true;
    std::string text = GbkToUtf8(bytes_);
    if (text.find("\xEF\xBF\xBD") != std::string::npos) return false;
    bytes_ = std::string(kBom) + text;
    detect();
    return true;
  }

  // All names and values below are already in the file's encoding.
  void setKey(std::string_view section, std::string_view key, std::string_view value) {
    const bool gbk = !utf8_;
    bool inSection = false, found = false;
    size_t begin = 0, end = 0;
    std::string text;
    scan([&](const Line& line, size_t b, size_t) {
      if (line.kind == Kind::kSection) {
        inSection = SameName(line.name, section, gbk);
      } else if (inSection && line.kind == Kind::kKey && SameName(line.name, key, gbk)) {
        text.assign(line.name);  // the name keeps its spelling in the file
        begin = b;
        end = b + line.text.size();
        found = true;
        return false;
      }
      return true;
    });
    if (found) {
      text += '=';
      text += value;
      if (bytes_.compare(begin, end - begin, text) != 0) bytes_.replace(begin, end - begin, text);
      return;
    }
    text.assign(key);
    text += '=';
    text += value;
    const std::vector<Block> blocks = blocksOf(section);
    if (blocks.empty()) {
      appendSection(section, {std::move(text)});
    } else {
      insertLines(blocks.front().contentEnd, blocks.front().contentTerminated, {std::move(text)});
    }
  }

  void deleteSection(std::string_view section) {
    const std::vector<Block> blocks = blocksOf(section);
    for (size_t i = blocks.size(); i-- > 0;)
      bytes_.erase(blocks[i].header, blocks[i].contentEnd - blocks[i].header);
  }

  // The first block keeps its place and its header line; later blocks of the name go.
  void replaceSection(std::string_view section, std::vector<std::string> entryLines) {
    const std::vector<Block> blocks = blocksOf(section);
    if (blocks.empty()) {
      appendSection(section, std::move(entryLines));
      return;
    }
    for (size_t i = blocks.size(); i-- > 1;)
      bytes_.erase(blocks[i].header, blocks[i].contentEnd - blocks[i].header);
    const Block& first = blocks.front();
    bytes_.erase(first.headerEnd, first.contentEnd - first.headerEnd);
    insertLines(first.headerEnd, first.headerTerminated, std::move(entryLines));
  }

 private:
  // Offsets into bytes_ of one block of a section: its header line, and the end of its last key
  // (or other content) line. Blank and comment lines before the next header stay with what
  // follows.
  struct Block {
    size_t header = 0, headerEnd = 0, contentEnd = 0;
    bool headerTerminated = true, contentTerminated = true;  // the line has its line end
  };

  void detect() {
    utf8_ = std::string_view(bytes_).substr(0, kBom.size()) == kBom;
    // New lines follow the file's first line end; a new file gets the program's home platform's.
    eol_ = "\r\n";
    const size_t nl = bytes_.find('\n');
    if (nl != std::string::npos && (nl == 0 || bytes_[nl - 1] != '\r')) eol_ = "\n";
  }

  // Calls f(line, begin, end) with the line's offsets (end: after its line end).
  template <typename F>
  void scan(F f) const {
    const std::string_view body = std::string_view(bytes_).substr(utf8_ ? kBom.size() : 0);
    ForEachLine(body, !utf8_, [&](const Line& line) {
      const size_t b = static_cast<size_t>(line.text.data() - bytes_.data());
      return f(line, b, b + line.text.size() + line.eol.size());
    });
  }

  std::vector<Block> blocksOf(std::string_view section) const {
    std::vector<Block> blocks;
    bool open = false;
    scan([&](const Line& line, size_t b, size_t e) {
      if (line.kind == Kind::kSection) {
        open = SameName(line.name, section, !utf8_);
        if (open) {
          Block block;
          block.header = b;
          block.headerEnd = block.contentEnd = e;
          block.headerTerminated = block.contentTerminated = !line.eol.empty();
          blocks.push_back(block);
        }
      } else if (open && line.kind != Kind::kBlank && line.kind != Kind::kComment) {
        blocks.back().contentEnd = e;
        blocks.back().contentTerminated = !line.eol.empty();
      }
      return true;
    });
    return blocks;
  }

  // `terminated`: the line before `at` has its line end (only the file's last line may lack it).
  void insertLines(size_t at, bool terminated, std::vector<std::string> texts) {
    if (texts.empty()) return;
    std::string s;
    if (!terminated) s += eol_;
    for (const std::string& t : texts) {
      s += t;
      s += eol_;
    }
    bytes_.insert(at, s);
  }

  void appendSection(std::string_view section, std::vector<std::string> texts) {
    bool any = false, lastBlank = false, lastTerminated = true;
    scan([&](const Line& line, size_t, size_t) {
      any = true;
      lastBlank = line.kind == Kind::kBlank;
      lastTerminated = !line.eol.empty();
      return true;
    });
    std::string s;
    if (!lastTerminated) s += eol_;
    if (any && !lastBlank) s += eol_;  // one blank line between sections
    s += '[';
    s += section;
    s += ']';
    texts.insert(texts.begin(), std::move(s));
    insertLines(bytes_.size(), true, std::move(texts));
  }

  std::string bytes_;  // the whole file, byte-order mark included
  std::string eol_;
  bool utf8_ = false;
};

// Names and values that would not read back as written (a line break would even let a value
// smuggle in keys and sections of its own) are refused.
bool ValidSectionName(std::string_view name) {
  return !name.empty() && IsValidUtf8(name) && name.find_first_of("\r\n") == std::string_view::npos;
}

bool ValidKeyName(std::string_view name) {
  return !name.empty() && IsValidUtf8(name) &&
         name.find_first_of("\r\n=") == std::string_view::npos && name.front() != '[' &&
         name.front() != ';' && name.front() != '#';
}

bool ValidValue(std::string_view value) {
  return IsValidUtf8(value) && value.find_first_of("\r\n") == std::string_view::npos;
}

// One queued change, in the program's UTF-8.
struct Edit {
  enum class Op { kSet, kDelete, kReplace } op;
  std::string section;
  std::string key, value;                                                     // kSet
  const std::vector<std::pair<std::string, std::string>>* entries = nullptr;  // kReplace
};

bool Encodable(const Edit& edit) {
  std::string scratch;
  if (!Utf8ToGbk(edit.section, &scratch)) return edit.op == Edit::Op::kDelete;
  if (edit.op == Edit::Op::kSet)
    return Utf8ToGbk(edit.key, &scratch) && Utf8ToGbk(edit.value, &scratch);
  if (edit.op == Edit::Op::kReplace)
    for (const auto& [key, value] : *edit.entries)
      if (!Utf8ToGbk(key, &scratch) || !Utf8ToGbk(value, &scratch)) return false;
  return true;
}

void Apply(Document* doc, const Edit& edit) {
  std::string section, key, value;
  if (!Encode(edit.section, doc->utf8(), &section)) return;  // a GBK file cannot hold it: absent
  switch (edit.op) {
    case Edit::Op::kSet:
      Encode(edit.key, doc->utf8(), &key);
      Encode(edit.value, doc->utf8(), &value);
      doc->setKey(section, key, value);
      break;
    case Edit::Op::kDelete:
      doc->deleteSection(section);
      break;
    case Edit::Op::kReplace: {
      std::vector<std::string> lines;
      lines.reserve(edit.entries->size());
      for (const auto& [k, v] : *edit.entries) {
        Encode(text::TrimBlanks(k), doc->utf8(), &key);
        Encode(v, doc->utf8(), &value);
        lines.push_back(key + "=" + value);
      }
      if (lines.empty())
        doc->deleteSection(section);
      else
        doc->replaceSection(section, std::move(lines));
      break;
    }
  }
}

// Read-modify-write under the lock file. A GBK file that cannot hold a new text is re-encoded as
// UTF-8 with a byte-order mark rather than losing the text.
bool Modify(const std::string& path, const std::vector<Edit>& edits) {
  FileLock lock(path + ".lock");
  if (!lock.locked()) return false;
  std::string bytes;
  Stamp stamp;
  switch (ReadWholeFile(path, &bytes, &stamp)) {
    case ReadResult::kOk:
      if (!WritableFile(path)) return false;
      break;
    case ReadResult::kAbsent:
      bytes.clear();
      stamp = {};
      break;
    case ReadResult::kUnreadable:
      return false;  // replacing what we cannot read would lose it
  }
  const std::string before = bytes;
  Document doc(std::move(bytes));
  if (!doc.utf8()) {
    for (const Edit& edit : edits)
      if (!Encodable(edit)) {
        if (!doc.switchToUtf8()) return false;
        break;
      }
  }
  for (const Edit& edit : edits) Apply(&doc, edit);
  const std::string& after = doc.bytes();
  if (after == before) return true;  // nothing to do, and nothing to fail
  const bool ok = ReplaceFileAtomically(ReplaceTarget(path), after, stamp);
  ReadCache::instance().forget(path);
  return ok;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string ProgramDirectory() {
#ifdef _WIN32
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return ".";
    if (n < buffer.size()) {
      buffer.resize(n);
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  const auto slash = buffer.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return ".";
  return Narrow(buffer.substr(0, slash));
#else
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return ".";
  buffer.resize(static_cast<size_t>(n));
  const auto slash = buffer.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return buffer.substr(0, slash);
#endif
}

std::string DefaultConfigPath() {
  std::string dir = ProgramDirectory();
#ifdef _WIN32
  const char separator = '\\';
#else
  const char separator = '/';
#endif
  if (dir.empty() || dir.back() != separator) dir.push_back(separator);
  return dir + "config.dat";
}

ConfigFile::ConfigFile() = default;

ConfigFile::ConfigFile(std::string path) : path_(std::move(path)) {}

std::string ConfigFile::path() const { return path_.empty() ? DefaultConfigPath() : path_; }

struct ConfigSnapshot::Data {
  std::shared_ptr<const Index> index;  // null for a file too large to index
  std::string uncached;
};

ConfigSnapshot::ConfigSnapshot() = default;
ConfigSnapshot::~ConfigSnapshot() = default;
ConfigSnapshot::ConfigSnapshot(const ConfigSnapshot&) = default;
ConfigSnapshot& ConfigSnapshot::operator=(const ConfigSnapshot&) = default;

ConfigSnapshot ConfigFile::Load() const {
  auto data = std::make_shared<ConfigSnapshot::Data>();
  data->index = ReadCache::instance().get(path(), &data->uncached);
  ConfigSnapshot snapshot;
  snapshot.data_ = std::move(data);
  return snapshot;
}

ConfigSnapshot ConfigSnapshot::FromBytes(std::string bytes) {
  auto data = std::make_shared<Data>();
  if (bytes.size() > kCacheLimit)
    data->uncached = std::move(bytes);
  else
    data->index = std::make_shared<const Index>(std::move(bytes));
  ConfigSnapshot snapshot;
  snapshot.data_ = std::move(data);
  return snapshot;
}

bool ConfigSnapshot::isUtf8() const {
  if (!data_) return false;
  return data_->index ? data_->index->encoding.utf8 : Detect(data_->uncached).utf8;
}

std::string ConfigSnapshot::Read(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  if (!data_) return std::string(fallback);
  section = text::TrimBlanks(section);
  key = text::TrimBlanks(key);
  const std::shared_ptr<const Index>& index = data_->index;
  const Encoding e = index ? index->encoding : Detect(data_->uncached);
  if (!index && data_->uncached.empty()) return std::string(fallback);
  std::string s, k;
  if (!Encode(section, e.utf8, &s) || !Encode(key, e.utf8, &k)) return std::string(fallback);
  std::string_view value;
  if (index) {
    const auto it = index->values.find(Index::KeyOf(s, k, !e.utf8));
    if (it == index->values.end()) return std::string(fallback);
    value = it->second;
  } else if (!ScanFor(e, s, k, &value)) {
    return std::string(fallback);
  }
  return Decode(value, e.utf8);
}

std::string ConfigFile::Read(std::string_view section, std::string_view key,
                             std::string_view fallback) const {
  return Load().Read(section, key, fallback);
}

bool ConfigFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  return WriteKeys({{std::string(section), std::string(key), std::string(value)}});
}

bool ConfigFile::DeleteSection(std::string_view section) {
  section = text::TrimBlanks(section);
  if (!ValidSectionName(section)) return false;
  return Modify(path(), {Edit{Edit::Op::kDelete, std::string(section), {}, {}, nullptr}});
}

bool ConfigFile::ReplaceSection(std::string_view section,
                                const std::vector<std::pair<std::string, std::string>>& entries) {
  section = text::TrimBlanks(section);
  if (!ValidSectionName(section)) return false;
  for (const auto& [key, value] : entries)
    if (!ValidKeyName(text::TrimBlanks(key)) || !ValidValue(value)) return false;
  return Modify(path(), {Edit{Edit::Op::kReplace, std::string(section), {}, {}, &entries}});
}

bool ConfigFile::WriteKeys(const std::vector<KeyWrite>& writes) {
  std::vector<Edit> edits;
  edits.reserve(writes.size());
  for (const KeyWrite& w : writes) {
    const std::string_view section = text::TrimBlanks(w.section);
    const std::string_view key = text::TrimBlanks(w.key);
    if (!ValidSectionName(section) || !ValidKeyName(key) || !ValidValue(w.value)) return false;
    edits.push_back(Edit{Edit::Op::kSet, std::string(section), std::string(key), w.value, nullptr});
  }
  if (edits.empty()) return true;
  return Modify(path(), edits);
}

UnitEntry SplitUnitEntry(std::string_view value, std::size_t factorLimit) {
  UnitEntry entry;
  const size_t comma = value.find(',');
  if (comma == std::string_view::npos) {
    entry.name = std::string(value);
    return entry;
  }
  entry.name = std::string(value.substr(0, comma));
  entry.factor = TextToNumber(value.substr(comma + 1, factorLimit));
  return entry;
}

}  // namespace varnomel
