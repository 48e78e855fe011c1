#include "core/catalogue/categorysource.h"

#include <utility>

#include "core/money/rates.h"

namespace varnomel {

CategorySource::CategorySource(ConfigSnapshot file) : file_(std::move(file)) {}

const Category& CategorySource::section(int category) const {
  static const Category none;
  if (category < 1 || category > kCategoryCount) return none;
  std::optional<Category>& held = sections_[category - 1];
  if (!held) held = LoadCategory(file_, category);
  return *held;
}

UnitOrigin CategorySource::origin(int category) const {
  const Category& units = section(category);
  if (category == kCurrencyCategory && units.units.empty()) return UnitOrigin::kRates;
  return units.origin;
}

int CategorySource::currencies() const {
  return origin(kCurrencyCategory) == UnitOrigin::kRates ? kCurrencyCategory : 0;
}

Category CategorySource::load(int category,
                              const std::function<const ReferenceRates&()>& rates) const {
  if (origin(category) != UnitOrigin::kRates) return section(category);
  Category currencies = CurrencyCategory(rates());
  currencies.origin = UnitOrigin::kRates;
  return currencies;
}

Category CategorySource::load(int category, const ReferenceRates& rates) const {
  return load(category, [&rates]() -> const ReferenceRates& { return rates; });
}

}  // namespace varnomel
