#pragma once
// The Windows build of the tests: the socket names of this POSIX header are Winsock's.
#include <winsock2.h>
#include <ws2tcpip.h>
