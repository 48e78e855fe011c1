#include "core/catalogue/unitaliases.h"

#include <algorithm>
#include <type_traits>

namespace varnomel {

namespace {

// The rows of a table sorted by category and name that are of `category` (and `name`).
template <typename Row>
std::span<const Row> RowsOf(std::span<const Row> table, int category) {
  const auto [first, last] =
      std::equal_range(table.begin(), table.end(), category, [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, int>)
          return a < b.category;
        else
          return a.category < b;
      });
  return {first, last};
}

template <typename Row>
std::span<const Row> RowsOf(std::span<const Row> table, int category, std::string_view name) {
  const std::span<const Row> rows = RowsOf(table, category);
  const auto [first, last] =
      std::equal_range(rows.begin(), rows.end(), name, [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::string_view>)
          return a < b.name;
        else
          return a.name < b;
      });
  return {first, last};
}

}  // namespace

int ProductCategory(int left, char op, int right) {
  for (const CategoryProduct& p : kCategoryProducts)
    if (p.left == left && p.op == op && p.right == right) return p.result;
  return 0;
}

std::span<const UnitAlias> ShippedUnitAliases(int category, std::string_view name) {
  return RowsOf(kShippedUnitAliases, category, name);
}

int PopularityRank(int category, std::string_view name) {
  const std::span<const UnitPopularity> rows = RowsOf(kShippedUnitPopularity, category, name);
  return rows.empty() ? 0 : rows.front().rank;
}

std::span<const AnswerUnit> ShippedAnswerUnits(int category) {
  return RowsOf(kShippedAnswerUnits, category);
}

}  // namespace varnomel
