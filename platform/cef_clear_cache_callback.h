#ifndef PLATFORM_CEF_CLEAR_CACHE_CALLBACK_H_
#define PLATFORM_CEF_CLEAR_CACHE_CALLBACK_H_

#include "platform/cef_base_ref_counted.h"

// Told when a cache clear has finished. Implemented by the program.
class CefClearCacheCallback : public virtual CefBaseRefCounted {
 public:
  virtual void OnFinished() = 0;
};

#endif  // PLATFORM_CEF_CLEAR_CACHE_CALLBACK_H_
