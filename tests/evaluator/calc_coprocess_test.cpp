// varnomel-cli calc - driven through pipes the way a person or another program uses it: one line
// written, its answer read, and only then the next line.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// A generous bound for an answer, only so that a broken program fails instead of hanging.
constexpr int kAnswerMilliseconds = 10000;

class Coprocess {
 public:
  explicit Coprocess(const std::string& program) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      ::execl(program.c_str(), program.c_str(), "calc", "-", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Coprocess() {
    closeInput();
    if (from_ >= 0) ::close(from_);
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0 && to_ >= 0 && from_ >= 0; }
  bool send(const std::string& text) {
    return ::write(to_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // The next line of output without its LF, or "<none>" when none comes in time.
  std::string answer() {
    std::string line;
    char c;
    while (true) {
      pollfd ready{from_, POLLIN, 0};
      if (::poll(&ready, 1, kAnswerMilliseconds) <= 0) return "<none>";
      if (::read(from_, &c, 1) != 1) return "<none>";
      if (c == '\n') return line;
      line.push_back(c);
    }
  }
  void closeInput() {
    if (to_ >= 0) ::close(to_);
    to_ = -1;
  }
  int exitStatus() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  bool waited_ = false;
};

TEST(CalcAsACoprocess, AnswersEachLineBeforeTheNextIsSent) {
  ::signal(SIGPIPE, SIG_IGN);
  const char* override = std::getenv("VARNOMEL_CLI");
  Coprocess calc(override ? override : VARNOMEL_CLI_PATH);
  ASSERT_TRUE(calc.started());
  ASSERT_TRUE(calc.send("1+1\n"));
  ASSERT_EQ(calc.answer(), "2");
  ASSERT_TRUE(calc.send("2*3\r\n"));
  EXPECT_EQ(calc.answer(), "6");
  ASSERT_TRUE(calc.send("1/0\n"));
  EXPECT_EQ(calc.answer(), "");  // invalid: an empty line, at once too
  // A line in two writes is answered once it is whole.
  ASSERT_TRUE(calc.send("sin("));
  ASSERT_TRUE(calc.send("30)\n"));
  EXPECT_EQ(calc.answer(), "0.5");
  ASSERT_TRUE(calc.send("7"));
  calc.closeInput();  // a last line without LF is answered at the end
  EXPECT_EQ(calc.answer(), "7");
  EXPECT_EQ(calc.exitStatus(), 0);
}

}  // namespace
