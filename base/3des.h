#ifndef BASE_3DES_H
#define BASE_3DES_H

// DES and three-key triple DES (EDE), one 8-byte block per call. Input and output may be the
// same buffer.

namespace base {
namespace crypto {

// Bit positions count from 0, the most significant bit of the first byte.
extern const unsigned short IP[64];
extern const unsigned short IP_M1[64];
extern const unsigned short E[48];
extern const unsigned short P[32];
extern const unsigned short PC_1[56];
extern const unsigned short PC_2[48];
// The eight S-boxes, row-major: entry row * 16 + column.
extern const unsigned char Sn[8][64];
// Left rotations of the key halves before each encryption round.
extern const unsigned char LSn[16];
// Right rotations before each decryption round; the first is 0 because 16 left rounds bring the
// halves back to where they started.
extern const unsigned char RSn[16];

// Return 0, or -1 when a pointer is null. The low bit of each key byte is ignored.
int des_encrypt(const unsigned char* input, const unsigned char* key, unsigned char* output);
int des_decrypt(const unsigned char* input, const unsigned char* key, unsigned char* output);

}  // namespace crypto
}  // namespace base

// key holds K1, K2, K3 (8 bytes each). Return 0, or -1 when a pointer is null.
int Encrypt_3DES_EDE(const unsigned char* input, const unsigned char* key, unsigned char* output);
int Decrypt_3DES_EDE(const unsigned char* input, const unsigned char* key, unsigned char* output);

#endif  // BASE_3DES_H
