#ifndef PLATFORM_CEF_IMAGE_H_
#define PLATFORM_CEF_IMAGE_H_

#include <cstddef>

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_ref_ptr.h"

class CefBinaryValue;

// A page's icon or another picture from the engine.
class CefImage : public virtual CefBaseRefCounted {
 public:
  virtual bool IsEmpty() = 0;
  virtual size_t GetWidth() = 0;
  virtual size_t GetHeight() = 0;
  // The image as PNG bytes at the representation closest to `scale_factor`; null when empty.
  // `pixel_width` and `pixel_height` receive the size of that representation.
  virtual CefRefPtr<CefBinaryValue> GetAsPNG(float scale_factor, bool with_transparency,
                                             int& pixel_width, int& pixel_height) = 0;
};

#endif  // PLATFORM_CEF_IMAGE_H_
