#include "core/temperature.h"

namespace varnomel {

// The constants and the order of operations are part of the definition: Rankine to Celsius
// divides before it subtracts, Celsius to Rankine adds before it multiplies.

bool CelsiusFromScale(int unitIndex, double value, double* celsius) {
  switch (unitIndex) {
    case kCelsius:
      *celsius = value;
      return true;
    case kKelvin:
      *celsius = value - 273.15;
      return true;
    case kReaumur:
      *celsius = value * 1.25;
      return true;
    case kFahrenheit:
      *celsius = (value - 32) / 1.8;
      return true;
    case kRankine:
      *celsius = value / 1.8 - 273.15;
      return true;
    default:
      return false;
  }
}

bool ScaleFromCelsius(int unitIndex, double celsius, double* value) {
  switch (unitIndex) {
    case kCelsius:
      *value = celsius;
      return true;
    case kKelvin:
      *value = celsius + 273.15;
      return true;
    case kReaumur:
      *value = celsius / 1.25;
      return true;
    case kFahrenheit:
      *value = celsius * 1.8 + 32;
      return true;
    case kRankine:
      *value = (celsius + 273.15) * 1.8;
      return true;
    default:
      return false;
  }
}

}  // namespace varnomel
