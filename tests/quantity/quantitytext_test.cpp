// What a refusal says, with the categories' captions as the user named them.
#include "messages/quantitytext.h"
#include "messages/translate.h"

#include <gtest/gtest.h>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/shippedcatalogue.h"
#include "core/catalogue/unitnames.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"

namespace varnomel {
namespace {

std::string Say(std::string_view text, int category, int unit) {
  static const UnitLexicon lexicon = [] {
    UnitLexicon l;
    for (int n = 1; n <= kCategoryCount; ++n) l.setUnits(LoadCategory(ShippedCatalogue(), n));
    return l;
  }();
  const QuantityReading r = ReadQuantity(text, *lexicon.category(category), unit, lexicon);
  EXPECT_EQ(r.state, QuantityState::kRefused) << text;
  return messages::QuantityRefusalText(r.refusal, category, [](int n) {
    return ReadCategoryCaption(ShippedCatalogue(), n);
  });
}

TEST(RefusalTexts, SayWhereAndWhy) {
  EXPECT_EQ(Say("1，5", 1, 2), "第 2 个字符：逗号只用作千位分隔");
  EXPECT_EQ(Say("5克", 1, 2), "第 2 个字符：“克”是质量的单位");
  EXPECT_EQ(Say("2米×3米", 1, 2), "第 3 个字符：长度×长度 得到面积，不是长度");
  EXPECT_EQ(Say("6米/3米", 1, 2), "第 3 个字符：长度÷长度 得到的是一个数，不是长度");
  EXPECT_EQ(Say("3两", 1, 2), "第 2 个字符：“两”是质量的单位");
  EXPECT_EQ(Say("5分钟", 5, 202), "第 2 个字符：“分钟”是时间的单位");
  EXPECT_EQ(Say("-300", 4, 152), "低于绝对零度 (−273.15 ℃)");
  EXPECT_EQ(Say("36℃+1", 4, 152), "第 4 个字符：温度的值不能相加或相乘");
}

// A unit that converts nothing is named, without a place: the whole quantity cannot convert.
TEST(RefusalTexts, NameAUnitThatConvertsNothing) {
  const auto say = [](QuantityFault fault) {
    QuantityRefusal r;
    r.fault = fault;
    r.position = 3;
    r.word = "美元";
    return messages::QuantityRefusalText(r, 26, [](int) { return std::string(); });
  };
  EXPECT_EQ(say(QuantityFault::kNoRates), "尚无汇率，“美元”还不能换算：连接网络后自动获取");
  EXPECT_EQ(say(QuantityFault::kConvertsNothing),
            "“美元”的换算系数不是大于 0 的数，这个单位不能换算");
}

TEST(RefusalTexts, NameEveryCategoryOfAShortName) {
  EXPECT_EQ(Say("3分", 3, 102), "第 2 个字符：“分”是长度、面积、质量、时间和角度的单位");
}

TEST(Arguments, ReplaceInTurnAndLeaveTheRest) {
  EXPECT_EQ(messages::Arg("%1×%2 = %3%", {"a", "b"}), "a×b = %3%");
  EXPECT_EQ(messages::Arg("%2%1", {"x", "y"}), "yx");
}

}  // namespace
}  // namespace varnomel
