#pragma once
// Running a program as a child process with files for its standard streams, the environment,
// and UTF-8 paths, alike on POSIX systems and on Windows, for the tests of core and the
// command-line tool.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include "core/platform/widetext.h"
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace varnomel::testing {

// A path as UTF-8 and back: std::filesystem's narrow strings are the ANSI code page on Windows,
// which cannot hold a folder such as 单位 换算.
inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}
inline std::filesystem::path PathOf(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A private temporary directory, removed with everything in it (parts a test made read-only too).
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "varnomel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // Tests may leave parts read-only; make everything removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The UTF-8 path of `name` (UTF-8 too) in the directory.
  std::string file(std::string_view name) const { return Utf8(path_ / PathOf(name)); }

 private:
  std::filesystem::path path_;
};

inline std::optional<std::string> GetEnv(const char* name) {
#ifdef _WIN32
  const wchar_t* v = _wgetenv(platform::Wide(name).c_str());
  return v ? std::optional<std::string>(platform::Narrow(v)) : std::nullopt;
#else
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
#endif
}

inline void SetEnv(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
  _wputenv_s(platform::Wide(name).c_str(), value ? platform::Wide(*value).c_str() : L"");
#else
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
#endif
}

// Sets an environment variable for the scope, and puts the old value back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value)
      : name_(name), before_(GetEnv(name)) {
    SetEnv(name, value);
  }
  ~ScopedEnv() { SetEnv(name_, before_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
};

struct Outcome {
  int status = -1;
  std::string out, err;
};

#ifdef _WIN32
// One argument as the C runtime's command-line parser reads it back.
inline std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring q = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    q.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    q.push_back(c);
  }
  q.append(backslashes * 2, L'\\');
  return q + L"\"";
}

inline HANDLE Inheritable(const std::filesystem::path& path, bool write) {
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, write ? CREATE_ALWAYS : OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the program (UTF-8 path) without waiting; the caller waits on or ends the process.
inline HANDLE StartProgram(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& in, const std::filesystem::path& out,
                           const std::filesystem::path& err) {
  std::wstring line = Quoted(platform::Wide(program));
  for (const std::string& a : args) line += L" " + Quoted(platform::Wide(a));
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = Inheritable(in, false);
  si.hStdOutput = Inheritable(out, true);
  si.hStdError = Inheritable(err, true);
  PROCESS_INFORMATION pi = {};
  const bool started = CreateProcessW(platform::Wide(program).c_str(), line.data(), nullptr,
                                      nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  CloseHandle(si.hStdInput);
  CloseHandle(si.hStdOutput);
  CloseHandle(si.hStdError);
  if (!started) return nullptr;
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

// The running test program itself, for tests that need a second process of their own.
inline std::string ThisProgram() {
  std::wstring buffer(32768, L'\0');
  buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
  return platform::Narrow(buffer);
}
#endif

// Runs the program with `input` as its standard input. `fileSizeLimit` (bytes, POSIX only), when
// not 0, is the child's RLIMIT_FSIZE, with SIGXFSZ left as the system has it.
inline Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& scratch, const std::string& input = {},
                          std::uint64_t fileSizeLimit = 0) {
  const std::filesystem::path in = scratch / "stdin", out = scratch / "stdout",
                              err = scratch / "stderr";
  WriteFileBytes(in, input);
  Outcome r;
#ifdef _WIN32
  (void)fileSizeLimit;
  HANDLE process = StartProgram(program, args, in, out, err);
  if (!process) {
    ADD_FAILURE() << "cannot start " << program;
    return r;
  }
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  r.status = static_cast<int>(code);
#else
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int i = ::open(in.c_str(), O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(i, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    if (fileSizeLimit != 0) {
      const struct rlimit limit = {fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  r.out = ReadFileBytes(out);
  r.err = ReadFileBytes(err);
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

}  // namespace varnomel::testing
