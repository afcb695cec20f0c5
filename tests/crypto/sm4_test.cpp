/*
 * Tests SM4 in ECB mode (SMS4EncryptECB and SMS4DecryptECB) and in CBC mode (soft_tcm_sms4_encrypt
 * and decrypt). It checks the standard example, an OpenSSL reference over several block counts,
 * in-place use, and the round transform T1 built from Sbox. The ECB calls take key, input, length
 * and output. The CBC calls put the IV first and the key last. Bad pointers and lengths return 1
 * and leave the 0xEE-filled output unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/sm4.h"
#include "tests/crypto/openssl_reference.h"

namespace {

using test::Bytes;
using test::fromHex;

// The standard example uses the same 16 bytes as both key and plaintext.
const Bytes kStandardKey = fromHex("0123456789ABCDEFFEDCBA9876543210");

TEST(Sm4, StandardExample) {
  Bytes out(16);
  ASSERT_EQ(0, SMS4EncryptECB(kStandardKey.data(), kStandardKey.data(), 16, out.data()));
  EXPECT_EQ(fromHex("681EDF34D206965E86B3E94F536E4246"), out);
  // Decrypts in place, with the output pointer equal to the input.
  ASSERT_EQ(0, SMS4DecryptECB(kStandardKey.data(), out.data(), 16, out.data()));
  EXPECT_EQ(kStandardKey, out);
}

TEST(Sm4, StandardExampleOneMillionTimes) {
  Bytes block = kStandardKey;
  // Each pass encrypts the previous ciphertext under the same key. Return values are not checked
  // in this loop.
  for (int i = 0; i < 1000000; ++i)
    SMS4EncryptECB(kStandardKey.data(), block.data(), 16, block.data());
  EXPECT_EQ(fromHex("595298C7C6FD271F0402F804C33D3F66"), block);
}

// The round transform against its definition: S-box on each byte, then the linear step.
TEST(Sm4, RoundTransformIsSboxThenLinearStep) {
  // Called only with shifts 2, 10, 18 and 24, so x >> (32 - n) never shifts by 32.
  const auto rotl = [](std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); };
  std::mt19937 random(29);
  for (int i = 0; i < 1000; ++i) {
    const std::uint32_t word = static_cast<std::uint32_t>(random());
    std::uint32_t b = 0;
    // Substitutes each byte in place, from the high byte (shift 24) down to the low byte (shift
    // 0).
    for (int shift = 24; shift >= 0; shift -= 8)
      b |= std::uint32_t(base::crypto::Sbox[(word >> shift) & 0xFF]) << shift;
    ASSERT_EQ(b ^ rotl(b, 2) ^ rotl(b, 10) ^ rotl(b, 18) ^ rotl(b, 24), base::crypto::T1(word));
  }
}

TEST(Sm4, EcbAndCbcMatchOpenSslBothWaysAndInPlace) {
  std::mt19937 random(31);
  // Lengths are whole 16-byte blocks, because both modes reject any partial block.
  for (std::size_t blocks : {1, 2, 3, 7, 64, 257}) {
    const Bytes key = test::randomBytes(random, 16);
    const Bytes iv = test::randomBytes(random, 16);
    const Bytes data = test::randomBytes(random, 16 * blocks);
    const int length = static_cast<int>(data.size());
    SCOPED_TRACE(blocks);

    Bytes out(data.size());
    ASSERT_EQ(0, SMS4EncryptECB(key.data(), data.data(), length, out.data()));
    EXPECT_EQ(test::referenceCipher("SM4-ECB", key, {}, data, true), out);
    // Decryption is checked on its own by treating the random data as ciphertext.
    ASSERT_EQ(0, SMS4DecryptECB(key.data(), data.data(), length, out.data()));
    EXPECT_EQ(test::referenceCipher("SM4-ECB", key, {}, data, false), out);

    ASSERT_EQ(0, soft_tcm_sms4_encrypt(iv.data(), data.data(), length, out.data(), key.data()));
    EXPECT_EQ(test::referenceCipher("SM4-CBC", key, iv, data, true), out);
    ASSERT_EQ(0, soft_tcm_sms4_decrypt(iv.data(), data.data(), length, out.data(), key.data()));
    EXPECT_EQ(test::referenceCipher("SM4-CBC", key, iv, data, false), out);

    // The in-place round trip only restores the data if decryption reads each ciphertext block
    // before overwriting it, because that block chains into the next one.
    Bytes inPlace = data;
    ASSERT_EQ(0, soft_tcm_sms4_encrypt(iv.data(), inPlace.data(), length, inPlace.data(),
                                       key.data()));
    ASSERT_EQ(0, soft_tcm_sms4_decrypt(iv.data(), inPlace.data(), length, inPlace.data(),
                                       key.data()));
    EXPECT_EQ(data, inPlace);
  }
}

TEST(Sm4, CbcOfOneBlockIsEcbOfBlockXorIv) {
  std::mt19937 random(37);
  const Bytes key = test::randomBytes(random, 16);
  const Bytes iv = test::randomBytes(random, 16);
  const Bytes block = test::randomBytes(random, 16);
  Bytes mixed(16), ecb(16), cbc(16);
  // For a single block, CBC encryption is ECB encryption of the block XOR the IV.
  for (int i = 0; i < 16; ++i)
    mixed[i] = block[i] ^ iv[i];
  SMS4EncryptECB(key.data(), mixed.data(), 16, ecb.data());
  soft_tcm_sms4_encrypt(iv.data(), block.data(), 16, cbc.data(), key.data());
  EXPECT_EQ(ecb, cbc);
}

TEST(Sm4, BadArgumentsReturnOneAndWriteNothing) {
  // {1} sets only the first byte, and the rest are zero.
  const unsigned char key[16] = {1}, iv[16] = {2}, data[32] = {3};
  using Ecb = int (*)(const unsigned char*, const unsigned char*, int, unsigned char*);
  using Cbc = int (*)(const unsigned char*, const unsigned char*, int, unsigned char*,
                      const unsigned char*);
  // The casts let encrypt and decrypt share one loop of checks.
  for (Ecb ecb : {Ecb(SMS4EncryptECB), Ecb(SMS4DecryptECB)}) {
    unsigned char out[32];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(1, ecb(nullptr, data, 16, out));
    EXPECT_EQ(1, ecb(key, nullptr, 16, out));
    EXPECT_EQ(1, ecb(key, data, 16, nullptr));
    // Lengths that are not a multiple of 16, or are negative, return 1.
    for (int length : {15, 17, -16, -1})
      EXPECT_EQ(1, ecb(key, data, length, out)) << length;
    // Zero length is accepted. The loop after it checks that none of the calls wrote into out.
    EXPECT_EQ(0, ecb(key, data, 0, out));
    for (unsigned char b : out)
      EXPECT_EQ(0xEE, b);
  }
  for (Cbc cbc : {Cbc(soft_tcm_sms4_encrypt), Cbc(soft_tcm_sms4_decrypt)}) {
    unsigned char out[32];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(1, cbc(nullptr, data, 16, out, key));
    EXPECT_EQ(1, cbc(iv, nullptr, 16, out, key));
    EXPECT_EQ(1, cbc(iv, data, 16, nullptr, key));
    EXPECT_EQ(1, cbc(iv, data, 16, out, nullptr));
    // 31 is one short of two blocks and must still be refused.
    for (int length : {15, 31, -16})
      EXPECT_EQ(1, cbc(iv, data, length, out, key)) << length;
    EXPECT_EQ(0, cbc(iv, data, 0, out, key));
    for (unsigned char b : out)
      EXPECT_EQ(0xEE, b);
  }
}

}  // namespace
