#pragma once
// What people call the shipped units besides their names and symbols, and how they say amounts
// in several units. Like the symbols, these are not in config.dat: data/make_catalogue.py writes
// them beside it, into data/unit_aliases.cpp.
#include <span>
#include <string_view>

namespace varnomel {

// Another name of the shipped unit `name` of `category`, standing for `amount` of it: 尺 for
// 市尺, 公分 for 厘米; 角 is 0.1 of 人民币. Only the category decides which unit a short name
// means: 分 is 市分 in 长度, 分钟 in 时间.
struct UnitAlias {
  int category;
  std::string_view name;
  std::string_view alias;
  double amount;
};

// The unit that a bare number after the unit `name` counts in (1小时30: 30 分钟). `decimal`: the
// number's digits are decimals of `name` instead (1米75 is 1.75 米), where `next` is a tenth of
// it or there is no next unit (`next` empty).
struct NextUnit {
  int category;
  std::string_view name;
  std::string_view next;
  bool decimal;
};

// Quantities of `left` and `right` combined by `op` ('*' or '/') give a quantity of `result`.
struct CategoryProduct {
  int left;
  char op;
  int right;
  int result;
};

// Sorted by category, then by the bytes of the name (and of the alias).
extern const std::span<const UnitAlias> kShippedUnitAliases;
extern const std::span<const NextUnit> kShippedNextUnits;
extern const std::span<const CategoryProduct> kCategoryProducts;

// The category of what `left op right` gives; 0 when the table does not know.
int ProductCategory(int left, char op, int right);

}  // namespace varnomel
