#ifndef BASE_SHA1_H
#define BASE_SHA1_H

#include <cstdint>

// SHA-1 in the reset / input / result form: the caller owns the context.

namespace base {
namespace crypto {

struct SHA1Context {
  std::uint32_t digest[5];  // host byte order
  std::uint32_t length_low;  // message length in bits
  std::uint32_t length_high;
  unsigned char message_block[64];
  int block_index;  // bytes held in message_block
  int computed;
  int corrupted;  // misuse, or the 64-bit length overflowed
};

// Compresses the full message block and empties it.
void SHA1ProcessMessageBlock(SHA1Context* context);
// Appends the final padding and length and compresses.
void SHA1PadMessage(SHA1Context* context);

}  // namespace crypto
}  // namespace base

void SHA1Reset(base::crypto::SHA1Context* context);
// Input after the result is final, or on a corrupted context, marks it corrupted.
void SHA1Input(base::crypto::SHA1Context* context, const unsigned char* data, unsigned int length);
// 1 with the digest in context->digest, 0 when the context is corrupted.
int SHA1Result(base::crypto::SHA1Context* context);
// The 20-byte digest of data, big-endian. A negative length writes nothing.
void SHA1R(const unsigned char* data, int length, unsigned char* output);

#endif  // BASE_SHA1_H
