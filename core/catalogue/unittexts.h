#pragma once
// Texts about the units of a page, for the main window's tool tips and copy actions: a unit's
// definition against the category's first unit, and a page or a value as the clipboard gets it.
#include <functional>
#include <string>
#include <string_view>

#include "core/catalogue/catalogue.h"

namespace varnomel {

// "1 英尺 = 0.3048 米": one of the unit in the category's first unit, to 15 significant digits;
// for a reciprocal the constant over the first unit, "英里/加仑(美) = 235.214583333333 /
// (升/百公里)"; for a shipped temperature scale its formula against degrees Celsius, "°F = °C ×
// 9/5 + 32", and for an affine rule of the user's its formula against a first unit that is the
// base, "新华氏 = 摄氏度 × 1.8 + 32". Empty for the first unit itself, for a unit the category
// does not have, for a factor of 0 and for an entry among temperature scales that is no scale.
// `shown` gives the name to write for a unit's name (the windows' English names); none: as written.
using ShownName = std::function<std::string(const std::string& name)>;
std::string UnitDefinition(const Category& category, int unitIndex, const ShownName& shown = {});

// A shown value without its thousands separators: "1,234.5" as "1234.5".
std::string WithoutThousandsSeparators(std::string_view shown);

// The page as tab-separated lines, one per unit in key order: its name, a tab and the text its
// field shows (`shown`, by unit index; a unit missing there shows the empty text).
std::string PageText(const Category& category, const FieldTexts& shown);

}  // namespace varnomel
