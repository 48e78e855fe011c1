#pragma once
// The system's sockets as the HTTP client uses them: the address structures and families of its
// headers (sockaddr_in, sockaddr_in6, AF_INET, AF_INET6), Winsock's on Windows, and the opening
// of a socket for libcurl. sockets_posix.cpp and sockets_win32.cpp implement it.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <curl/curl.h>

namespace varnomel::platform {

// A new socket, as socket() makes it; where the system has SOCK_CLOEXEC, one that no program
// started meanwhile inherits, as libcurl's own. CURL_SOCKET_BAD when none could be made.
curl_socket_t OpenSocket(int family, int type, int protocol);

}  // namespace varnomel::platform
