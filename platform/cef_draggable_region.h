#ifndef PLATFORM_CEF_DRAGGABLE_REGION_H_
#define PLATFORM_CEF_DRAGGABLE_REGION_H_

#include "platform/cef_rect.h"

// A part of a page that the page marked as a handle for moving its window.
struct CefDraggableRegion {
  CefRect bounds;
  int draggable = 0;
};

#endif  // PLATFORM_CEF_DRAGGABLE_REGION_H_
