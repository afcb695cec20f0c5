#ifndef PLATFORM_VALUES_ZOOM_LEVELS_H_
#define PLATFORM_VALUES_ZOOM_LEVELS_H_

namespace vesk {

// The engine's zoom: factor = 1.2 ^ level, within 25 % ... 500 %.
double zoomFactorFromLevel(double level);
double zoomLevelFromFactor(double factor);

// The next of the preset factors 25, 33, 50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250,
// 300, 400 and 500 % from `factor`: +1 the next larger, -1 the next smaller; the ends stay.
double steppedZoomFactor(double factor, int direction);

}  // namespace vesk

#endif  // PLATFORM_VALUES_ZOOM_LEVELS_H_
