#pragma once
// The five fixed temperature scales, keyed by their global unit index.

namespace varnomel {

inline constexpr int kCelsius = 152, kKelvin = 153, kReaumur = 154, kFahrenheit = 155,
                     kRankine = 156;

// Returns false for an index that is no scale.
bool CelsiusFromScale(int unitIndex, double value, double* celsius);
bool ScaleFromCelsius(int unitIndex, double celsius, double* value);

}  // namespace varnomel
