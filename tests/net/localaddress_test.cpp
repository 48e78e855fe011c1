#include "net/localaddress.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <string>

namespace varnomel::net {
namespace {

struct AddressCase {
  const char* text;
  bool local;
};

bool IsLocal(const std::string& text) {
  if (text.find(':') == std::string::npos) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    EXPECT_EQ(inet_pton(AF_INET, text.c_str(), &v4.sin_addr), 1) << text;
    return IsLocalAddress(reinterpret_cast<const sockaddr*>(&v4));
  }
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  EXPECT_EQ(inet_pton(AF_INET6, text.c_str(), &v6.sin6_addr), 1) << text;
  return IsLocalAddress(reinterpret_cast<const sockaddr*>(&v6));
}

class LocalAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(LocalAddress, IsTold) { EXPECT_EQ(IsLocal(GetParam().text), GetParam().local); }

INSTANTIATE_TEST_SUITE_P(
    Ipv4AndIpv6, LocalAddress,
    ::testing::Values(
        // The user's own machine and network.
        AddressCase{"127.0.0.1", true}, AddressCase{"127.255.0.9", true},
        AddressCase{"0.0.0.0", true}, AddressCase{"10.1.2.3", true},
        AddressCase{"172.16.0.1", true}, AddressCase{"172.31.255.254", true},
        AddressCase{"192.168.1.1", true}, AddressCase{"169.254.169.254", true},
        AddressCase{"100.64.0.1", true}, AddressCase{"255.255.255.255", true},
        AddressCase{"224.0.0.1", true}, AddressCase{"::1", true}, AddressCase{"::", true},
        AddressCase{"fe80::1", true}, AddressCase{"fd00::2", true}, AddressCase{"fc12::1", true},
        AddressCase{"fec0::1", true}, AddressCase{"::ffff:127.0.0.1", true},
        AddressCase{"::ffff:192.168.0.10", true}, AddressCase{"64:ff9b::a00:1", true},
        AddressCase{"::10.0.0.1", true},
        // Anywhere else, including the edges of the private ranges.
        AddressCase{"8.8.8.8", false}, AddressCase{"172.15.255.255", false},
        AddressCase{"172.32.0.0", false}, AddressCase{"192.169.0.1", false},
        AddressCase{"100.128.0.1", false}, AddressCase{"169.255.0.1", false},
        AddressCase{"11.0.0.1", false}, AddressCase{"2001:db8::1", false},
        AddressCase{"2606:4700::1111", false}, AddressCase{"::ffff:8.8.8.8", false},
        AddressCase{"64:ff9b::808:808", false}, AddressCase{"fe00::1", false}));

TEST(LocalAddressFamily, AnythingButIpv4AndIpv6CountsAsLocal) {
  sockaddr_un unixAddress{};
  unixAddress.sun_family = AF_UNIX;
  EXPECT_TRUE(IsLocalAddress(reinterpret_cast<const sockaddr*>(&unixAddress)));
  EXPECT_TRUE(IsLocalAddress(nullptr));
}

}  // namespace
}  // namespace varnomel::net
