#include <gtest/gtest.h>

#include <string>

#include "core/gbk.h"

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

TEST(Utf8, Validates) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("米"));
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE7\xB1"));      // cut off
}

}  // namespace
}  // namespace varnomel
