/*
 * Implements the SMS4 block cipher over 16-byte blocks with a 16-byte key, in ECB and CBC modes.
 * SMS4KeyExpansion derives 32 round keys, and expandKey reverses them for decryption. cryptBlocks
 * runs the 32 rounds on one or four blocks at once, using round tables built from the S-box at
 * compile time. ecb and cbc check their arguments, expand the key once per call and walk the data
 * 16 bytes at a time; the exported functions only pick the mode and the direction.
 */
#include "base/sm4.h"

#include <array>
#include <cstring>
#include <utility>

#include "base/byte_order.h"

namespace base {
namespace crypto {

// constexpr so that the round tables below are built at compile time.
constexpr unsigned char Sbox[256] = {
    0xd6, 0x90, 0xe9, 0xfe, 0xcc, 0xe1, 0x3d, 0xb7, 0x16, 0xb6, 0x14, 0xc2, 0x28, 0xfb, 0x2c, 0x05,
    0x2b, 0x67, 0x9a, 0x76, 0x2a, 0xbe, 0x04, 0xc3, 0xaa, 0x44, 0x13, 0x26, 0x49, 0x86, 0x06, 0x99,
    0x9c, 0x42, 0x50, 0xf4, 0x91, 0xef, 0x98, 0x7a, 0x33, 0x54, 0x0b, 0x43, 0xed, 0xcf, 0xac, 0x62,
    0xe4, 0xb3, 0x1c, 0xa9, 0xc9, 0x08, 0xe8, 0x95, 0x80, 0xdf, 0x94, 0xfa, 0x75, 0x8f, 0x3f, 0xa6,
    0x47, 0x07, 0xa7, 0xfc, 0xf3, 0x73, 0x17, 0xba, 0x83, 0x59, 0x3c, 0x19, 0xe6, 0x85, 0x4f, 0xa8,
    0x68, 0x6b, 0x81, 0xb2, 0x71, 0x64, 0xda, 0x8b, 0xf8, 0xeb, 0x0f, 0x4b, 0x70, 0x56, 0x9d, 0x35,
    0x1e, 0x24, 0x0e, 0x5e, 0x63, 0x58, 0xd1, 0xa2, 0x25, 0x22, 0x7c, 0x3b, 0x01, 0x21, 0x78, 0x87,
    0xd4, 0x00, 0x46, 0x57, 0x9f, 0xd3, 0x27, 0x52, 0x4c, 0x36, 0x02, 0xe7, 0xa0, 0xc4, 0xc8, 0x9e,
    0xea, 0xbf, 0x8a, 0xd2, 0x40, 0xc7, 0x38, 0xb5, 0xa3, 0xf7, 0xf2, 0xce, 0xf9, 0x61, 0x15, 0xa1,
    0xe0, 0xae, 0x5d, 0xa4, 0x9b, 0x34, 0x1a, 0x55, 0xad, 0x93, 0x32, 0x30, 0xf5, 0x8c, 0xb1, 0xe3,
    0x1d, 0xf6, 0xe2, 0x2e, 0x82, 0x66, 0xca, 0x60, 0xc0, 0x29, 0x23, 0xab, 0x0d, 0x53, 0x4e, 0x6f,
    0xd5, 0xdb, 0x37, 0x45, 0xde, 0xfd, 0x8e, 0x2f, 0x03, 0xff, 0x6a, 0x72, 0x6d, 0x6c, 0x5b, 0x51,
    0x8d, 0x1b, 0xaf, 0x92, 0xbb, 0xdd, 0xbc, 0x7f, 0x11, 0xd9, 0x5c, 0x41, 0x1f, 0x10, 0x5a, 0xd8,
    0x0a, 0xc1, 0x31, 0x88, 0xa5, 0xcd, 0x7b, 0xbd, 0x2d, 0x74, 0xd0, 0x12, 0xb8, 0xe5, 0xb4, 0xb0,
    0x89, 0x69, 0x97, 0x4a, 0x0c, 0x96, 0x77, 0x7e, 0x65, 0xb9, 0xf1, 0x09, 0xc5, 0x6e, 0xc6, 0x84,
    0x18, 0xf0, 0x7d, 0xec, 0x3a, 0xdc, 0x4d, 0x20, 0x79, 0xee, 0x5f, 0x3e, 0xd7, 0xcb, 0x39, 0x48};

// XORed into the four key words before expansion; CK supplies one word per expansion round.
const std::uint32_t FK[4] = {0xa3b1bac6u, 0x56aa3350u, 0x677d9197u, 0xb27022dcu};

const std::uint32_t CK[32] = {
    0x00070e15u, 0x1c232a31u, 0x383f464du, 0x545b6269u, 0x70777e85u, 0x8c939aa1u, 0xa8afb6bdu,
    0xc4cbd2d9u, 0xe0e7eef5u, 0xfc030a11u, 0x181f262du, 0x343b4249u, 0x50575e65u, 0x6c737a81u,
    0x888f969du, 0xa4abb2b9u, 0xc0c7ced5u, 0xdce3eaf1u, 0xf8ff060du, 0x141b2229u, 0x30373e45u,
    0x4c535a61u, 0x686f767du, 0x848b9299u, 0xa0a7aeb5u, 0xbcc3cad1u, 0xd8dfe6edu, 0xf4fb0209u,
    0x10171e25u, 0x2c333a41u, 0x484f565du, 0x646b7279u};

namespace {

constexpr std::uint32_t roundLinear(std::uint32_t b) {
  return b ^ rotl(b, 2) ^ rotl(b, 10) ^ rotl(b, 18) ^ rotl(b, 24);
}

// The linear step commutes with rotation, so the whole round transform is four lookups in tables
// that fold the S-box and the linear step together, one table per byte position.
using RoundTables = std::array<std::array<std::uint32_t, 256>, 4>;

constexpr RoundTables makeRoundTables() {
  RoundTables tables{};
  for (int byte = 0; byte < 256; ++byte) {
    // Position 0 is the top byte and needs no rotation; position p is rotated left by 32 - 8p, so
    // position 3, the low byte, is rotated by 8, which moves the top byte to the bottom.
    const std::uint32_t top = roundLinear(std::uint32_t(Sbox[byte]) << 24);
    for (int position = 0; position < 4; ++position)
      tables[position][byte] = rotl(top, (32 - 8 * position) % 32);
  }
  return tables;
}

constexpr RoundTables kRoundTables = makeRoundTables();

// Gives the linear step applied to the S-box image of each byte of x; the XORs are paired so the
// two halves can be combined in parallel.
inline std::uint32_t roundTransform(std::uint32_t x) {
  return (kRoundTables[0][x >> 24] ^ kRoundTables[1][(x >> 16) & 0xFF]) ^
         (kRoundTables[2][(x >> 8) & 0xFF] ^ kRoundTables[3][x & 0xFF]);
}

// Applies the S-box to each byte without the linear step; key expansion follows it with its own
// linear step.
std::uint32_t substitute(std::uint32_t x) {
  return (std::uint32_t(Sbox[x >> 24]) << 24) | (std::uint32_t(Sbox[(x >> 16) & 0xFF]) << 16) |
         (std::uint32_t(Sbox[(x >> 8) & 0xFF]) << 8) | std::uint32_t(Sbox[x & 0xFF]);
}

// 32 rounds over `lanes` consecutive blocks side by side: the blocks do not depend on each other,
// so the processor overlaps their table lookups. Each block's output is its last four words in
// reverse order.
template <int lanes>
void cryptBlocks(const std::uint32_t* roundKeys, const unsigned char* input,
                 unsigned char* output) {
  std::uint32_t x0[lanes], x1[lanes], x2[lanes], x3[lanes];
#pragma GCC unroll 4
  for (int l = 0; l < lanes; ++l) {
    x0[l] = loadBigEndian(input + 16 * l);
    x1[l] = loadBigEndian(input + 16 * l + 4);
    x2[l] = loadBigEndian(input + 16 * l + 8);
    x3[l] = loadBigEndian(input + 16 * l + 12);
  }
  // Each round's newest word is XORed in last, so the rest is ready while it is awaited.
  for (int i = 0; i < 32; i += 4) {
#pragma GCC unroll 4
    for (int l = 0; l < lanes; ++l) {
      // Each round's new word replaces the oldest, so after every four rounds x0 to x3 again hold
      // the last four words in order; 32 is a multiple of four, and the reversed store depends on
      // that.
      x0[l] ^= roundTransform((x1[l] ^ x2[l] ^ roundKeys[i]) ^ x3[l]);
      x1[l] ^= roundTransform((x2[l] ^ x3[l] ^ roundKeys[i + 1]) ^ x0[l]);
      x2[l] ^= roundTransform((x3[l] ^ x0[l] ^ roundKeys[i + 2]) ^ x1[l]);
      x3[l] ^= roundTransform((x0[l] ^ x1[l] ^ roundKeys[i + 3]) ^ x2[l]);
    }
  }
#pragma GCC unroll 4
  for (int l = 0; l < lanes; ++l) {
    storeBigEndian(x3[l], output + 16 * l);
    storeBigEndian(x2[l], output + 16 * l + 4);
    storeBigEndian(x1[l], output + 16 * l + 8);
    storeBigEndian(x0[l], output + 16 * l + 12);
  }
}

// Round keys for the given direction: decryption uses them in reverse order.
void expandKey(const unsigned char* key, bool decrypt, std::uint32_t* roundKeys) {
  SMS4KeyExpansion(key, roundKeys);
  // Swapping i with 31 - i for i below 16 reverses the whole array, so decryption starts with
  // round key 31.
  if (decrypt)
    for (int i = 0; i < 16; ++i)
      std::swap(roundKeys[i], roundKeys[31 - i]);
}

bool validArguments(const void* a, const void* b, const void* c, int length) {
  // A length of 0 passes and leaves the output untouched; 20 fails because it is not a multiple of
  // 16.
  return a && b && c && length >= 0 && length % 16 == 0;
}

int ecb(const unsigned char* key, const unsigned char* input, int length, unsigned char* output,
        bool decrypt) {
  if (!validArguments(key, input, output, length))
    return 1;
  std::uint32_t roundKeys[32];
  expandKey(key, decrypt, roundKeys);
  int offset = 0;
  // Groups of four blocks while at least 64 bytes remain, then single blocks: 80 bytes is one
  // group and one block.
  for (; length - offset >= 64; offset += 64)
    cryptBlocks<4>(roundKeys, input + offset, output + offset);
  for (; offset < length; offset += 16)
    cryptBlocks<1>(roundKeys, input + offset, output + offset);
  return 0;
}

// The key is expanded once per call rather than once per block; the blocks come out the same.
// Output may be the input, so each ciphertext block is saved before it is overwritten.
int cbc(const unsigned char* iv, const unsigned char* input, int length, unsigned char* output,
        const unsigned char* key, bool decrypt) {
  if (!iv || !validArguments(key, input, output, length))
    return 1;
  std::uint32_t roundKeys[32];
  expandKey(key, decrypt, roundKeys);
  unsigned char chain[16];
  std::memcpy(chain, iv, 16);
  for (int offset = 0; offset < length; offset += 16) {
    const unsigned char* in = input + offset;
    unsigned char* out = output + offset;
    unsigned char block[16];
    if (decrypt) {
      // Plaintext is the decrypted block XORed with the previous ciphertext, or with the IV for
      // the first block.
      std::memcpy(block, in, 16);
      cryptBlocks<1>(roundKeys, block, out);
      for (int i = 0; i < 16; ++i)
        out[i] ^= chain[i];
      std::memcpy(chain, block, 16);
    } else {
      // The plaintext is XORed with the previous ciphertext, or with the IV, before encryption;
      // the output then becomes the next chain value.
      for (int i = 0; i < 16; ++i)
        block[i] = in[i] ^ chain[i];
      cryptBlocks<1>(roundKeys, block, out);
      std::memcpy(chain, out, 16);
    }
  }
  return 0;
}

}  // namespace

void SMS4KeyExpansion(const unsigned char* key, std::uint32_t* roundKeys) {
  std::uint32_t k[4];
  for (int i = 0; i < 4; ++i)
    k[i] = loadBigEndian(key + 4 * i) ^ FK[i];
  for (int i = 0; i < 32; ++i) {
    const std::uint32_t b = substitute(k[1] ^ k[2] ^ k[3] ^ CK[i]);
    // Each round key is the word four places back XORed with a transform of the next three words
    // and CK[i]; k is a shift register of the last four words, so k[3] equals roundKeys[i] after
    // round i.
    const std::uint32_t next = k[0] ^ b ^ rotl(b, 13) ^ rotl(b, 23);
    roundKeys[i] = next;
    k[0] = k[1];
    k[1] = k[2];
    k[2] = k[3];
    k[3] = next;
  }
}

// Exposes the full round transform outside this file.
std::uint32_t T1(std::uint32_t word) {
  return roundTransform(word);
}

}  // namespace crypto
}  // namespace base

int SMS4EncryptECB(const unsigned char* key, const unsigned char* input, int length,
                   unsigned char* output) {
  return base::crypto::ecb(key, input, length, output, false);
}

int SMS4DecryptECB(const unsigned char* key, const unsigned char* input, int length,
                   unsigned char* output) {
  return base::crypto::ecb(key, input, length, output, true);
}

int soft_tcm_sms4_encrypt(const unsigned char* iv, const unsigned char* input, int length,
                          unsigned char* output, const unsigned char* key) {
  return base::crypto::cbc(iv, input, length, output, key, false);
}

int soft_tcm_sms4_decrypt(const unsigned char* iv, const unsigned char* input, int length,
                          unsigned char* output, const unsigned char* key) {
  return base::crypto::cbc(iv, input, length, output, key, true);
}
