// The tool tip of a unit and the texts of the three copy actions, over the shipped catalogue and
// over categories that show the edge cases.
#include <gtest/gtest.h>

#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/unittexts.h"
#include "core/config/configfile.h"

namespace varnomel {
namespace {

const Unit* Named(const Category& category, const std::string& name) {
  for (const Unit& u : category.units)
    if (u.name == name) return &u;
  return nullptr;
}

struct Definition {
  int category;
  const char* unit;
  const char* text;
};

class ShippedDefinition : public ::testing::TestWithParam<Definition> {};

TEST_P(ShippedDefinition, AgainstTheFirstUnit) {
  const Category category =
      LoadCategory(ConfigFile(VARNOMEL_SHIPPED_CONFIG).Load(), GetParam().category);
  const Unit* unit = Named(category, GetParam().unit);
  ASSERT_NE(unit, nullptr) << GetParam().unit;
  EXPECT_EQ(UnitDefinition(category, unit->index), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShippedDefinition,
    ::testing::Values(
        Definition{1, "英尺", "1 英尺 = 0.3048 米"}, Definition{1, "英里", "1 英里 = 1609.344 米"},
        Definition{1, "埃", "1 埃 = 0.0000000001 米"},
        Definition{1, "市尺", "1 市尺 = 0.333333333333333 米"},
        Definition{22, "弧度", "1 弧度 = 57.2957795130823 度"},  // 15 digits
        Definition{1, "米", ""},  // the first unit is what the others are against
        Definition{4, "华氏度", "°F = °C × 9/5 + 32"}, Definition{4, "开尔文", "K = °C + 273.15"},
        Definition{4, "列氏度", "°Ré = °C × 4/5"},
        Definition{4, "兰氏度", "°R = (°C + 273.15) × 9/5"}, Definition{4, "摄氏度", ""}));

TEST(UnitDefinition, NothingWhereThereIsNoDefinition) {
  Category c;
  c.number = 30;
  c.units = {{1452, "甲", 2, "", {}, ""}, {1453, "乙", 0, "", {}, ""}, {1454, "丙", 4, "", {}, ""}};
  EXPECT_EQ(UnitDefinition(c, 1454), "1 丙 = 0.5 甲");  // a first unit whose factor is not 1
  EXPECT_EQ(UnitDefinition(c, 1453), "");               // factor 0
  EXPECT_EQ(UnitDefinition(c, 1455), "");               // no such unit
  EXPECT_EQ(UnitDefinition(Category{}, 2), "");
  // Scales in a custom slot: an entry among them that is no scale converts nothing.
  const Category scales =
      LoadCategory(ConfigSnapshot::FromBytes(
                       "\xEF\xBB\xBF[unit30]\n1452=摄氏度,1\n1453=第六,1\n1454=华氏度,1\n"),
                   30);
  EXPECT_EQ(UnitDefinition(scales, 1453), "");
  EXPECT_EQ(UnitDefinition(scales, 1454), "°F = °C × 9/5 + 32");
}

TEST(CopyTexts, ValueWithoutSeparatorsAndThePageInKeyOrder) {
  EXPECT_EQ(WithoutThousandsSeparators("-1,234,567.89"), "-1234567.89");
  EXPECT_EQ(WithoutThousandsSeparators("12"), "12");
  EXPECT_EQ(WithoutThousandsSeparators(""), "");

  Category c;
  c.number = 1;
  c.units = {
      {2, "米", 1, "", {}, ""}, {3, "厘米", 100, "", {}, ""}, {4, "千米", 0.001, "", {}, ""}};
  // The fields' texts come in any order; the typed field keeps what the user typed; a field
  // with no text copies as an empty value.
  EXPECT_EQ(PageText(c, {{4, "0.0025"}, {2, "2.5"}, {3, "250"}}),
            "米\t2.5\n厘米\t250\n千米\t0.0025\n");
  EXPECT_EQ(PageText(c, {{2, "1,000"}}), "米\t1,000\n厘米\t\n千米\t\n");
  EXPECT_EQ(PageText(Category{}, {}), "");
}

}  // namespace
}  // namespace varnomel
