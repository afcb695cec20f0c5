#ifndef BASE_SM3_H
#define BASE_SM3_H

#include <cstdint>

// The SM3 hash, HMAC-SM3 and the SM3 key-derivation function.

namespace base {
namespace crypto {

struct sch_context {
  std::uint32_t total[2];  // bytes hashed so far: low word, then overflows of the low word
  std::uint32_t state[8];
  unsigned char buffer[64];  // partial block
};

extern const unsigned char sm3_padding[64];

// The compression function over one 64-byte block.
void sm3_process(sch_context* context, const unsigned char* data);

}  // namespace crypto
}  // namespace base

void soft_tcm_sch_starts(base::crypto::sch_context* context);
void soft_tcm_sch_update(base::crypto::sch_context* context, const unsigned char* input,
                         unsigned int length);
// Writes the 32-byte digest; the context is not reset.
void soft_tcm_sch_finish(base::crypto::sch_context* context, unsigned char* output);
// 0, or 1 when length is negative or input is null with a length above 0.
int soft_tcm_sch_hash(int length, const unsigned char* input, unsigned char* output);
// HMAC-SM3. A null message is an empty one. 0, or 1 when the key is null or the message length
// negative.
int soft_tcm_hmac(const unsigned char* message, int messageLength, const unsigned char* key,
                  unsigned int keyLength, unsigned char* output);
// Derives keyLength bytes (not bits) from z. 0, or 1 when the output is null or a length negative.
int soft_tcm_kdf(unsigned char* output, int keyLength, const unsigned char* z, int zLength);

#endif  // BASE_SM3_H
