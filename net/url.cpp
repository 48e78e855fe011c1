#include "net/url.h"

#include "core/text/numbertext.h"
#include "core/text/textops.h"

namespace varnomel::net {

namespace {

constexpr std::string_view kScheme = "http://";
constexpr std::string_view kSecureScheme = "https://";

// 1-based position where the authority begins.
long AuthorityStart(std::string_view address) {
  if (IsSecureUrl(address)) return static_cast<long>(kSecureScheme.size()) + 1;
  const long at = text::Find(address, kScheme);
  return at < 0 ? 1 : at + static_cast<long>(kScheme.size());
}

// 1-based position of the first "/" at or after `from`, or -1.
long SlashFrom(std::string_view address, long from) {
  const long at = text::Find(text::Middle(address, from, static_cast<long>(address.size())), "/");
  return at < 0 ? -1 : from + at - 1;
}

}  // namespace

bool IsSecureUrl(std::string_view address) {
  return address.substr(0, kSecureScheme.size()) == kSecureScheme;
}

std::string HostOfUrl(std::string_view address, bool keepPort) {
  const long start = AuthorityStart(address);
  const long slash = SlashFrom(address, start);
  const long length = slash < 0 ? static_cast<long>(address.size()) - start + 1 : slash - start;
  std::string_view authority = text::Middle(address, start, length);
  if (!keepPort) {
    const long colon = text::Find(authority, ":");
    if (colon > 0) authority = text::Left(authority, colon - 1);
  }
  return text::ToLowerAscii(authority);
}

std::string PathOfUrl(std::string_view address) {
  const std::string host = HostOfUrl(address, false);
  // The host is looked for from the authority on: a host such as "t" must not be found inside the
  // scheme, which would make "//t/..." the path.
  const long start = AuthorityStart(address);
  const long inRest =
      text::FindNoCase(text::Middle(address, start, static_cast<long>(address.size())), host);
  const long hostAt = inRest < 0 ? start : start + inRest - 1;
  const long slash = SlashFrom(address, hostAt);
  if (slash < 0) return "/";
  return std::string(text::Middle(address, slash, static_cast<long>(address.size())));
}

int PortOfUrl(std::string_view address) {
  const std::string authority = HostOfUrl(address, true);
  const long colon = text::Find(authority, ":");
  if (colon < 0) return IsSecureUrl(address) ? 443 : 80;
  return TextToInt(text::Middle(authority, colon + 1, static_cast<long>(authority.size())));
}

bool HostNeverResolves(std::string_view address) {
  const std::string name = HostOfUrl(address, false);
  std::string_view host = name;
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  return host == "invalid" || text::Right(host, 8) == ".invalid";
}

}  // namespace varnomel::net
