/*
 * Tests the SM3 hash, HMAC-SM3 and the SM3-based key derivation against fixed digests and an
 * OpenSSL-backed reference. The sm3 and hmac helpers wrap the one-shot calls and expect them to
 * return 0. The incremental starts, update and finish calls must give the one-shot digest however
 * the input is split. For failing calls, the output is first filled with 0xEE, and expectUntouched
 * then shows that a return of 1 wrote nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/sm3.h"
#include "tests/crypto/openssl_reference.h"

namespace {

using base::crypto::sch_context;
using test::Bytes;

// Returns the 32-byte digest. A nonzero return is recorded as a failure, but the buffer is still
// returned.
Bytes sm3(const Bytes& data) {
  Bytes out(32);
  EXPECT_EQ(0, soft_tcm_sch_hash(static_cast<int>(data.size()), data.data(), out.data()));
  return out;
}

// An empty key still needs a non-null pointer: a null key is refused.
Bytes hmac(const Bytes& key, const Bytes& message) {
  static const unsigned char none = 0;
  Bytes out(32);
  EXPECT_EQ(0, soft_tcm_hmac(message.data(), static_cast<int>(message.size()),
                             key.empty() ? &none : key.data(),
                             static_cast<unsigned int>(key.size()), out.data()));
  return out;
}

Bytes bytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Callers fill the buffer with 0xEE first, so any other byte means the call wrote there.
void expectUntouched(const unsigned char* out, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    EXPECT_EQ(0xEE, out[i]) << "byte " << i;
}

TEST(Sm3, PublishedVectors) {
  EXPECT_EQ(test::fromHex("66C7F0F462EEEDD9D1F2D46BDC10E4E24167C4875CF2F7A2297DA02B8F4BA8E0"),
            sm3(bytesOf("abc")));
  // Sixteen copies of "abcd" make 64 bytes, one whole SM3 block, so the padding must go into a
  // second block.
  std::string sixtyFour;
  for (int i = 0; i < 16; ++i)
    sixtyFour += "abcd";
  EXPECT_EQ(test::fromHex("DEBE9FF92275B8A138604889C18E5A4D6FDB70E5387E5765293DCBA39C0C5732"),
            sm3(bytesOf(sixtyFour)));
}

TEST(Sm3, MatchesOpenSslForManyLengthsAndSplits) {
  // A fixed seed keeps every length's data and every split the same from run to run.
  std::mt19937 random(13);
  for (std::size_t n : test::digestTestLengths()) {
    const Bytes data = test::randomBytes(random, n);
    const Bytes expected = test::referenceDigest("SM3", data);
    ASSERT_EQ(expected, sm3(data)) << n;

    // starts must come before any update. The same data is fed in random pieces and must reach the
    // one-shot digest.
    sch_context context;
    soft_tcm_sch_starts(&context);
    test::feedInPieces(random, data, [&](const unsigned char* piece, unsigned int size) {
      soft_tcm_sch_update(&context, piece, size);
    });
    Bytes out(32);
    soft_tcm_sch_finish(&context, out.data());
    ASSERT_EQ(expected, out) << n;
  }
}

TEST(Sm3, HashArgumentChecks) {
  unsigned char out[32];
  std::memset(out, 0xEE, sizeof out);
  // Null data with a nonzero length and a negative length both return 1.
  EXPECT_EQ(1, soft_tcm_sch_hash(3, nullptr, out));
  const unsigned char data[3] = {};
  EXPECT_EQ(1, soft_tcm_sch_hash(-1, data, out));
  expectUntouched(out, sizeof out);

  // A zero length is accepted even with null data and hashes the empty message.
  EXPECT_EQ(0, soft_tcm_sch_hash(0, nullptr, out));
  EXPECT_EQ(test::referenceDigest("SM3", {}), Bytes(out, out + 32));
}

TEST(HmacSm3, MatchesOpenSslAroundTheBlockSize) {
  std::mt19937 random(17);
  // Key lengths sit around the 64-byte block. Message lengths 55 and 56 straddle the padding
  // limit: 55 + 1 marker byte + 8 length bytes fill exactly 64, while 56 needs another block.
  for (std::size_t keyLength : {0, 1, 32, 63, 64, 65, 200}) {
    for (std::size_t messageLength : {0, 1, 55, 56, 64, 1000}) {
      const Bytes key = test::randomBytes(random, keyLength);
      const Bytes message = test::randomBytes(random, messageLength);
      EXPECT_EQ(test::referenceHmacSm3(key, message), hmac(key, message))
          << keyLength << " " << messageLength;
    }
  }
}

TEST(HmacSm3, LongKeyEqualsItsDigestAsKey) {
  std::mt19937 random(19);
  // 65 bytes is one past the block size, so HMAC must first replace the key with its 32-byte
  // digest.
  const Bytes key = test::randomBytes(random, 65);
  const Bytes message = test::randomBytes(random, 40);
  EXPECT_EQ(hmac(sm3(key), message), hmac(key, message));
}

TEST(HmacSm3, NullKeyFailsAndNullMessageIsEmpty) {
  const unsigned char key[16] = {1, 2, 3};
  unsigned char out[32];
  std::memset(out, 0xEE, sizeof out);
  // The argument order is message, message length, key, key length, output. A null key and a
  // negative message length each return 1.
  EXPECT_EQ(1, soft_tcm_hmac(key, 16, nullptr, 16, out));
  EXPECT_EQ(1, soft_tcm_hmac(key, -1, key, 16, out));
  expectUntouched(out, sizeof out);

  // A null message is taken as empty and its length of 10 is ignored: the result equals the HMAC
  // of an empty message.
  EXPECT_EQ(0, soft_tcm_hmac(nullptr, 10, key, 16, out));
  EXPECT_EQ(hmac(Bytes(key, key + 16), {}), Bytes(out, out + 32));
}

TEST(Sm3Kdf, MatchesX963KdfOverSm3) {
  std::mt19937 random(23);
  const Bytes z = test::randomBytes(random, 64);
  // Lengths around 32 and 64 take one, two or three digests, and some of them end with only part
  // of a digest.
  for (int length : {1, 31, 32, 33, 64, 65, 100}) {
    Bytes out(static_cast<std::size_t>(length));
    ASSERT_EQ(0, soft_tcm_kdf(out.data(), length, z.data(), static_cast<int>(z.size())));
    EXPECT_EQ(test::referenceKdfSm3(z, out.size()), out) << length;
  }
}

// Length 33 takes all of the first counter's digest and one byte of the second's.
TEST(Sm3Kdf, PartialLastBlockWritesOnlyTheLength) {
  const Bytes z = bytesOf("shared secret");
  // The expected blocks are built by hand as Z followed by a 4-byte big-endian counter starting at
  // 1. Setting the last byte to 2 gives the second counter.
  Bytes withCounter = z;
  withCounter.insert(withCounter.end(), {0, 0, 0, 1});
  const Bytes first = sm3(withCounter);
  withCounter.back() = 2;
  const Bytes second = sm3(withCounter);

  // The 40-byte buffer leaves room past the requested length so that stray writes would show.
  unsigned char out[40];
  std::memset(out, 0xEE, sizeof out);
  ASSERT_EQ(0, soft_tcm_kdf(out, 33, z.data(), static_cast<int>(z.size())));
  EXPECT_EQ(first, Bytes(out, out + 32));
  EXPECT_EQ(second[0], out[32]);
  expectUntouched(out + 33, 7);

  std::memset(out, 0xEE, sizeof out);
  // At exactly 32 bytes, only the first digest is written and nothing follows it.
  ASSERT_EQ(0, soft_tcm_kdf(out, 32, z.data(), static_cast<int>(z.size())));
  EXPECT_EQ(first, Bytes(out, out + 32));
  expectUntouched(out + 32, 8);
}

TEST(Sm3Kdf, ArgumentChecks) {
  const unsigned char z[4] = {1, 2, 3, 4};
  unsigned char out[8];
  std::memset(out, 0xEE, sizeof out);
  // A zero length returns 0 and writes nothing. A negative output length, a negative Z length and
  // a null output each return 1.
  EXPECT_EQ(0, soft_tcm_kdf(out, 0, z, 4));
  EXPECT_EQ(1, soft_tcm_kdf(out, -1, z, 4));
  EXPECT_EQ(1, soft_tcm_kdf(out, 8, z, -1));
  EXPECT_EQ(1, soft_tcm_kdf(nullptr, 8, z, 4));
  expectUntouched(out, sizeof out);
}

}  // namespace
