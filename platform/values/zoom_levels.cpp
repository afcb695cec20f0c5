/*
 * Converts between the engine's logarithmic zoom levels and zoom factors, and steps a factor
 * through a fixed ascending list of presets. The first and last presets also bound every factor
 * derived from a level.
 */
#include "platform/values/zoom_levels.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vesk {
namespace {

const double kPresets[] = {0.25, 1.0 / 3.0, 0.5, 2.0 / 3.0, 0.75, 0.9, 1.0, 1.1,
                           1.25, 1.5,       1.75, 2.0,      2.5,  3.0, 4.0, 5.0};
const double kMinimum = kPresets[0];
const double kMaximum = kPresets[std::size(kPresets) - 1];
// Factors closer than this count as equal, so that a level read back steps cleanly.
const double kTolerance = 1e-3;

}  // namespace

double zoomFactorFromLevel(double level) {
  // Example: level 1 gives 1.2, and level 10 gives about 6.19, which is clamped to 5.0.
  return std::clamp(std::pow(1.2, level), kMinimum, kMaximum);
}

double zoomLevelFromFactor(double factor) { return std::log(factor) / std::log(1.2); }

double steppedZoomFactor(double factor, int direction) {
  // A factor within the tolerance of a preset counts as being on it, so 1.0005 steps up to 1.1
  // rather than to 1.0.
  if (direction > 0) {
    for (double preset : kPresets)
      if (preset > factor + kTolerance) return preset;
    return kMaximum;
  }
  if (direction < 0) {
    for (auto it = std::rbegin(kPresets); it != std::rend(kPresets); ++it)
      if (*it < factor - kTolerance) return *it;
    return kMinimum;
  }
  return factor;
}

}  // namespace vesk
