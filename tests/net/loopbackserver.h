#pragma once
// A small HTTP server on 127.0.0.1 for the tests: it records every request byte for byte and lets
// each test script its answer, including answers that misbehave.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/net/platform/sockets.h"

namespace varnomel::test {

struct CapturedRequest {
  std::string raw;                       // request line, header lines and body exactly as received
  std::string requestLine;               // without CR LF
  std::vector<std::string> headerLines;  // in order, without CR LF
  std::string body;
  // The value of the first header with this name (any letter case), or "" when absent.
  std::string header(std::string_view name) const;
  bool hasHeader(std::string_view name) const;
};

// One accepted connection; the handler answers through it.
class LoopbackConnection {
 public:
  LoopbackConnection(platform::Socket socket, const std::atomic<bool>& stopping);
  // Sends bytes; a client that has gone away is no error here.
  void send(std::string_view bytes);
  // Waits until the client closes the connection; true when it did within `limit`.
  bool waitForClientClose(std::chrono::milliseconds limit);
  // Sleeps, but wakes when the server stops.
  void pause(std::chrono::milliseconds duration);
  bool readRequest(CapturedRequest* request, std::chrono::milliseconds limit);

 private:
  platform::Socket socket_;
  const std::atomic<bool>& stopping_;
  std::string pending_;
};

class LoopbackServer {
 public:
  using Handler = std::function<void(const CapturedRequest&, LoopbackConnection&)>;
  // Every connection gets its own thread; the handler is called once per request read on it,
  // and the connection is closed when the handler returns. `host` is the IPv4 address listened
  // on: 127.0.0.1, or an address the test has given this machine (throws when it cannot).
  explicit LoopbackServer(Handler handler, std::string host = "127.0.0.1");
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // "http://<host>:<port>" followed by path.
  std::string url(std::string_view path) const;
  std::vector<CapturedRequest> requests() const;
  int connectionCount() const { return connections_.load(); }
  // Waits until at least `count` requests have been read.
  bool waitForRequests(std::size_t count, std::chrono::milliseconds limit) const;

 private:
  void acceptLoop();
  void serve(platform::Socket socket);

  Handler handler_;
  std::string host_;
  platform::Socket listener_ = platform::kNoSocket;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  mutable std::condition_variable requestArrived_;
  std::vector<CapturedRequest> requests_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

// A complete response with Content-Length and "Connection: close".
std::string Response(int status, std::string_view reason, std::string_view body,
                     std::string_view extraHeaderLines = {});

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

}  // namespace varnomel::test
