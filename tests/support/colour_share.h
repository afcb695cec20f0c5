#ifndef TESTS_SUPPORT_COLOUR_SHARE_H_
#define TESTS_SUPPORT_COLOUR_SHARE_H_

#include <QImage>

namespace test {

// The share of a colour among the pixels of an image.
inline double shareOf(const QImage& image, QRgb colour) {
  if (image.isNull()) return 0;
  qint64 hits = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) ++hits;
    }
  }
  return double(hits) / (double(image.width()) * image.height());
}

}  // namespace test

#endif  // TESTS_SUPPORT_COLOUR_SHARE_H_
