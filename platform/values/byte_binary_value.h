#ifndef PLATFORM_VALUES_BYTE_BINARY_VALUE_H_
#define PLATFORM_VALUES_BYTE_BINARY_VALUE_H_

#include <string>

#include "platform/cef_binary_value.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// A binary value holding its own copy of the bytes.
class ByteBinaryValue : public RefCountedObject<CefBinaryValue> {
 public:
  explicit ByteBinaryValue(std::string bytes);

  size_t GetSize() override;
  size_t GetData(void* buffer, size_t buffer_size, size_t offset) override;

 private:
  std::string bytes_;
};

}  // namespace vesk

#endif  // PLATFORM_VALUES_BYTE_BINARY_VALUE_H_
