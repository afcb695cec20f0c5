#ifndef PLATFORM_CEF_BINARY_VALUE_H_
#define PLATFORM_CEF_BINARY_VALUE_H_

#include <cstddef>

#include "platform/cef_base_ref_counted.h"

// A block of bytes.
class CefBinaryValue : public virtual CefBaseRefCounted {
 public:
  virtual size_t GetSize() = 0;
  // Copies up to `buffer_size` bytes from `offset` on; returns how many were copied.
  virtual size_t GetData(void* buffer, size_t buffer_size, size_t offset) = 0;
};

#endif  // PLATFORM_CEF_BINARY_VALUE_H_
