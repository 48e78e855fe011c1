#include <gtest/gtest.h>

#include "net/url.h"

namespace varnomel::net {
namespace {

struct UrlCase {
  const char* name;
  const char* address;
  const char* host;
  const char* hostWithPort;
  const char* path;
  int port;
};

class UrlParts : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlParts, SplitsTheAddress) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(HostOfUrl(c.address, false), c.host);
  EXPECT_EQ(HostOfUrl(c.address, true), c.hostWithPort);
  EXPECT_EQ(PathOfUrl(c.address), c.path);
  EXPECT_EQ(PortOfUrl(c.address), c.port);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlParts,
    ::testing::Values(
        UrlCase{"PortPathAndQuery", "http://Srv:8080/a/b?x=1", "srv", "srv:8080", "/a/b?x=1", 8080},
        UrlCase{"BareHostName", "feeds.example", "feeds.example", "feeds.example", "/", 80},
        UrlCase{"NothingAfterTheHost", "http://Feeds.Example", "feeds.example", "feeds.example",
                "/", 80},
        UrlCase{"PortWithoutDigits", "http://srv:/x", "srv", "srv:", "/x", 0},
        UrlCase{"PortWithJunk", "http://srv:81x/", "srv", "srv:81x", "/", 81},
        UrlCase{"HostFoundAfterTheScheme", "http://t/p", "t", "t", "/p", 80},
        UrlCase{"HostRepeatedInPath", "http://a.b/x/a.b/y", "a.b", "a.b", "/x/a.b/y", 80},
        UrlCase{"ByteTextsKeptInThePath", "http://srv/\xCF\xFB?q=\xB9\xE3", "srv", "srv",
                "/\xCF\xFB?q=\xB9\xE3", 80},
        UrlCase{"UpperCaseSchemeIsNoScheme", "HTTP://srv/x", "http", "http:", "//srv/x", 0},
        UrlCase{"SecureDefaultPort", "https://Www.Ecb.Europa.Eu/stats/x.xml", "www.ecb.europa.eu",
                "www.ecb.europa.eu", "/stats/x.xml", 443},
        UrlCase{"SecureWrittenPort", "https://srv:8443/r", "srv", "srv:8443", "/r", 8443},
        UrlCase{"SecureOnlyAtTheStart", "xhttps://srv/p", "xhttps", "xhttps:", "//srv/p", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UrlScheme, OnlyALeadingHttpsIsSecure) {
  EXPECT_TRUE(IsSecureUrl("https://a/b"));
  EXPECT_FALSE(IsSecureUrl("http://a/b"));
  EXPECT_FALSE(IsSecureUrl("HTTPS://a/b"));
  EXPECT_FALSE(IsSecureUrl("a/https://b"));
}

struct ResolveCase {
  const char* name;
  const char* address;
  bool neverResolves;
};

class ReservedNames : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ReservedNames, OnlyInvalidAndNamesUnderItNeverResolve) {
  EXPECT_EQ(HostNeverResolves(GetParam().address), GetParam().neverResolves);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, ReservedNames,
    ::testing::Values(
        ResolveCase{"NameUnderInvalid", "http://feeds.varnomel.invalid/messages", true},
        ResolveCase{"InvalidItself", "http://invalid/", true},
        ResolveCase{"AnyLetterCaseAndAPort", "https://X.INVALID:8443/r", true},
        ResolveCase{"WithTheClosingDot", "http://x.invalid./m", true},
        ResolveCase{"BareHostName", "feeds.invalid", true},
        ResolveCase{"InvalidAsALabelInside", "http://invalid.example.com/", false},
        ResolveCase{"InvalidAsTheEndOfALabel", "http://notinvalid/", false},
        ResolveCase{"InvalidOnlyInThePath", "http://example.com/x.invalid", false},
        ResolveCase{"RealAddress", "https://www.ecb.europa.eu/stats/x.xml", false},
        ResolveCase{"Loopback", "http://127.0.0.1:8080/", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnomel::net
