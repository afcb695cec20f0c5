#ifndef PLATFORM_CEF_POST_DATA_H_
#define PLATFORM_CEF_POST_DATA_H_

#include <cstddef>

#include "platform/cef_base_ref_counted.h"

// The body of a request about to be sent.
class CefPostData : public virtual CefBaseRefCounted {
 public:
  virtual bool IsReadOnly() = 0;
  virtual size_t GetElementCount() = 0;
};

#endif  // PLATFORM_CEF_POST_DATA_H_
