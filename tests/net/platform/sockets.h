#pragma once
// The few socket calls of the tests' loopback server, in the terms of the system at hand
// (POSIX sockets, or Winsock on Windows).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace varnomel::test::platform {

// A socket, or kNoSocket.
using Socket = std::intptr_t;
inline constexpr Socket kNoSocket = -1;

// A TCP socket listening on the IPv4 address `host` at a port the system picks (*port); throws
// std::runtime_error when it cannot.
Socket Listen(const std::string& host, int* port);
// The next connection on a listening socket, or kNoSocket.
Socket Accept(Socket listener);
// True when the socket has bytes to read (or an end) within `limit`.
bool WaitReadable(Socket socket, std::chrono::milliseconds limit);
// As recv() and send(): the count of bytes, 0 at the peer's end, below 0 on an error. Sending to
// a peer that has gone away is an error, never a signal.
long Receive(Socket socket, char* buffer, std::size_t size);
long Send(Socket socket, const char* bytes, std::size_t size);
// Ends both directions, then closes.
void ShutDown(Socket socket);
void Close(Socket socket);

}  // namespace varnomel::test::platform
