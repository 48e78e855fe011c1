#pragma once
// Children that run as an ordinary user. Root ignores file permissions, so as root a child first
// becomes nobody; the files it needs must then belong to nobody (GiveToNobodyIfRoot).
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace varnomel::testing {

inline constexpr uid_t kNobody = 65534;
// The exit status of a child that could not give up root; its test is then skipped.
inline constexpr int kCannotDropRoot = 77;

// In a child: gives up root, or ends the child with kCannotDropRoot.
inline void BecomeOrdinaryUser() {
  if (::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
    ::_exit(kCannotDropRoot);
}

// Runs `body` in a child process as an ordinary user and returns its result (128 + the signal
// when one ended it).
inline int RunUnprivileged(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    BecomeOrdinaryUser();
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline void GiveToNobodyIfRoot(const std::string& path) {
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << path;
  }
}

}  // namespace varnomel::testing
