#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/net/platform/sockets.h"

namespace varnomel::test::platform {

Socket Listen(const std::string& host, int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket");
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
    ::close(fd);
    throw std::runtime_error("address");
  }
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 16) != 0) {
    ::close(fd);
    throw std::runtime_error("bind/listen");
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return fd;
}

Socket Accept(Socket listener) {
  const int fd = ::accept(static_cast<int>(listener), nullptr, nullptr);
  return fd < 0 ? kNoSocket : fd;
}

bool WaitReadable(Socket socket, std::chrono::milliseconds limit) {
  pollfd p{static_cast<int>(socket), POLLIN, 0};
  return ::poll(&p, 1, static_cast<int>(limit.count())) > 0;
}

long Receive(Socket socket, char* buffer, std::size_t size) {
  return static_cast<long>(::recv(static_cast<int>(socket), buffer, size, 0));
}

long Send(Socket socket, const char* bytes, std::size_t size) {
  return static_cast<long>(::send(static_cast<int>(socket), bytes, size, MSG_NOSIGNAL));
}

void ShutDown(Socket socket) {
  ::shutdown(static_cast<int>(socket), SHUT_RDWR);
  Close(socket);
}

void Close(Socket socket) { ::close(static_cast<int>(socket)); }

}  // namespace varnomel::test::platform
