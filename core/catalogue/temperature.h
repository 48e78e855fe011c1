#pragma once
// The five fixed temperature scales, keyed by their global unit index.

namespace varnomel {

inline constexpr int kCelsius = 152, kKelvin = 153, kReaumur = 154, kFahrenheit = 155,
                     kRankine = 156;

// One scale as its two formulas against degrees Celsius, the temperature category's base value.
struct TemperatureScale {
  int unitIndex;
  double (*fromCelsius)(double celsius);
  double (*toCelsius)(double value);
};

// Null for an index that is no scale.
const TemperatureScale* FindTemperatureScale(int unitIndex);

// Return false for an index that is no scale.
bool CelsiusFromScale(int unitIndex, double value, double* celsius);
bool ScaleFromCelsius(int unitIndex, double celsius, double* value);

}  // namespace varnomel
