#pragma once
// Which network addresses belong to the user's own machine or network.
struct sockaddr;

namespace varnomel::net {

// True for loopback, link-local, private (RFC 1918, shared 100.64/10, IPv6 unique-local and the
// old site-local) and unspecified addresses, IPv4 and IPv6 alike, an IPv4 address written as
// IPv6 (::ffff:a.b.c.d, and the NAT64 prefix 64:ff9b::/96) by its IPv4 part. Any address family
// other than IPv4 and IPv6 counts as local.
bool IsLocalAddress(const sockaddr* address);

}  // namespace varnomel::net
