/*
 * Holds a byte string and copies a window of it out on request.
 */
#include "platform/values/byte_binary_value.h"

#include <algorithm>
#include <cstring>

namespace vesk {

ByteBinaryValue::ByteBinaryValue(std::string bytes) : bytes_(std::move(bytes)) {}

size_t ByteBinaryValue::GetSize() { return bytes_.size(); }

size_t ByteBinaryValue::GetData(void* buffer, size_t buffer_size, size_t offset) {
  if (!buffer || offset >= bytes_.size()) return 0;
  // Copies at most what remains after offset: size 10, offset 8 and a 5-byte buffer give 2 bytes.
  const size_t count = std::min(buffer_size, bytes_.size() - offset);
  std::memcpy(buffer, bytes_.data() + offset, count);
  return count;
}

}  // namespace vesk
