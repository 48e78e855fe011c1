#include "net/localaddress.h"

#include <cstdint>
#include <cstring>

#include "net/platform/sockets.h"

namespace varnomel::net {

namespace {

bool IsLocalIpv4(const unsigned char* a) {
  return a[0] == 0 ||                             // "this network", 0.0.0.0 reaches this host
         a[0] == 10 ||                            // private
         a[0] == 127 ||                           // loopback
         (a[0] == 100 && (a[1] & 0xC0) == 64) ||  // shared address space 100.64/10
         (a[0] == 169 && a[1] == 254) ||          // link-local
         (a[0] == 172 && (a[1] & 0xF0) == 16) ||  // private 172.16/12
         (a[0] == 192 && a[1] == 168) ||          // private
         a[0] >= 224;                             // multicast, reserved and broadcast
}

bool IsLocalIpv6(const unsigned char* a) {
  static const unsigned char kZeros[16] = {};
  static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  static const unsigned char kNat64[12] = {0, 0x64, 0xFF, 0x9B, 0, 0, 0, 0, 0, 0, 0, 0};
  if (std::memcmp(a, kZeros, 15) == 0) return true;  // :: and ::1
  if (std::memcmp(a, kMapped, 12) == 0 || std::memcmp(a, kNat64, 12) == 0)
    return IsLocalIpv4(a + 12);
  if (std::memcmp(a, kZeros, 12) == 0) return IsLocalIpv4(a + 12);  // the old ::a.b.c.d
  return (a[0] & 0xFE) == 0xFC ||                                   // unique-local fc00::/7
         (a[0] == 0xFE && (a[1] & 0xC0) == 0x80) ||                 // link-local fe80::/10
         (a[0] == 0xFE && (a[1] & 0xC0) == 0xC0) ||                 // site-local fec0::/10
         a[0] == 0xFF;                                              // multicast
}

}  // namespace

bool IsLocalAddress(const sockaddr* address) {
  if (!address) return true;
  if (address->sa_family == AF_INET) {
    sockaddr_in v4;
    std::memcpy(&v4, address, sizeof v4);
    return IsLocalIpv4(reinterpret_cast<const unsigned char*>(&v4.sin_addr));
  }
  if (address->sa_family == AF_INET6) {
    sockaddr_in6 v6;
    std::memcpy(&v6, address, sizeof v6);
    return IsLocalIpv6(reinterpret_cast<const unsigned char*>(&v6.sin6_addr));
  }
  return true;
}

}  // namespace varnomel::net
