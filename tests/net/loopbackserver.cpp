#include "tests/net/loopbackserver.h"

#include <cstdlib>

#include "tests/net/platform/sockets.h"

namespace varnomel::test {

namespace {

constexpr std::chrono::milliseconds kPollStep{20};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::string CapturedRequest::header(std::string_view name) const {
  const std::string wanted = Lower(name) + ":";
  for (const std::string& line : headerLines) {
    if (Lower(line.substr(0, wanted.size())) == wanted) {
      std::string value = line.substr(wanted.size());
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      return value;
    }
  }
  return {};
}

bool CapturedRequest::hasHeader(std::string_view name) const {
  const std::string wanted = Lower(name) + ":";
  for (const std::string& line : headerLines)
    if (Lower(line.substr(0, wanted.size())) == wanted) return true;
  return false;
}

LoopbackConnection::LoopbackConnection(platform::Socket socket, const std::atomic<bool>& stopping)
    : socket_(socket), stopping_(stopping) {}

void LoopbackConnection::send(std::string_view bytes) {
  while (!bytes.empty() && !stopping_) {
    const long sent = platform::Send(socket_, bytes.data(), bytes.size());
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

bool LoopbackConnection::waitForClientClose(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  char buffer[4096];
  while (!stopping_ && std::chrono::steady_clock::now() < end) {
    if (platform::WaitReadable(socket_, kPollStep)) {
      const long got = platform::Receive(socket_, buffer, sizeof buffer);
      if (got <= 0) return true;
    }
  }
  return false;
}

void LoopbackConnection::pause(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  while (!stopping_ && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(kPollStep);
}

bool LoopbackConnection::readRequest(CapturedRequest* request, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  std::string& data = pending_;
  std::size_t headEnd = std::string::npos;
  std::size_t bodyLength = 0;
  char buffer[4096];
  while (true) {
    if (headEnd == std::string::npos) {
      headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        std::size_t begin = 0;
        bool first = true;
        while (begin < headEnd) {
          std::size_t lineEnd = data.find("\r\n", begin);
          std::string line = data.substr(begin, lineEnd - begin);
          if (first)
            request->requestLine = line;
          else
            request->headerLines.push_back(line);
          first = false;
          begin = lineEnd + 2;
        }
        const std::string length = request->header("Content-Length");
        bodyLength = length.empty() ? 0 : std::strtoul(length.c_str(), nullptr, 10);
      }
    }
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) {
      request->raw = data.substr(0, headEnd + 4 + bodyLength);
      request->body = data.substr(headEnd + 4, bodyLength);
      data.erase(0, request->raw.size());
      return true;
    }
    if (stopping_ || std::chrono::steady_clock::now() >= end) return false;
    if (!platform::WaitReadable(socket_, kPollStep)) continue;
    const long got = platform::Receive(socket_, buffer, sizeof buffer);
    if (got <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(got));
  }
}

LoopbackServer::LoopbackServer(Handler handler, std::string host)
    : handler_(std::move(handler)), host_(std::move(host)) {
  listener_ = platform::Listen(host_, &port_);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  acceptor_.join();
  for (std::thread& worker : workers_) worker.join();
  platform::Close(listener_);
}

std::string LoopbackServer::url(std::string_view path) const {
  return "http://" + host_ + ":" + std::to_string(port_) + std::string(path);
}

std::vector<CapturedRequest> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool LoopbackServer::waitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return requestArrived_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

void LoopbackServer::acceptLoop() {
  while (!stopping_) {
    if (!platform::WaitReadable(listener_, kPollStep)) continue;
    const platform::Socket socket = platform::Accept(listener_);
    if (socket == platform::kNoSocket) continue;
    ++connections_;
    // Only this thread adds workers, and the destructor joins them after joining this thread.
    workers_.emplace_back([this, socket] { serve(socket); });
  }
}

void LoopbackServer::serve(platform::Socket socket) {
  LoopbackConnection connection(socket, stopping_);
  CapturedRequest request;
  if (connection.readRequest(&request, std::chrono::seconds(5))) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    requestArrived_.notify_all();
    handler_(request, connection);
  }
  platform::ShutDown(socket);
}

std::string Response(int status, std::string_view reason, std::string_view body,
                     std::string_view extraHeaderLines) {
  std::string response = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
  response += extraHeaderLines;
  response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  response += "Connection: close\r\n\r\n";
  response += body;
  return response;
}

int ClosedPort() {
  int port = 0;
  platform::Close(platform::Listen("127.0.0.1", &port));
  return port;
}

}  // namespace varnomel::test
