#pragma once
// What people call the shipped units besides their names and symbols, how they say amounts in
// several units, which units they want a quantity in and how often they need each unit. Like the
// symbols, these are not in config.dat: data/make_catalogue.py writes them beside it, into
// data/unit_aliases.cpp.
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

// One of the units of `category` that a quantity asked about alone is answered in.
struct AnswerUnit {
  int category;
  std::string_view name;
};

// How often people need the shipped unit `name` of `category`: rank 1 the most often.
struct UnitPopularity {
  int category;
  std::string_view name;
  int rank;
};

// Sorted by category, then by the bytes of the name (and of the alias).
extern const std::span<const UnitAlias> kShippedUnitAliases;
extern const std::span<const NextUnit> kShippedNextUnits;
extern const std::span<const CategoryProduct> kCategoryProducts;
// Sorted by category; within one, in the order of the answers.
extern const std::span<const AnswerUnit> kShippedAnswerUnits;
// Sorted by category, then by the bytes of the name.
extern const std::span<const UnitPopularity> kShippedUnitPopularity;

// The category of what `left op right` gives; 0 when the table does not know.
int ProductCategory(int left, char op, int right);

// The aliases of the shipped unit `name` of `category`; none for any other unit.
std::span<const UnitAlias> ShippedUnitAliases(int category, std::string_view name);

// The rank of the shipped unit `name` of `category` by how often it is needed (1 the most);
// 0 for a unit not ranked.
int PopularityRank(int category, std::string_view name);

// The names of the units a quantity of `category` alone is answered in, in their order.
std::span<const AnswerUnit> ShippedAnswerUnits(int category);

}  // namespace varnomel
