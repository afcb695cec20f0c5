#ifndef PLATFORM_QTWEBENGINE_ENGINE_ENGINE_IMAGE_H_
#define PLATFORM_QTWEBENGINE_ENGINE_ENGINE_IMAGE_H_

#include <QIcon>

#include "platform/cef_image.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// A page icon as the engine delivered it, in all the sizes it came in.
class EngineImage : public RefCountedObject<CefImage> {
 public:
  explicit EngineImage(const QIcon& icon);

  bool IsEmpty() override;
  size_t GetWidth() override;
  size_t GetHeight() override;
  CefRefPtr<CefBinaryValue> GetAsPNG(float scale_factor, bool with_transparency,
                                     int& pixel_width, int& pixel_height) override;

 private:
  // The size of the representation nearest to `scale_factor` times the icon's base size.
  QSize representation(float scale_factor) const;

  QIcon icon_;
};

}  // namespace vesk

#endif  // PLATFORM_QTWEBENGINE_ENGINE_ENGINE_IMAGE_H_
