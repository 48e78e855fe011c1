#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/platform/files.h"
#include "core/platform/leftovers.h"
#include "core/platform/readtoend.h"
#include "core/platform/widetext.h"

namespace varnomel::platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

void Set(Fault* why, Fault fault) {
  if (why) *why = fault;
}

// What a system error says about the file itself.
Fault FileFault(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return Fault::kFileAccess;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      return Fault::kDiskFull;
    case ERROR_DIRECTORY:
    case ERROR_CANT_ACCESS_FILE:
      return Fault::kNotRegularFile;
    default:
      return Fault::kOther;
  }
}

// What a system error says when the file could not be opened for reading.
Fault ReadFault(DWORD error) {
  return error == ERROR_ACCESS_DENIED ? Fault::kReadAccess : FileFault(error);
}

bool IsNotFound(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The file or folder a name leads to, every link followed, opened for its attributes only.
HANDLE OpenFollowing(const std::wstring& name) {
  return CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// What a system error says when a new file could not be made in the folder.
Fault CreateFault(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_WRITE_PROTECT:
    case ERROR_DIRECTORY:
      return Fault::kFolderAccess;
    default:
      return FileFault(error);
  }
}

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// A folder, a device or a link is refused before it is opened for its bytes.
bool IsRegularAttributes(DWORD a) {
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (a & FILE_ATTRIBUTE_DEVICE) == 0;
}

ReadResult ReadOpenFile(HANDLE h, std::string* out, Fault* why, std::uint64_t limit) {
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    Set(why, Fault::kNotRegularFile);
    return ReadResult::kUnreadable;
  }
  const std::uint64_t size =
      (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > limit) {
    Set(why, Fault::kTooLarge);
    return ReadResult::kUnreadable;
  }
  const bool ok = ReadToEnd(static_cast<std::size_t>(size), out, [h](char* to, std::size_t room) {
    DWORD got = 0;
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
    return ReadFile(h, to, ask, &got, nullptr) ? static_cast<long long>(got) : -1LL;
  });
  if (ok && out->size() > limit) {
    Set(why, Fault::kTooLarge);
    return ReadResult::kUnreadable;
  }
  Set(why, ok ? Fault::kNone : Fault::kOther);
  return ok ? ReadResult::kOk : ReadResult::kUnreadable;
}

std::string TemporaryNameBeside(const std::string& path) {
  static std::atomic<std::uint32_t> counter{0};
  return TemporaryName(path, GetCurrentProcessId(), ++counter, GetTickCount() % 1000000);
}

bool WriteAll(HANDLE h, std::string_view bytes, DWORD* error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    DWORD wrote = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) || wrote != chunk) {
      *error = GetLastError();
      return false;
    }
    done += wrote;
  }
  return true;
}

bool WriteTemporary(const std::string& target, std::string_view bytes, std::wstring* temporary,
                    Fault* why) {
  *temporary = Wide(TemporaryNameBeside(target));
  HANDLE h = CreateFileW(temporary->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Set(why, CreateFault(GetLastError()));
    return false;
  }
  DWORD error = 0;
  bool ok = WriteAll(h, bytes, &error);
  if (ok && !FlushFileBuffers(h)) ok = false, error = GetLastError();
  if (!CloseHandle(h) && ok) ok = false, error = GetLastError();
  if (!ok) {
    DeleteFileW(temporary->c_str());
    Set(why, FileFault(error));
  }
  return ok;
}

bool SetSize(HANDLE h, std::uint64_t size) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(size);
  return SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

bool WriteFrom(HANDLE h, std::string_view bytes, DWORD* error) {
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN)) {
    *error = GetLastError();
    return false;
  }
  return WriteAll(h, bytes, error);
}

// Renames `from` over `to` with POSIX semantics (Windows 10 and later): the name is replaced
// even while readers have the old file open, as they may since every open here shares deletion.
// False where the system has no such rename.
bool RenameOverOpenFile(const std::wstring& from, const std::wstring& to) {
  constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;              // FILE_RENAME_FLAG_*
  constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);  // FileRenameInfoEx
  HANDLE h = CreateFileW(from.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const std::size_t size = sizeof(FILE_RENAME_INFO) + to.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(size, 0);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  const DWORD flags = kReplaceIfExists | kPosixSemantics;
  std::memcpy(buffer.data(), &flags, sizeof flags);  // the union of ReplaceIfExists and Flags
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(to.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, to.data(), to.size() * sizeof(wchar_t));
  const bool renamed =
      SetFileInformationByHandle(h, kRenameInfoEx, info, static_cast<DWORD>(size)) != 0;
  CloseHandle(h);
  return renamed;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::string* out, Fault* why,
                         std::uint64_t limit) {
  Set(why, Fault::kNone);
  const std::wstring name = Wide(path);
  const DWORD a = GetFileAttributesW(name.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    const DWORD e = GetLastError();
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return ReadResult::kAbsent;
  } else if (!IsRegularAttributes(a)) {
    Set(why, Fault::kNotRegularFile);
    return ReadResult::kUnreadable;
  }
  HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return ReadResult::kAbsent;
    Set(why, ReadFault(e));
    return ReadResult::kUnreadable;
  }
  const ReadResult result = ReadOpenFile(h, out, why, limit);
  CloseHandle(h);
  return result;
}

PathKind KindOf(const std::string& path, std::uint64_t* size) {
  const std::wstring name = Wide(path);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data))
    return IsNotFound(GetLastError()) ? PathKind::kAbsent : PathKind::kUnknown;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // The attributes are the link's own: the file it leads to says what is there.
    HANDLE h = OpenFollowing(name);
    if (h == INVALID_HANDLE_VALUE)
      return IsNotFound(GetLastError()) ? PathKind::kDanglingLink : PathKind::kUnknown;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!known) return PathKind::kUnknown;
    data.dwFileAttributes = info.dwFileAttributes & ~FILE_ATTRIBUTE_REPARSE_POINT;
    data.nFileSizeHigh = info.nFileSizeHigh;
    data.nFileSizeLow = info.nFileSizeLow;
  }
  if (size) *size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return IsRegularAttributes(data.dwFileAttributes) ? PathKind::kRegularFile : PathKind::kOther;
}

std::string RealPath(const std::string& path, Fault* why) {
  Set(why, Fault::kNone);
  const std::wstring name = Wide(path);
  HANDLE h = OpenFollowing(name);
  if (h != INVALID_HANDLE_VALUE) {
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD n = 0;
    for (;;) {
      n = GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
      if (n < buffer.size()) break;
      buffer.resize(n + 1);
    }
    CloseHandle(h);
    if (n == 0) {
      Set(why, Fault::kOther);
      return {};
    }
    buffer.resize(n);
    // The system's own long-path prefixes, which no other call here needs.
    if (buffer.rfind(L"\\\\?\\UNC\\", 0) == 0)
      buffer = L"\\\\" + buffer.substr(8);
    else if (buffer.rfind(L"\\\\?\\", 0) == 0)
      buffer = buffer.substr(4);
    return Narrow(buffer);
  }
  const DWORD error = GetLastError();
  const DWORD own = GetFileAttributesW(name.c_str());
  if (own != INVALID_FILE_ATTRIBUTES) {
    Set(why, (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsNotFound(error) ? Fault::kDanglingLink
                                                                            : Fault::kOther);
    return {};
  }
  if (!IsNotFound(error)) {
    Set(why, Fault::kOther);
    return {};
  }
  // Not there yet: the folder resolved (it may itself be a link, or missing too), the name kept.
  const std::string folder = ParentFolder(path);
  if (folder == path || folder == ".") {
    Set(why, Fault::kOther);
    return {};
  }
  std::string real = RealPath(folder, why);
  if (real.empty()) return real;
  if (real.back() != '\\') real.push_back('\\');
  return real + path.substr(path.find_last_of("\\/") + 1);
}

bool IdentityOf(const std::string& path, FileIdentity* identity) {
  HANDLE h = OpenFollowing(Wide(path));
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (!known) return false;
  identity->device = info.dwVolumeSerialNumber;
  identity->file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

bool IsReadableFile(const std::string& path) {
  HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

bool IsWritableFile(const std::string& path) {
  const DWORD a = GetFileAttributesW(Wide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) == 0;
}

// Files here carry no mode bits: the new file inherits its folder's permissions, which keeps the
// cookie file as private as the user's own data folder. A file that another program holds open
// without sharing its deletion cannot be replaced: the rename fails and the file stays whole.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, NewFileAccess,
                           Fault* why) {
  Set(why, Fault::kNone);
  RemoveLeftovers(path);
  std::wstring temporary;
  if (!WriteTemporary(path, bytes, &temporary, why)) return false;
  const std::wstring target = Wide(path);
  if (RenameOverOpenFile(temporary, target)) return true;
  // Without that rename, a reader that has the file open at this moment makes the rename fail;
  // readers hold it for a moment only, so it is tried again for up to a second before the save
  // is given up.
  DWORD error = 0;
  for (int attempt = 0; attempt < 40; ++attempt) {
    if (MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
    Sleep(25);
  }
  Set(why, FileFault(error));
  DeleteFileW(temporary.c_str());
  return false;
}

bool CreateFileAtomically(const std::string& path, std::string_view bytes, Fault* why) {
  Set(why, Fault::kNone);
  RemoveLeftovers(path);
  std::wstring temporary;
  if (!WriteTemporary(path, bytes, &temporary, why)) return false;
  // Without MOVEFILE_REPLACE_EXISTING the move never replaces what is there.
  const bool moved = MoveFileExW(temporary.c_str(), Wide(path).c_str(), MOVEFILE_WRITE_THROUGH);
  const DWORD error = GetLastError();
  if (!moved) {
    DeleteFileW(temporary.c_str());
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) Set(why, CreateFault(error));
  }
  return moved;
}

bool RewriteInPlace(const std::string& path, std::string_view bytes, std::string_view old,
                    Fault* why) {
  Set(why, Fault::kNone);
  HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Set(why, FileFault(GetLastError()));
    return false;
  }
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    Set(why, Fault::kNotRegularFile);
    return false;
  }
  // The room is taken first, so that a full disk is met before a byte of the file changes.
  if (bytes.size() > old.size() && !SetSize(h, bytes.size())) {
    const DWORD error = GetLastError();
    SetSize(h, old.size());
    CloseHandle(h);
    Set(why, FileFault(error));
    return false;
  }
  DWORD error = 0;
  bool ok = WriteFrom(h, bytes, &error);
  if (ok && !SetSize(h, bytes.size())) ok = false, error = GetLastError();
  if (ok && !FlushFileBuffers(h)) ok = false, error = GetLastError();
  if (!ok) {
    DWORD ignored = 0;
    if (WriteFrom(h, old, &ignored)) {
      SetSize(h, old.size());
      FlushFileBuffers(h);
    }
    Set(why, FileFault(error));
  }
  CloseHandle(h);
  return ok;
}

void RemoveLeftovers(const std::string& path) {
  const std::string folder = ParentFolder(path);
  const std::string name = path.substr(path.find_last_of("\\/") + 1);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Wide(path + ".tmp*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME nowTime;
  GetSystemTimeAsFileTime(&nowTime);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  const std::uint64_t minute = 10000000ull * static_cast<std::uint64_t>(kLeftoverAge.count());
  do {
    unsigned long pid = 0;
    const std::string entry = Narrow(found.cFileName);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        !IsTemporaryNameOf(entry, name, &pid))
      continue;
    bool writerGone = false;
    if (pid != GetCurrentProcessId()) {
      HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
      if (!process) {
        writerGone = GetLastError() == ERROR_INVALID_PARAMETER;
      } else {
        writerGone = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
        CloseHandle(process);
      }
    }
    const bool old = ticks(nowTime) > ticks(found.ftLastWriteTime) + minute;
    if (writerGone || old) DeleteFileW(Wide(folder + "\\" + entry).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

bool RemoveFile(const std::string& path) {
  return DeleteFileW(Wide(path).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool MakeFolders(const std::string& path, bool) {
  if (path.empty()) return false;
  const DWORD a = GetFileAttributesW(Wide(path).c_str());
  if (a != INVALID_FILE_ATTRIBUTES) return (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const std::string parent = ParentFolder(path);
  if (parent != path && parent != "." && !MakeFolders(parent, false)) return false;
  return CreateDirectoryW(Wide(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// FILE_FLAG_OPEN_REPARSE_POINT: a link placed at the lock's name is opened itself, never
// followed, and then refused. A lock file that may not be written is still locked when it can be
// read.
FileLock::FileLock(const std::string& path, LockMode mode) {
  const std::wstring name = Wide(path);
  constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE h = INVALID_HANDLE_VALUE;
  if (mode == LockMode::kSharedIfPresent) {
    h = CreateFileW(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, kFlags,
                    nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (!IsNotFound(error)) fault_ = FileFault(error);
      return;
    }
  } else {
    h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                    kFlags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      h = CreateFileW(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, kFlags,
                      nullptr);
      if (h == INVALID_HANDLE_VALUE) {
        fault_ = CreateFault(error);
        return;
      }
    }
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    fault_ = Fault::kNotRegularFile;
    return;
  }
  OVERLAPPED o = {};
  const DWORD how = mode == LockMode::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
  locked_ = LockFileEx(h, how, 0, 1, 0, &o) != 0;
  if (!locked_) fault_ = Fault::kOther;
}

FileLock::~FileLock() {
  if (handle_ == -1) return;
  if (locked_) {
    OVERLAPPED o = {};
    UnlockFileEx(AsHandle(handle_), 0, 1, 0, &o);
  }
  CloseHandle(AsHandle(handle_));
}

std::string ExecutableDirectory() {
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
  return ParentFolder(Narrow(buffer));
}

std::string EnvironmentValue(const char* name) {
  const wchar_t* value = _wgetenv(Wide(name).c_str());
  return value ? Narrow(value) : std::string();
}

std::string ParentFolder(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

}  // namespace varnomel::platform
