#pragma once
// The catalogue the program ships (data/config.dat), built into the program.
#include <vector>

#include "core/catalogue/catalogue.h"

namespace varnomel {

class ConfigSnapshot;

// The shipped config.dat, read by the same rules as the file beside the program.
const ConfigSnapshot& ShippedCatalogue();

// The units category N ships with, as the unit manager edits them; none for a category that
// ships empty or for a number that is no category.
std::vector<UnitRow> ShippedUnitRows(int category);

}  // namespace varnomel
