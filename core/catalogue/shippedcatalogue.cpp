#include "core/catalogue/shippedcatalogue.h"

#include <cstddef>
#include <string>

#include "core/config/configfile.h"

namespace varnomel {

namespace shipped {
// In the source generated from data/config.dat at build time.
extern const unsigned char kCatalogueBytes[];
extern const std::size_t kCatalogueBytes_size;
}  // namespace shipped

const ConfigSnapshot& ShippedCatalogue() {
  static const ConfigSnapshot catalogue = ConfigSnapshot::FromBytes(std::string(
      reinterpret_cast<const char*>(shipped::kCatalogueBytes), shipped::kCatalogueBytes_size));
  return catalogue;
}

std::vector<UnitRow> ShippedUnitRows(int category) {
  return UnitRows(LoadCategory(ShippedCatalogue(), category));
}

}  // namespace varnomel
