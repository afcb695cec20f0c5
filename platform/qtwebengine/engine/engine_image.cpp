/*
 * Serves a page icon to the program. Width, height and PNG bytes all come from the one
 * representation nearest to the requested scale of the first listed size. An icon with no sizes
 * counts as empty and yields no PNG.
 */
#include "platform/qtwebengine/engine/engine_image.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "platform/values/byte_binary_value.h"

namespace vesk {

EngineImage::EngineImage(const QIcon& icon) : icon_(icon) {}

bool EngineImage::IsEmpty() { return icon_.isNull() || icon_.availableSizes().isEmpty(); }

size_t EngineImage::GetWidth() { return static_cast<size_t>(representation(1.0f).width()); }

size_t EngineImage::GetHeight() { return static_cast<size_t>(representation(1.0f).height()); }

QSize EngineImage::representation(float scale_factor) const {
  const QList<QSize> sizes = icon_.availableSizes();
  if (sizes.isEmpty()) return QSize();
  QSize best = sizes.first();
  // Example: the first size is 16×16 and the scale is 2.0, so wanted is 32; with 16, 32 and 48 on
  // offer, 32 wins. On a tie the earlier size stays, since only a strictly closer one replaces
  // best.
  const int wanted = static_cast<int>(std::lround(sizes.first().width() * scale_factor));
  for (const QSize& size : sizes)
    if (std::abs(size.width() - wanted) < std::abs(best.width() - wanted)) best = size;
  return best;
}

CefRefPtr<CefBinaryValue> EngineImage::GetAsPNG(float scale_factor, bool with_transparency,
                                                int& pixel_width, int& pixel_height) {
  const QSize size = representation(scale_factor);
  if (size.isEmpty()) return nullptr;
  QImage image = icon_.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
  if (!with_transparency) {
    // Without transparency the icon is painted over white, so its transparent pixels come out
    // white.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, image);
    image = opaque;
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return nullptr;
  // The sizes are written only after a successful encoding; on a null return the caller's values
  // stay as they were.
  pixel_width = image.width();
  pixel_height = image.height();
  return new ByteBinaryValue(png.toStdString());
}

}  // namespace vesk
