#pragma once
// The Windows build of the tests: sockaddr_un and AF_UNIX are Winsock's (Windows 10 on).
#include <winsock2.h>
#include <afunix.h>
