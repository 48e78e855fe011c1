#pragma once
// Where each category's units come from, decided once for one reading of config.dat: the file's
// section, with each unit converting by its rule; the temperature scales, which the program's own
// rules convert; or the currencies of the day's reference rates. The windows, the unit manager,
// the find box, the quantity reader's words and every command ask here; nothing else asks whether
// a category shows currencies.
#include <array>
#include <functional>
#include <optional>

#include "core/catalogue/catalogue.h"
#include "core/config/configfile.h"

namespace varnomel {

struct ReferenceRates;

class CategorySource {
 public:
  explicit CategorySource(ConfigSnapshot file);

  // kRates for the currencies' slot while its section holds no unit: a config.dat from before
  // the currencies that keeps units of its own there keeps them, a category like any other.
  // kScales for a section that holds a temperature scale, wherever it stands; kFile otherwise.
  UnitOrigin origin(int category) const;
  // Whether the unit manager may change the category's units: only those of the file's own rules.
  bool editable(int category) const { return origin(category) == UnitOrigin::kFile; }
  // The category that shows the currencies; 0 when none does.
  int currencies() const;

  // The category's units as the windows show them; the currencies of `rates`, which is asked
  // only for the category that shows them. A number that is no category gives no units.
  Category load(int category, const std::function<const ReferenceRates&()>& rates) const;
  Category load(int category, const ReferenceRates& rates) const;

  const ConfigSnapshot& file() const { return file_; }

 private:
  const Category& section(int category) const;

  ConfigSnapshot file_;
  // Each section read at its first question, once.
  mutable std::array<std::optional<Category>, kCategoryCount> sections_;
};

}  // namespace varnomel
