#include <gtest/gtest.h>

#include "core/text/textops.h"

namespace varnomel::text {
namespace {

TEST(TextOps, ClipLikeTheBasicFunctions) {
  EXPECT_EQ(Left("abc", 0), "");
  EXPECT_EQ(Left("abc", -1), "");
  EXPECT_EQ(Left("abc", 2), "ab");
  EXPECT_EQ(Left("abc", 9), "abc");
  EXPECT_EQ(Right("abc", 2), "bc");
  EXPECT_EQ(Right("abc", 9), "abc");
  EXPECT_EQ(Right("abc", 0), "");
  EXPECT_EQ(Middle("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Middle("abcdef", 5, 9), "ef");
  EXPECT_EQ(Middle("abcdef", 7, 1), "");
  EXPECT_EQ(Middle("abcdef", 2, 0), "");
  EXPECT_EQ(Middle("abcdef", 0, 2), "a");
}

TEST(TextOps, FindIsOneBasedAndMinusOneWhenAbsent) {
  EXPECT_EQ(Find("a(b)(c)", "("), 2);
  EXPECT_EQ(FindLast("a(b)(c)", "("), 5);
  EXPECT_EQ(Find("abc", "x"), -1);
  EXPECT_EQ(FindLast("abc", "x"), -1);
  EXPECT_EQ(Find("", "x"), -1);
}

TEST(TextOps, CaseFoldsAsciiOnly) {
  EXPECT_EQ(ToLowerAscii("SIN(Ａ)米"), "sin(Ａ)米");
  EXPECT_EQ(ToUpperAscii("post"), "POST");
  EXPECT_EQ(FindNoCase("X: 1\r\naccept: */*\r\n", "Accept: "), 7);
  EXPECT_EQ(FindNoCase("short", "much longer"), -1);
  EXPECT_TRUE(EqualsNoCase("Set-Cookie", "set-cookie"));
  EXPECT_FALSE(EqualsNoCase("a", "ab"));
}

TEST(TextOps, Blanks) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank(" \t\r\n"));
  EXPECT_FALSE(IsBlank(" x "));
  EXPECT_EQ(TrimBlanks("  米 , 1 \r"), "米 , 1");
}

}  // namespace
}  // namespace varnomel::text
