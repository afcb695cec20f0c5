#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/crypto_util.h"

// The first 16 bytes are the key (short inputs are padded with zeros), the rest the hex text.
// A plain text that comes back must be shorter than the ciphertext and hold no zero byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unsigned char key[16] = {};
  const std::size_t keyBytes = size < 16 ? size : 16;
  for (std::size_t i = 0; i < keyBytes; ++i)
    key[i] = data[i];
  const std::string hex(reinterpret_cast<const char*>(data + keyBytes), size - keyBytes);
  const std::string plain = base::crypto::SM4DecString(key, hex);
  if (!plain.empty() && (plain.size() >= hex.size() / 2 || plain.find('\0') != std::string::npos))
    std::abort();
  return 0;
}
