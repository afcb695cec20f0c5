/*
 * Tests the single DES and triple DES routines, one 8-byte block at a time. Single DES is checked
 * on known answers, encrypted and then decrypted in the same buffer. Triple DES with a 24-byte key
 * is compared with OpenSSL's DES-EDE3-ECB in both directions over random keys and blocks.
 * OpenSSL's triple DES with one key repeated three times then serves as the reference for single
 * DES. Two more tests pin that the key's parity bits do not matter and that a null pointer returns
 * -1 without writing.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/3des.h"
#include "tests/crypto/openssl_reference.h"

namespace {

using test::Bytes;
using test::fromHex;

struct DesKnownAnswer {
  const char* key;
  const char* plain;
  const char* cipher;
};

TEST(Des, KnownAnswersBothWaysAndInPlace) {
  const DesKnownAnswer cases[] = {
      {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
      {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
      {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const Bytes key = fromHex(c.key), plain = fromHex(c.plain), cipher = fromHex(c.cipher);
    Bytes out(8);
    ASSERT_EQ(0, base::crypto::des_encrypt(plain.data(), key.data(), out.data()));
    EXPECT_EQ(cipher, out);
    // Input and output are the same buffer here, so decryption must work in place.
    ASSERT_EQ(0, base::crypto::des_decrypt(out.data(), key.data(), out.data()));
    EXPECT_EQ(plain, out);
  }
}

TEST(Des, TripleDesMatchesOpenSslAndInverts) {
  std::mt19937 random(3);
  for (int i = 0; i < 200; ++i) {
    const Bytes key = test::randomBytes(random, 24);
    const Bytes plain = test::randomBytes(random, 8);
    Bytes cipher(8), back(8);
    ASSERT_EQ(0, Encrypt_3DES_EDE(plain.data(), key.data(), cipher.data()));
    ASSERT_EQ(test::referenceCipher("DES-EDE3-ECB", key, {}, plain, true), cipher);
    ASSERT_EQ(0, Decrypt_3DES_EDE(cipher.data(), key.data(), back.data()));
    ASSERT_EQ(plain, back);
    // Decrypting the plaintext rather than a ciphertext checks decryption on its own, against
    // OpenSSL, and not only as the inverse of encryption.
    ASSERT_EQ(0, Decrypt_3DES_EDE(plain.data(), key.data(), back.data()));
    ASSERT_EQ(test::referenceCipher("DES-EDE3-ECB", key, {}, plain, false), back);
  }
}

// With K1 = K2 = K3 triple DES collapses to single DES, which gives a reference for single DES.
TEST(Des, SingleDesEqualsTripleDesWithOneKeyThrice) {
  std::mt19937 random(5);
  for (int i = 0; i < 200; ++i) {
    const Bytes key = test::randomBytes(random, 8);
    Bytes tripleKey = key;
    // The 24-byte key is K1 K1 K1, the original followed by two copies.
    tripleKey.insert(tripleKey.end(), key.begin(), key.end());
    tripleKey.insert(tripleKey.end(), key.begin(), key.end());
    const Bytes plain = test::randomBytes(random, 8);
    Bytes single(8), triple(8);
    base::crypto::des_encrypt(plain.data(), key.data(), single.data());
    Encrypt_3DES_EDE(plain.data(), tripleKey.data(), triple.data());
    ASSERT_EQ(triple, single);
    ASSERT_EQ(test::referenceCipher("DES-EDE3-ECB", tripleKey, {}, plain, true), single);
    // Decrypting a random block must also match OpenSSL's decryption under the tripled key.
    base::crypto::des_decrypt(plain.data(), key.data(), single.data());
    ASSERT_EQ(test::referenceCipher("DES-EDE3-ECB", tripleKey, {}, plain, false), single);
  }
}

TEST(Des, ParityBitsOfTheKeyAreIgnored) {
  std::mt19937 random(7);
  const Bytes key = test::randomBytes(random, 8);
  const Bytes plain = test::randomBytes(random, 8);
  Bytes expected(8);
  base::crypto::des_encrypt(plain.data(), key.data(), expected.data());
  for (int i = 0; i < 8; ++i) {
    Bytes flipped = key;
    // Bit 0 of each key byte is the DES parity bit, which the cipher ignores, so flipping it must
    // change neither direction.
    flipped[i] ^= 1;
    Bytes out(8), back(8);
    base::crypto::des_encrypt(plain.data(), flipped.data(), out.data());
    EXPECT_EQ(expected, out) << "byte " << i;
    base::crypto::des_decrypt(out.data(), flipped.data(), back.data());
    EXPECT_EQ(plain, back) << "byte " << i;
  }
}

TEST(Des, NullPointersReturnMinusOneAndWriteNothing) {
  using Routine = int (*)(const unsigned char*, const unsigned char*, unsigned char*);
  const Routine routines[] = {base::crypto::des_encrypt, base::crypto::des_decrypt,
                              Encrypt_3DES_EDE, Decrypt_3DES_EDE};
  const unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const unsigned char key[24] = {9};
  for (Routine routine : routines) {
    unsigned char out[8];
    // Filled once per routine; the loop below checks that none of the three failing calls wrote to
    // it.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(-1, routine(nullptr, key, out));
    EXPECT_EQ(-1, routine(block, nullptr, out));
    EXPECT_EQ(-1, routine(block, key, nullptr));
    for (unsigned char b : out)
      EXPECT_EQ(0xEE, b);
  }
}

}  // namespace
