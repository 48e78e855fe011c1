#include "core/catalogue/temperature.h"

namespace varnomel {

namespace {

// The five scales as one table of formulas. The constants and the order of operations are part
// of the definition: Rankine to Celsius divides before it subtracts, Celsius to Rankine adds
// before it multiplies.
constexpr TemperatureScale kScales[] = {
    {kCelsius, [](double c) { return c; }, [](double v) { return v; }},
    {kKelvin, [](double c) { return c + 273.15; }, [](double v) { return v - 273.15; }},
    {kReaumur, [](double c) { return c / 1.25; }, [](double v) { return v * 1.25; }},
    {kFahrenheit, [](double c) { return c * 1.8 + 32; }, [](double v) { return (v - 32) / 1.8; }},
    {kRankine, [](double c) { return (c + 273.15) * 1.8; },
     [](double v) { return v / 1.8 - 273.15; }},
};

}  // namespace

const TemperatureScale* FindTemperatureScale(int unitIndex) {
  for (const TemperatureScale& scale : kScales)
    if (scale.unitIndex == unitIndex) return &scale;
  return nullptr;
}

bool CelsiusFromScale(int unitIndex, double value, double* celsius) {
  const TemperatureScale* scale = FindTemperatureScale(unitIndex);
  if (!scale) return false;
  *celsius = scale->toCelsius(value);
  return true;
}

bool ScaleFromCelsius(int unitIndex, double celsius, double* value) {
  const TemperatureScale* scale = FindTemperatureScale(unitIndex);
  if (!scale) return false;
  *value = scale->fromCelsius(celsius);
  return true;
}

}  // namespace varnomel
