#ifndef BASE_SM4_H
#define BASE_SM4_H

#include <cstdint>

// The SM4 block cipher (16-byte blocks and keys) in ECB and CBC modes.

namespace base {
namespace crypto {

extern const unsigned char Sbox[256];
extern const std::uint32_t FK[4];
extern const std::uint32_t CK[32];

void SMS4KeyExpansion(const unsigned char* key, std::uint32_t* roundKeys);
// The round transform: S-box on each byte, then the linear step.
std::uint32_t T1(std::uint32_t word);

}  // namespace crypto
}  // namespace base

// 0, or 1 when a pointer is null or length is not a non-negative multiple of 16; nothing is
// written on failure. Output may be the input.
int SMS4EncryptECB(const unsigned char* key, const unsigned char* input, int length,
                   unsigned char* output);
int SMS4DecryptECB(const unsigned char* key, const unsigned char* input, int length,
                   unsigned char* output);
// CBC, with return codes as the ECB pair. The caller's iv is never written.
int soft_tcm_sms4_encrypt(const unsigned char* iv, const unsigned char* input, int length,
                          unsigned char* output, const unsigned char* key);
int soft_tcm_sms4_decrypt(const unsigned char* iv, const unsigned char* input, int length,
                          unsigned char* output, const unsigned char* key);

#endif  // BASE_SM4_H
