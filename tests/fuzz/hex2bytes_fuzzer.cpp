#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/crypto_util.h"

// The first byte picks the buffer capacity; the rest is the hex text. Every byte written must
// lie inside the capacity, and the count may only stay or drop to 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const int capacity = data[0] % 80;
  const std::string hex(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<unsigned char> buffer(static_cast<std::size_t>(capacity) + 1, 0xEE);
  int count = capacity;
  base::crypto::Hex2Bytes(hex, capacity == 0 ? nullptr : buffer.data(), count);
  if (count != capacity && count != 0)
    std::abort();
  if (buffer[static_cast<std::size_t>(capacity)] != 0xEE)
    std::abort();
  return 0;
}
