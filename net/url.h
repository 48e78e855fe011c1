#pragma once
// The parts of a feed address as the HTTP client reads them. Byte texts, no percent-decoding.
#include <string>
#include <string_view>

namespace varnomel::net {

// True for an address that begins with "https://": it is fetched over TLS, its certificate
// checked, and its default port is 443.
bool IsSecureUrl(std::string_view address);
// The host in lower case, with its ":" port when keepPort is set. An address without "http://"
// (or a leading "https://") is read from its first byte, so a bare host name is a host.
std::string HostOfUrl(std::string_view address, bool keepPort);
// The path with its query, always beginning with "/".
std::string PathOfUrl(std::string_view address);
// The written port, 80 (443 for https) when none is written; a port without digits reads as 0.
int PortOfUrl(std::string_view address);
// True when the address's host is "invalid" or a name under it ("feeds.example.invalid", also
// with a closing "."), in any letter case: a name reserved never to resolve (RFC 6761), so that
// a request to it, made directly, can only fail.
bool HostNeverResolves(std::string_view address);

}  // namespace varnomel::net
