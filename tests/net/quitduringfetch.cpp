// Quitting while the feeds and the currency rates are being fetched: the process must end at once
// and cleanly, with the
// fetch threads still inside their requests, and a reply that comes just as the window closes
// must leave its cookie saved and no temporary file. Each quit runs in a child process (this
// program started again with --child), timed from the moment its window closes to its end.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "net/cookiejar.h"
#include "net/feed.h"
#include "net/httprequest.h"
#include "net/ratesfetch.h"
#include "net/ticker.h"
#include "tests/net/loopbackserver.h"

namespace {

using namespace std::chrono_literals;

long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The child: a window with both tickers and the rates fetch on the given server, closed after
// `closeMs`; the moment
// of the close goes to `report`. Ends as the program does.
int Child(const std::string& base, const std::string& cookieFile, int closeMs, bool stopInMain,
          int report, int argc, char** argv) {
  using varnomel::net::Ticker;
  using varnomel::net::TickerKind;
  QApplication app(argc, argv);
  varnomel::net::SetCookieFilePath(cookieFile);
  QTemporaryDir folder;
  const std::string config = folder.filePath("config.dat").toStdString();
  {
    std::FILE* f = std::fopen(config.c_str(), "wb");
    if (!f) return 2;
    std::fprintf(f, "\xEF\xBB\xBF[通用设置]\r\n汇率地址=%s/rates\r\n", base.c_str());
    std::fclose(f);
  }
  {
    QWidget window;
    auto* messageLabel = new QLabel(&window);
    auto* advertLabel = new QLabel(&window);
    auto* messages = new Ticker(TickerKind::Messages,
                                {base + "/messages", "https://x.invalid/", 3000, "m"}, &window);
    QObject::connect(messages, &Ticker::textChanged, messageLabel, &QLabel::setText);
    messages->start();
    window.show();
    auto* adverts = new Ticker(TickerKind::Adverts,
                               {base + "/adverts", "https://x.invalid/", 3000, "a"}, &window);
    QObject::connect(adverts, &Ticker::textChanged, advertLabel, &QLabel::setText);
    adverts->start();
    auto* rates = new varnomel::net::RatesFetch(config, &window);
    if (!rates->startIfDue()) return 2;
    QTimer::singleShot(closeMs, &window, [&] {
      window.close();
      const long long closed = MonotonicNs();
      if (::write(report, &closed, sizeof closed) != sizeof closed) std::_Exit(3);
      app.quit();
    });
    app.exec();
  }
  // As app/main.cpp does; without it, the same stop runs at exit.
  if (stopInMain && !varnomel::net::StopHttpRequests()) std::_Exit(0);
  return 0;
}

struct Quit {
  bool cleanExit = false;
  long long closedNs = 0;    // when the child's window closed
  double secondsToEnd = -1;  // from then to the process's end
};

Quit RunChild(const char* self, const std::string& base, const std::string& cookieFile, int closeMs,
              bool stopInMain) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeEnds[0]);
    const std::string fd = std::to_string(pipeEnds[1]);
    const std::string ms = std::to_string(closeMs);
    ::execl(self, self, "--child", base.c_str(), cookieFile.c_str(), ms.c_str(),
            stopInMain ? "main" : "exit", fd.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::close(pipeEnds[1]);
  long long closed = 0;
  const bool reported = ::read(pipeEnds[0], &closed, sizeof closed) == sizeof closed;
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  const long long ended = MonotonicNs();
  Quit quit;
  quit.cleanExit = reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  quit.closedNs = closed;
  if (reported) quit.secondsToEnd = (ended - closed) / 1e9;
  return quit;
}

int failures = 0;

void Check(bool condition, const std::string& what) {
  if (condition) return;
  std::fprintf(stderr, "FAIL: %s\n", what.c_str());
  ++failures;
}

// The leftovers beside the cookie file: anything but the file itself.
std::vector<std::string> Leftovers(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    if (entry.path().filename() != "cookies.txt") names.push_back(entry.path().filename());
  return names;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::string(argv[1]) == "--child")
    return Child(argv[2], argv[3], std::atoi(argv[4]), std::string(argv[5]) == "main",
                 std::atoi(argv[6]), 1, argv);

  using varnomel::test::CapturedRequest;
  using varnomel::test::LoopbackConnection;
  using varnomel::test::LoopbackServer;
  using varnomel::test::Response;
  // Far below the fetches' 90-second time-out, which an end that waited for them would take, and
  // far above what a machine under any load needs to end without waiting (a few milliseconds
  // here): the test shows that nothing waits, not how fast the end is.
  constexpr double kEndBound = 20.0;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("varnomel-quit-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string cookieFile = (folder / "cookies.txt").string();

  // Both fetches hang: the server accepts and never answers.
  {
    LoopbackServer silent(
        [](const CapturedRequest&, LoopbackConnection& c) { c.waitForClientClose(10s); });
    for (bool stopInMain : {true, false}) {
      const Quit quit = RunChild(argv[0], silent.url(""), cookieFile, 300, stopInMain);
      std::printf("hanging fetches, stop %s: ended %.3f s after the close\n",
                  stopInMain ? "in main" : "at exit", quit.secondsToEnd);
      Check(quit.cleanExit, "the child did not end cleanly");
      Check(quit.secondsToEnd >= 0 && quit.secondsToEnd < kEndBound, "the end took too long");
    }
  }

  // The reply, with a cookie, comes about when the window closes: whatever the moment, no
  // temporary file is left, the file is whole, and a reply sent well before the close has its
  // cookie saved.
  // When each reply was sent, by the run (its close delay, in the path) and the feed: the
  // replies of a run that ended first still go out later, to nobody.
  std::mutex sentMutex;
  std::map<std::string, long long> sent;
  LoopbackServer replying([&](const CapturedRequest& r, LoopbackConnection& c) {
    c.pause(150ms);
    const bool messages = r.requestLine.find("/messages") != std::string::npos;
    const std::string body =
        std::string(messages ? varnomel::net::kMessageMarker : varnomel::net::kAdvertMarker) +
        "::item";
    c.send(Response(200, "OK", body,
                    std::string("Set-Cookie: ") + (messages ? "m" : "a") + "=1; Max-Age=3600\r\n"));
    const std::size_t path = r.requestLine.find(' ') + 1;
    std::lock_guard lock(sentMutex);
    sent[r.requestLine.substr(path, r.requestLine.rfind(' ') - path)] = MonotonicNs();
  });
  for (int closeMs = 100; closeMs <= 400; closeMs += 25) {
    std::error_code ignored;
    std::filesystem::remove(cookieFile, ignored);
    const std::string run = "/run" + std::to_string(closeMs);
    const Quit quit = RunChild(argv[0], replying.url(run), cookieFile, closeMs, true);
    const std::string jar = ReadAll(cookieFile);
    for (const auto& [feed, line] :
         {std::pair{"/messages", "\tm\t1"}, std::pair{"/adverts", "\ta\t1"}}) {
      std::lock_guard lock(sentMutex);
      const auto at = sent.find(run + feed);
      if (at != sent.end() && at->second < quit.closedNs - 50000000LL)
        Check(jar.find(line) != std::string::npos,
              "a reply's cookie was lost at " + std::to_string(closeMs) + " ms");
    }
    Check(quit.cleanExit, "the child did not end cleanly at " + std::to_string(closeMs) + " ms");
    Check(quit.secondsToEnd >= 0 && quit.secondsToEnd < kEndBound,
          "the end took too long at " + std::to_string(closeMs) + " ms");
    Check(Leftovers(folder).empty(),
          "a file was left beside the jar at " + std::to_string(closeMs) + " ms");
    if (std::filesystem::exists(cookieFile))
      Check(jar.rfind("# Netscape HTTP Cookie File\n", 0) == 0,
            "the jar is not whole at " + std::to_string(closeMs) + " ms");
    std::printf("reply about the close (%d ms): ended %.3f s after the close\n", closeMs,
                quit.secondsToEnd);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return failures == 0 ? 0 : 1;
}
