#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/gbk.h"
#include "core/text/utf8.h"

namespace varnomel {
namespace {

TEST(Gbk, RoundTripsChineseText) {
  const std::string utf8 = "长度,米,1;温度 摄氏度 ℃";
  std::string gbk;
  ASSERT_TRUE(Utf8ToGbk(utf8, &gbk));
  EXPECT_NE(gbk, utf8);
  EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(Gbk, KnowsTheFeedMarkers) {
  std::string gbk;
  ASSERT_TRUE(Utf8ToGbk("消息广告", &gbk));
  EXPECT_EQ(gbk, "\xCF\xFB\xCF\xA2\xB9\xE3\xB8\xE6");
}

TEST(Gbk, ReplacesBadBytesAndKeepsTheRest) {
  // A lone lead byte in the middle and a character cut off at the end.
  const std::string bytes = std::string("a\x81") + "\x7F" + "b\xCF";
  const std::string utf8 = GbkToUtf8(bytes);
  EXPECT_EQ(utf8.front(), 'a');
  EXPECT_NE(utf8.find('b'), std::string::npos);
  EXPECT_EQ(utf8.substr(utf8.size() - 3), "\xEF\xBF\xBD");
  EXPECT_TRUE(IsValidUtf8(utf8));
}

TEST(Gbk, ReportsCharactersItCannotHold) {
  std::string gbk;
  EXPECT_FALSE(Utf8ToGbk("emoji \xF0\x9F\x98\x80 end", &gbk));
  EXPECT_EQ(gbk, "emoji ? end");
  EXPECT_FALSE(Utf8ToGbk("bad \xC3", &gbk));
}

TEST(Gbk, EveryByteValueDecodesToValidUtf8) {
  std::string all;
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; j += 7) {
      all.push_back(static_cast<char>(i));
      all.push_back(static_cast<char>(j));
    }
  EXPECT_TRUE(IsValidUtf8(GbkToUtf8(all)));
}

// Where code page 936 and iconv's GBK differ, both builds take iconv's side: the pairs that code
// page 936 maps into the private use area (the user-defined areas and cells unassigned there)
// are invalid, and no private-use character is encoded. 0x80 is the euro sign on both.
struct CodecCase {
  const char* name;
  std::string gbk, utf8;
};

class GbkEdges : public ::testing::TestWithParam<CodecCase> {};

TEST_P(GbkEdges, DecodeAlikeOnEverySystem) {
  EXPECT_EQ(GbkToUtf8(GetParam().gbk), GetParam().utf8);
}

const std::string kBad = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Cases, GbkEdges,
    ::testing::Values(CodecCase{"EuroSign", "\x80", "€"},
                      CodecCase{"UserDefinedAreaAAA1", "\xAA\xA1", kBad + kBad},
                      CodecCase{"UserDefinedAreaF8A1",
                                "\xF8\xA1"
                                "a",
                                kBad + kBad + "a"},
                      CodecCase{"UserDefinedAreaA140", "\xA1\x40", kBad + "@"},
                      CodecCase{"UnassignedCellA2E3", "\xA2\xE3", kBad + kBad},
                      CodecCase{"ByteFF",
                                "\xFF"
                                "a",
                                kBad + "a"},
                      CodecCase{"LeadByteBeforeAscii",
                                "\x81"
                                "1",
                                kBad + "1"},
                      CodecCase{"MiddleDotA1A4", "\xA1\xA4", "·"},
                      CodecCase{"EmDashA1AA", "\xA1\xAA", "—"},
                      CodecCase{"CompatibilityIdeographFE4F", "\xFE\x4F", "\xEF\xA8\xA9"}),
    [](const ::testing::TestParamInfo<CodecCase>& info) { return std::string(info.param.name); });

TEST(Gbk, PrivateUseCharactersAndTheEuroSignEncodeAlike) {
  std::string gbk;
  EXPECT_FALSE(Utf8ToGbk("\xEE\x80\x80", &gbk));  // U+E000, code page 936's 0xAAA1
  EXPECT_EQ(gbk, "?");
  EXPECT_TRUE(Utf8ToGbk("€", &gbk));
  EXPECT_EQ(gbk, "\x80");
}

std::uint64_t Fnv(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037u;
  for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211u;
  return h;
}

// Every two-byte sequence from 0x80 0x30 on, and every code point of the BMP (and three beyond
// it) with a few bad
// UTF-8 sequences after them: the same bytes on every system, pinned by their hash (the figures
// were taken from iconv's GBK and agree with code page 936 as built here).
TEST(Gbk, EveryPairAndEveryCharacterConvertAsOnEverySystem) {
  std::string pairs;
  for (int a = 0x80; a <= 0xFF; ++a) {
    for (int b = 0x30; b <= 0xFF; ++b) {
      pairs.push_back(static_cast<char>(a));
      pairs.push_back(static_cast<char>(b));
    }
    pairs.push_back('\n');
    pairs.push_back(static_cast<char>(a));
  }
  const std::string decoded = GbkToUtf8(pairs);
  EXPECT_EQ(decoded.size(), 84402u);
  EXPECT_EQ(Fnv(decoded), 0xc015a27323cba0e8u);

  std::string text;
  for (char32_t c = 0x80; c < 0x10000; ++c)
    if (c < 0xD800 || c > 0xDFFF) AppendUtf8(c, &text);
  for (const char32_t c : {0x1F600, 0x20000, 0x10FFFF}) AppendUtf8(c, &text);
  text +=
      "\xC0\x80 \xED\xA0\x80 \xE7\xB1"
      "A \xF4\x90\x80\x80 \xFF \x80 \xE7";
  std::string encoded;
  EXPECT_FALSE(Utf8ToGbk(text, &encoded));
  EXPECT_EQ(encoded.size(), 85167u);
  EXPECT_EQ(Fnv(encoded), 0x6a2d0890259565b3u);
}

TEST(Utf8, Validates) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("米"));
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE7\xB1"));      // cut off
}

}  // namespace
}  // namespace varnomel
