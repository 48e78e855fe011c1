#pragma once
// Killing a forked writer at a chosen moment of its save, seen from outside the writer, so that
// where a kill lands does not depend on how fast a loaded machine runs it: the moment a file of
// a given name appears in a folder (inotify), or a random point within one save that the writer
// itself reports through a pipe. Linux (the POSIX robustness tests).
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <thread>

namespace varnomel::testing {

// Bounds a wait for a writer only so that one that hangs fails its test instead of holding the
// suite; no writer comes near it.
inline constexpr std::chrono::seconds kWriterHangBound{120};

// True while the child has not ended; it is not reaped, so the caller's waitpid still sees it.
inline bool StillRunning(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

inline void KillAndReap(pid_t pid, int* status = nullptr) {
  ::kill(pid, SIGKILL);
  int ignored = 0;
  ::waitpid(pid, status ? status : &ignored, 0);
}

// Walks a writer through its work by stopping it again and again, and kills it as soon as
// `reached`, looking at the files while the writer stands still, says they are in the wanted
// state. A stop takes effect between two system calls, never in the middle of one, so each state
// that lasts for a call (a write, a flush) is met this way however slowly a loaded machine runs
// the writer. False when the writer ended first (*status then says how).
inline bool KillWhen(pid_t pid, const std::function<bool()>& reached, int* status) {
  const auto bound = std::chrono::steady_clock::now() + kWriterHangBound;
  while (std::chrono::steady_clock::now() < bound) {
    ::kill(pid, SIGSTOP);
    if (::waitpid(pid, status, WUNTRACED) != pid || !WIFSTOPPED(*status)) return false;
    if (reached()) {
      KillAndReap(pid, status);
      return true;
    }
    ::kill(pid, SIGCONT);
    // Lets the writer run on a little before the next stop; any while will do.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  KillAndReap(pid, status);
  return false;
}

// Watches a folder for what happens to an entry whose name `wanted` accepts: by default a new
// one, created in the folder or renamed into it; or the inotify events in `events` (IN_MODIFY:
// the file was written to; IN_CLOSE_WRITE: a writer closed it). Set it up before the writer
// starts, so that nothing is missed.
class EntryWatch {
 public:
  EntryWatch(const std::string& folder, std::function<bool(std::string_view)> wanted,
             std::uint32_t events = IN_CREATE | IN_MOVED_TO)
      : wanted_(std::move(wanted)) {
    fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), events) < 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~EntryWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  EntryWatch(const EntryWatch&) = delete;
  EntryWatch& operator=(const EntryWatch&) = delete;

  bool ok() const { return fd_ >= 0; }

  // Forgets the entries seen so far (those of an earlier writer).
  void forget() { seen(); }

  // Waits until a wanted entry appears (true) or the process `pid` ends (false).
  bool waitFor(pid_t pid) {
    const auto bound = std::chrono::steady_clock::now() + kWriterHangBound;
    while (std::chrono::steady_clock::now() < bound) {
      struct pollfd p = {fd_, POLLIN, 0};
      ::poll(&p, 1, 100);  // the interval at which the writer's end is looked for
      if (seen()) return true;
      if (!StillRunning(pid)) return seen();
    }
    return false;
  }

 private:
  // Reads every pending event; true when one names a wanted entry.
  bool seen() {
    bool any = false;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) return any;
      for (ssize_t at = 0; at < n;) {
        inotify_event event;
        std::memcpy(&event, buffer + at, sizeof event);
        if (event.len > 0 && wanted_(std::string_view(buffer + at + sizeof event)))
          any = true;
        at += static_cast<ssize_t>(sizeof event + event.len);
      }
    }
  }

  int fd_ = -1;
  std::function<bool(std::string_view)> wanted_;
};

// The writer's side of a pipe on which it reports each save it completes, one byte each; the
// parent kills it at a random point of a save whose length it measured from two reports.
class SaveReports {
 public:
  SaveReports() {
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~SaveReports() {
    for (const int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  SaveReports(const SaveReports&) = delete;
  SaveReports& operator=(const SaveReports&) = delete;

  // In the writer, after each save.
  void report() {
    const char done = 1;
    if (::write(fds_[1], &done, 1) != 1) ::_exit(99);
  }
  // In the parent, once the writer is forked.
  void parentSide() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }

  // Waits for the writer's next report; false when it ended first (or hangs past the bound).
  bool next() {
    struct pollfd p = {fds_[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(kWriterHangBound.count() * 1000)) <= 0) return false;
    char done = 0;
    return ::read(fds_[0], &done, 1) == 1;
  }

  // Waits for a report, then lets a random part of one save's length pass: the writer is then
  // somewhere inside its next save, wherever a loaded machine has it run. The length is measured
  // between two reports when *length is still zero, and kept there for later writers. False when
  // the writer ended first.
  bool intoASave(std::mt19937& random, std::chrono::steady_clock::duration* length) {
    if (!next()) return false;
    if (*length == std::chrono::steady_clock::duration::zero()) {
      const auto first = std::chrono::steady_clock::now();
      if (!next()) return false;
      *length = std::chrono::steady_clock::now() - first;
    }
    std::uniform_real_distribution<double> part(0.0, 1.0);
    std::this_thread::sleep_for(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(*length * part(random)));
    return true;
  }

 private:
  int fds_[2];
};

}  // namespace varnomel::testing
