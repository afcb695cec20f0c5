/*
 * Tests the hex, SM4 string and Base32 helpers of base::crypto against fixed cases, and SM4 also
 * against OpenSSL through the reference helpers. The hex tests pin how bad arguments are answered:
 * an empty string, a zero half byte, or a count left alone or set to zero. The SM4 tests pad the
 * plaintext by hand, compare the helper's hex with OpenSSL's unpadded ECB output, then check round
 * trips and which inputs decryption answers with an empty string. The Base32 tests cover fixed
 * vectors under each encode policy, round trips of every byte value and how decoding stops at
 * padding.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/crypto_util.h"
#include "base/sm4.h"
#include "tests/crypto/openssl_reference.h"

namespace {

using namespace base::crypto;
using test::Bytes;

const unsigned char kKey[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};

// Copies the bytes into a string of the same length, so zero bytes stay inside it.
std::string textOf(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST(Hex, Bytes2HexIsUpperCaseAndEmptyForBadArguments) {
  const unsigned char bytes[] = {0xAB, 0x00, 0x0F, 0xF0, 0xFF, 0x5A};
  // Two upper-case digits per byte in order, so 0x0F keeps its leading zero as "0F"; a null
  // pointer, a zero length or a negative length each give an empty string.
  EXPECT_EQ("AB", Bytes2Hex(bytes, 1));
  EXPECT_EQ("AB000FF0FF5A", Bytes2Hex(bytes, 6));
  EXPECT_EQ("", Bytes2Hex(nullptr, 6));
  EXPECT_EQ("", Bytes2Hex(bytes, 0));
  EXPECT_EQ("", Bytes2Hex(bytes, -1));
}

TEST(Hex, HalfBytes) {
  // Every character outside 0-9, a-f and A-F maps to 0, including the neighbours of each range
  // ('/' and ':' around the digits, '@' and '`' before the letters, 'g' and 'G' after them) and a
  // byte above 0x7F.
  const std::pair<char, int> cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'f', 15}, {'A', 10},
                                        {'F', 15}, {'g', 0}, {'G', 0}, {'/', 0}, {':', 0},
                                        {'@', 0}, {'`', 0}, {' ', 0}};
  for (const auto& c : cases)
    EXPECT_EQ(c.second, HexChar2HalfByte(static_cast<unsigned char>(c.first))) << c.first;
  EXPECT_EQ(0, HexChar2HalfByte(0xC1));
}

TEST(Hex, Hex2BytesCountRules) {
  struct Case {
    std::string hex;
    int capacity;
    int countAfter;
    Bytes written;  // the buffer afterwards; 0xEE marks untouched bytes
  };
  // count is the capacity going in and the result coming out: it stays unchanged when the hex
  // fits, even if fewer bytes are written ("0aFf" writes 2 of 4). It becomes 0 with nothing
  // written for odd or empty hex, five bytes into four, or a capacity of zero or less; a non-hex
  // digit such as G reads as 0.
  const Case cases[] = {
      {"0aFf", 4, 4, {0x0A, 0xFF, 0xEE, 0xEE}},
      {"0G", 4, 4, {0x00, 0xEE, 0xEE, 0xEE}},
      {"A1B2C3D4", 4, 4, {0xA1, 0xB2, 0xC3, 0xD4}},
      {"A1B2C3D4E5", 4, 0, {0xEE, 0xEE, 0xEE, 0xEE}},
      {"ABC", 4, 0, {0xEE, 0xEE, 0xEE, 0xEE}},
      {"", 4, 0, {0xEE, 0xEE, 0xEE, 0xEE}},
      {"AB", 0, 0, {0xEE, 0xEE, 0xEE, 0xEE}},
      {"AB", -2, 0, {0xEE, 0xEE, 0xEE, 0xEE}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex + " capacity " + std::to_string(c.capacity));
    Bytes buffer(4, 0xEE);
    int count = c.capacity;
    Hex2Bytes(c.hex, buffer.data(), count);
    EXPECT_EQ(c.countAfter, count);
    EXPECT_EQ(c.written, buffer);
  }
  // A null buffer leaves count at its input value.
  int count = 4;
  Hex2Bytes("ABCD", nullptr, count);
  EXPECT_EQ(4, count);
}

TEST(Sm4String, EncryptsPaddedEcbAsUpperCaseHex) {
  const Bytes key(kKey, kKey + 16);
  for (std::size_t n : {0, 1, 15, 16, 17, 33}) {
    std::string text(n, 'x');
    // Padding always adds 1 to 16 bytes, each holding the pad length. For n = 16 that is a whole
    // extra block of 0x10; for n = 17 it is 15 bytes of 0x0F, giving 32 bytes and 64 hex
    // characters.
    const std::size_t pad = 16 - n % 16;
    Bytes padded(text.begin(), text.end());
    padded.insert(padded.end(), pad, static_cast<unsigned char>(pad));
    // OpenSSL runs with padding off and no IV, so it encrypts exactly the hand-padded bytes.
    const Bytes expected = test::referenceCipher("SM4-ECB", key, {}, padded, true);
    const std::string hex = SM4EncString(kKey, text);
    EXPECT_EQ(2 * padded.size(), hex.size()) << n;
    EXPECT_EQ(Bytes2Hex(expected.data(), static_cast<int>(expected.size())), hex) << n;
  }
}

TEST(Sm4String, RoundTripsAndCutsAtZeroByte) {
  std::mt19937 random(41);
  for (std::size_t n = 0; n <= 40; ++n) {
    Bytes bytes = test::randomBytes(random, n);
    // Zero bytes become 0x80 because the decrypted string ends at its first zero byte, as "ab\0cd"
    // giving "ab" shows below.
    for (auto& b : bytes)
      b = b == 0 ? 0x80 : b;
    const std::string text = textOf(bytes);
    EXPECT_EQ(text, SM4DecString(kKey, SM4EncString(kKey, text))) << n;
  }
  const std::string withZero("ab\0cd", 5);
  EXPECT_EQ("ab", SM4DecString(kKey, SM4EncString(kKey, withZero)));
}

TEST(Sm4String, DecryptionRefusals) {
  const std::string valid = SM4EncString(kKey, "hello");
  EXPECT_EQ("hello", SM4DecString(kKey, valid));
  // "hello" fills one block, 32 hex characters. A length of 31 (odd), 33 or 30 (whole bytes but
  // not a whole block), an empty input and a null key each give an empty string.
  EXPECT_EQ("", SM4DecString(kKey, valid.substr(0, 31)));
  EXPECT_EQ("", SM4DecString(kKey, valid + "0"));
  EXPECT_EQ("", SM4DecString(kKey, ""));
  EXPECT_EQ("", SM4DecString(kKey, valid.substr(0, 30)));
  EXPECT_EQ("", SM4DecString(nullptr, valid));

  // One block whose decrypted last byte is the pad length under test.
  for (unsigned char pad : {0, 17, 0xFF}) {
    unsigned char block[16];
    std::memset(block, 'y', sizeof block);
    // A pad length of 0, 17 or 0xFF lies outside 1 to 16, so each is refused.
    block[15] = pad;
    SMS4EncryptECB(kKey, block, 16, block);
    EXPECT_EQ("", SM4DecString(kKey, Bytes2Hex(block, 16))) << int(pad);
  }
  // The pad bytes themselves are not compared, only the last one counts.
  unsigned char block[16];
  std::memset(block, 'z', 15);
  block[15] = 1;
  SMS4EncryptECB(kKey, block, 16, block);
  // With a pad length of 1, only the last byte is removed and the 15 'z' bytes remain.
  EXPECT_EQ(std::string(15, 'z'), SM4DecString(kKey, Bytes2Hex(block, 16)));
}

// RFC 4648 section 10.
TEST(Base32, PublishedVectorsUnderEachPolicy) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "MY======"},
      {"fo", "MZXQ===="},
      {"foo", "MZXW6==="},
      {"foob", "MZXW6YQ="},
      {"fooba", "MZXW6YTB"},
      {"foobar", "MZXW6YTBOI======"},
  };
  for (const auto& v : vectors) {
    // The bare form is the padded one cut at its first '=', so "MY======" becomes "MY".
    const std::string bare = RemovePadding(v.second, '=');
    EXPECT_EQ(v.second, Base32Encode(v.first, kBase32Padded));
    EXPECT_EQ(bare, Base32Encode(v.first, kBase32Unpadded));
    // A policy value outside the named ones encodes like kBase32Unpadded.
    EXPECT_EQ(bare, Base32Encode(v.first, static_cast<Base32EncodePolicy>(7)));
    EXPECT_EQ(v.first, Base32Decode(v.second));
    EXPECT_EQ(v.first, Base32Decode(bare));
  }
}

TEST(Base32, RoundTripsEveryByteValue) {
  std::mt19937 random(43);
  for (std::size_t n = 0; n <= 41; ++n) {
    const std::string data = textOf(test::randomBytes(random, n));
    for (Base32EncodePolicy policy : {kBase32Padded, kBase32Unpadded})
      EXPECT_EQ(data, Base32Decode(Base32Encode(data, policy))) << n << " " << policy;
  }
  std::string all;
  for (int b = 0; b < 256; ++b)
    all.push_back(static_cast<char>(b));
  // All 256 byte values, zero included, must come back from one padded round trip.
  EXPECT_EQ(all, Base32Decode(Base32Encode(all, kBase32Padded)));
}

TEST(Base32, DecodeRefusalsAndPadding) {
  // Lower-case letters, '1', a space and a leading '=' each make decoding give an empty string.
  EXPECT_EQ("", Base32Decode("mzxw6==="));
  EXPECT_EQ("", Base32Decode("MZXw6"));
  EXPECT_EQ("", Base32Decode("MZ1W6"));
  EXPECT_EQ("", Base32Decode("MZ W6"));
  EXPECT_EQ("", Base32Decode("=MZXW6"));
  // Decoding stops at the first '=', so nothing after it is checked, not even invalid characters.
  EXPECT_EQ("foo", Base32Decode("MZXW6===MZXW6"));
  EXPECT_EQ("foo", Base32Decode("MZXW6=mz!"));

  // RemovePadding keeps only what comes before the first pad character, not just the trailing run,
  // so a leading pad character leaves an empty string.
  EXPECT_EQ("ab", RemovePadding("ab=cd=", '='));
  EXPECT_EQ("abc", RemovePadding("abc", '='));
  EXPECT_EQ("", RemovePadding("#abc", '#'));
}

}  // namespace
