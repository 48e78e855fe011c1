#include <winsock2.h>
#include <ws2tcpip.h>

#include <climits>
#include <stdexcept>

#include "tests/net/platform/sockets.h"

namespace varnomel::test::platform {

namespace {

// Winsock is started once for the process and left running until it ends.
void StartWinsock() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw std::runtime_error("WSAStartup");
}

SOCKET Handle(Socket socket) { return static_cast<SOCKET>(socket); }

int Length(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

}  // namespace

Socket Listen(const std::string& host, int* port) {
  StartWinsock();
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) throw std::runtime_error("socket");
  // No SO_REUSEADDR: on Windows it lets a second listener take the same port.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
    ::closesocket(s);
    throw std::runtime_error("address");
  }
  address.sin_port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(s, 16) != 0) {
    ::closesocket(s);
    throw std::runtime_error("bind/listen");
  }
  int length = sizeof address;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return static_cast<Socket>(s);
}

Socket Accept(Socket listener) {
  const SOCKET s = ::accept(Handle(listener), nullptr, nullptr);
  return s == INVALID_SOCKET ? kNoSocket : static_cast<Socket>(s);
}

bool WaitReadable(Socket socket, std::chrono::milliseconds limit) {
  WSAPOLLFD p{Handle(socket), POLLRDNORM, 0};
  return ::WSAPoll(&p, 1, static_cast<INT>(limit.count())) > 0;
}

long Receive(Socket socket, char* buffer, std::size_t size) {
  return ::recv(Handle(socket), buffer, Length(size), 0);
}

long Send(Socket socket, const char* bytes, std::size_t size) {
  return ::send(Handle(socket), bytes, Length(size), 0);
}

void ShutDown(Socket socket) {
  ::shutdown(Handle(socket), SD_BOTH);
  Close(socket);
}

void Close(Socket socket) { ::closesocket(Handle(socket)); }

}  // namespace varnomel::test::platform
