// Quitting while both feeds and the currency rates are still being fetched: the program must end
// at once and cleanly, with the fetch threads still inside their requests (the server accepts and
// never answers).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <string>

#include "net/cookiejar.h"
#include "net/ratesfetch.h"
#include "net/ticker.h"

namespace {

// Listens without ever accepting: connections complete in the backlog and then hear nothing.
int SilentPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 8) != 0)
    return -1;
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

}  // namespace

int main(int argc, char** argv) {
  using varnomel::net::Ticker;
  using varnomel::net::TickerKind;
  QApplication app(argc, argv);
  varnomel::net::SetCookieFilePath({});
  const int port = SilentPort();
  if (port < 0) return 2;
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  QTemporaryDir folder;
  const std::string config = folder.filePath("config.dat").toStdString();
  {
    std::FILE* f = std::fopen(config.c_str(), "wb");
    if (!f) return 2;
    std::fprintf(f, "\xEF\xBB\xBF[通用设置]\r\n汇率地址=%s/rates\r\n", base.c_str());
    std::fclose(f);
  }

  const auto start = std::chrono::steady_clock::now();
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
    QTimer::singleShot(300, &window, [&] {
      window.close();
      app.quit();
    });
    app.exec();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (seconds > 5) {
    std::fprintf(stderr, "closing waited %.1f s for the fetches\n", seconds);
    return 1;
  }
  return 0;  // the fetch threads are still running; the process ends with them
}
