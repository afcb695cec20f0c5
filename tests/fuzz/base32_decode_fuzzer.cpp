#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/crypto_util.h"

// A decoded text has 5 bits per character before the first "=", whole bytes only, or is empty;
// encoding it again and decoding gives the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string decoded = base::crypto::Base32Decode(text);
  const std::string bare = base::crypto::RemovePadding(text, '=');
  if (!decoded.empty() && decoded.size() != 5 * bare.size() / 8)
    std::abort();
  for (auto policy : {base::crypto::kBase32Padded, base::crypto::kBase32Unpadded}) {
    if (base::crypto::Base32Decode(base::crypto::Base32Encode(decoded, policy)) != decoded)
      std::abort();
  }
  return 0;
}
