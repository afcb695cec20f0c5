/*
 * Implements single-block DES and three-key triple DES on 8-byte blocks. desBlock spreads the
 * block and the key into arrays holding one bit per byte and permutes them through the tables. It
 * then runs sixteen rounds that rotate the two 28-bit key halves, expand and mix the right half,
 * substitute through the S-boxes and swap the halves, and finally packs the result back into
 * bytes. Encryption and decryption share desBlock and differ only in the direction the key halves
 * rotate. The triple-DES functions chain three single-DES calls, each using its own 8-byte slice
 * of the key.
 */
#include "base/3des.h"

namespace base {
namespace crypto {

// Each entry names a source bit: desBlock fills output position i from input bit IP[i], and the
// other tables are read the same way.
const unsigned short IP[64] = {
    57, 49, 41, 33, 25, 17,  9,  1,
    59, 51, 43, 35, 27, 19, 11,  3,
    61, 53, 45, 37, 29, 21, 13,  5,
    63, 55, 47, 39, 31, 23, 15,  7,
    56, 48, 40, 32, 24, 16,  8,  0,
    58, 50, 42, 34, 26, 18, 10,  2,
    60, 52, 44, 36, 28, 20, 12,  4,
    62, 54, 46, 38, 30, 22, 14,  6};

const unsigned short IP_M1[64] = {
    39,  7, 47, 15, 55, 23, 63, 31,
    38,  6, 46, 14, 54, 22, 62, 30,
    37,  5, 45, 13, 53, 21, 61, 29,
    36,  4, 44, 12, 52, 20, 60, 28,
    35,  3, 43, 11, 51, 19, 59, 27,
    34,  2, 42, 10, 50, 18, 58, 26,
    33,  1, 41,  9, 49, 17, 57, 25,
    32,  0, 40,  8, 48, 16, 56, 24};

// Picks 48 positions from the 32-bit right half, so some bits are used twice.
const unsigned short E[48] = {
    31,  0,  1,  2,  3,  4,
     3,  4,  5,  6,  7,  8,
     7,  8,  9, 10, 11, 12,
    11, 12, 13, 14, 15, 16,
    15, 16, 17, 18, 19, 20,
    19, 20, 21, 22, 23, 24,
    23, 24, 25, 26, 27, 28,
    27, 28, 29, 30, 31,  0};

const unsigned short P[32] = {
    15,  6, 19, 20, 28, 11, 27, 16,
     0, 14, 22, 25,  4, 17, 30,  9,
     1,  7, 23, 13, 31, 26,  2,  8,
    18, 12, 29,  5, 21, 10,  3, 24};

// Selects 56 of the 64 key bits; no entry is 7 more than a multiple of 8, which is why the low bit
// of each key byte has no effect.
const unsigned short PC_1[56] = {
    56, 48, 40, 32, 24, 16,  8,
     0, 57, 49, 41, 33, 25, 17,
     9,  1, 58, 50, 42, 34, 26,
    18, 10,  2, 59, 51, 43, 35,
    62, 54, 46, 38, 30, 22, 14,
     6, 61, 53, 45, 37, 29, 21,
    13,  5, 60, 52, 44, 36, 28,
    20, 12,  4, 27, 19, 11,  3};

const unsigned short PC_2[48] = {
    13, 16, 10, 23,  0,  4,
     2, 27, 14,  5, 20,  9,
    22, 18, 11,  3, 25,  7,
    15,  6, 26, 19, 12,  1,
    40, 51, 30, 36, 46, 54,
    29, 39, 50, 44, 32, 47,
    43, 48, 38, 55, 33, 52,
    45, 41, 49, 35, 28, 31};

const unsigned char Sn[8][64] = {
    {14,  4, 13,  1,  2, 15, 11,  8,  3, 10,  6, 12,  5,  9,  0,  7,
      0, 15,  7,  4, 14,  2, 13,  1, 10,  6, 12, 11,  9,  5,  3,  8,
      4,  1, 14,  8, 13,  6,  2, 11, 15, 12,  9,  7,  3, 10,  5,  0,
     15, 12,  8,  2,  4,  9,  1,  7,  5, 11,  3, 14, 10,  0,  6, 13},
    {15,  1,  8, 14,  6, 11,  3,  4,  9,  7,  2, 13, 12,  0,  5, 10,
      3, 13,  4,  7, 15,  2,  8, 14, 12,  0,  1, 10,  6,  9, 11,  5,
      0, 14,  7, 11, 10,  4, 13,  1,  5,  8, 12,  6,  9,  3,  2, 15,
     13,  8, 10,  1,  3, 15,  4,  2, 11,  6,  7, 12,  0,  5, 14,  9},
    {10,  0,  9, 14,  6,  3, 15,  5,  1, 13, 12,  7, 11,  4,  2,  8,
     13,  7,  0,  9,  3,  4,  6, 10,  2,  8,  5, 14, 12, 11, 15,  1,
     13,  6,  4,  9,  8, 15,  3,  0, 11,  1,  2, 12,  5, 10, 14,  7,
      1, 10, 13,  0,  6,  9,  8,  7,  4, 15, 14,  3, 11,  5,  2, 12},
    { 7, 13, 14,  3,  0,  6,  9, 10,  1,  2,  8,  5, 11, 12,  4, 15,
     13,  8, 11,  5,  6, 15,  0,  3,  4,  7,  2, 12,  1, 10, 14,  9,
     10,  6,  9,  0, 12, 11,  7, 13, 15,  1,  3, 14,  5,  2,  8,  4,
      3, 15,  0,  6, 10,  1, 13,  8,  9,  4,  5, 11, 12,  7,  2, 14},
    { 2, 12,  4,  1,  7, 10, 11,  6,  8,  5,  3, 15, 13,  0, 14,  9,
     14, 11,  2, 12,  4,  7, 13,  1,  5,  0, 15, 10,  3,  9,  8,  6,
      4,  2,  1, 11, 10, 13,  7,  8, 15,  9, 12,  5,  6,  3,  0, 14,
     11,  8, 12,  7,  1, 14,  2, 13,  6, 15,  0,  9, 10,  4,  5,  3},
    {12,  1, 10, 15,  9,  2,  6,  8,  0, 13,  3,  4, 14,  7,  5, 11,
     10, 15,  4,  2,  7, 12,  9,  5,  6,  1, 13, 14,  0, 11,  3,  8,
      9, 14, 15,  5,  2,  8, 12,  3,  7,  0,  4, 10,  1, 13, 11,  6,
      4,  3,  2, 12,  9,  5, 15, 10, 11, 14,  1,  7,  6,  0,  8, 13},
    { 4, 11,  2, 14, 15,  0,  8, 13,  3, 12,  9,  7,  5, 10,  6,  1,
     13,  0, 11,  7,  4,  9,  1, 10, 14,  3,  5, 12,  2, 15,  8,  6,
      1,  4, 11, 13, 12,  3,  7, 14, 10, 15,  6,  8,  0,  5,  9,  2,
      6, 11, 13,  8,  1,  4, 10,  7,  9,  5,  0, 15, 14,  2,  3, 12},
    {13,  2,  8,  4,  6, 15, 11,  1, 10,  9,  3, 14,  5,  0, 12,  7,
      1, 15, 13,  8, 10,  3,  7,  4, 12,  5,  6, 11,  0, 14,  9,  2,
      7, 11,  4,  1,  9, 12, 14,  2,  0,  6, 10, 13, 15,  3,  5,  8,
      2,  1, 14,  7,  4, 10,  8, 13, 15, 12,  9,  0,  3,  5,  6, 11}};

// The entries add up to 28 (four 1s and twelve 2s), one full turn of a half.
const unsigned char LSn[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// For r from 1 to 15, RSn[r] equals LSn[16 - r], so each decryption round undoes one encryption
// rotation and the round keys come out in reverse order.
const unsigned char RSn[16] = {0, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

namespace {

// Bit i of the output is bit 7 - i % 8 of byte i / 8, most significant first; e.g. i = 9 reads bit
// 6 of byte 1.
void spreadBits(const unsigned char* bytes, unsigned char* bits) {
  for (int i = 0; i < 64; ++i)
    bits[i] = (bytes[i / 8] >> (7 - i % 8)) & 1;
}

// Inverse of spreadBits: each group of eight bit-bytes is shifted in from the right, so the first
// bit ends up as the most significant.
void packBits(const unsigned char* bits, unsigned char* bytes) {
  for (int i = 0; i < 8; ++i) {
    unsigned char byte = 0;
    for (int j = 0; j < 8; ++j)
      byte = static_cast<unsigned char>((byte << 1) | bits[i * 8 + j]);
    bytes[i] = byte;
  }
}

// Rotates one 28-bit key half held one bit per byte; a negative count rotates right.
void rotateHalf(unsigned char* half, int count) {
  unsigned char copy[28];
  for (int i = 0; i < 28; ++i)
    copy[i] = half[i];
  // Positive counts rotate left; the double modulo keeps the index non-negative for right
  // rotations, e.g. count -2 at i = 0 reads copy[26].
  for (int i = 0; i < 28; ++i)
    half[i] = copy[((i + count) % 28 + 28) % 28];
}

void desBlock(const unsigned char* input, const unsigned char* key, unsigned char* output,
              bool decrypt) {
  unsigned char blockBits[64], keyBits[64];
  // The input is fully copied into blockBits before output is written, which lets callers pass the
  // same buffer as input and output.
  spreadBits(input, blockBits);
  spreadBits(key, keyBits);

  unsigned char lr[64];
  for (int i = 0; i < 64; ++i)
    lr[i] = blockBits[IP[i]];
  unsigned char cd[56];
  for (int i = 0; i < 56; ++i)
    cd[i] = keyBits[PC_1[i]];

  unsigned char* left = lr;
  unsigned char* right = lr + 32;
  for (int round = 0; round < 16; ++round) {
    // In decryption round 0 the halves stay where PC_1 put them, which is also where sixteen left
    // rotations end, matching the last encryption round.
    const int shift = decrypt ? -RSn[round] : LSn[round];
    rotateHalf(cd, shift);
    rotateHalf(cd + 28, shift);

    unsigned char mixed[48];
    // E widens the right half to 48 bits, which are then XORed with the 48 key bits that PC_2
    // picks from the rotated halves.
    for (int i = 0; i < 48; ++i)
      mixed[i] = right[E[i]] ^ cd[PC_2[i]];

    unsigned char substituted[32];
    for (int box = 0; box < 8; ++box) {
      const unsigned char* group = mixed + box * 6;
      // The outer bits of each 6-bit group choose the row and the middle four choose the column;
      // e.g. group 1,0,1,1,0,1 gives row 3, column 6, entry 54.
      const int row = group[0] * 2 + group[5];
      const int column = group[1] * 8 + group[2] * 4 + group[3] * 2 + group[4];
      const unsigned char value = Sn[box][row * 16 + column];
      for (int bit = 0; bit < 4; ++bit)
        substituted[box * 4 + bit] = (value >> (3 - bit)) & 1;
    }

    unsigned char newRight[32];
    for (int i = 0; i < 32; ++i)
      newRight[i] = left[i] ^ substituted[P[i]];
    for (int i = 0; i < 32; ++i) {
      left[i] = right[i];
      right[i] = newRight[i];
    }
  }

  // The last round's swap is undone: the output joins R16 then L16.
  unsigned char preOutput[64];
  for (int i = 0; i < 32; ++i) {
    preOutput[i] = right[i];
    preOutput[32 + i] = left[i];
  }
  unsigned char outBits[64];
  for (int i = 0; i < 64; ++i)
    outBits[i] = preOutput[IP_M1[i]];
  packBits(outBits, output);
}

}  // namespace

int des_encrypt(const unsigned char* input, const unsigned char* key, unsigned char* output) {
  // Only null pointers are rejected; each buffer must hold 8 bytes.
  if (!input || !key || !output)
    return -1;
  desBlock(input, key, output, false);
  return 0;
}

int des_decrypt(const unsigned char* input, const unsigned char* key, unsigned char* output) {
  if (!input || !key || !output)
    return -1;
  desBlock(input, key, output, true);
  return 0;
}

}  // namespace crypto
}  // namespace base

int Encrypt_3DES_EDE(const unsigned char* input, const unsigned char* key, unsigned char* output) {
  if (!input || !key || !output)
    return -1;
  unsigned char block[8];
  // Encrypt with K1, decrypt with K2, then encrypt with K3. The middle call works in place on
  // block, which relies on desBlock reading its input before writing.
  base::crypto::des_encrypt(input, key, block);
  base::crypto::des_decrypt(block, key + 8, block);
  base::crypto::des_encrypt(block, key + 16, output);
  return 0;
}

int Decrypt_3DES_EDE(const unsigned char* input, const unsigned char* key, unsigned char* output) {
  if (!input || !key || !output)
    return -1;
  unsigned char block[8];
  // The inverse order of the encryption: decrypt with K3, encrypt with K2, then decrypt with K1.
  base::crypto::des_decrypt(input, key + 16, block);
  base::crypto::des_encrypt(block, key + 8, block);
  base::crypto::des_decrypt(block, key, output);
  return 0;
}
