/*
 * Tests the SHA-1 context routines and the one-shot SHA1R against published digests and against
 * OpenSSL. A context goes through SHA1Reset, any number of SHA1Input calls and then SHA1Result,
 * after which the digest sits in its five 32-bit words. digestBytes turns those words into the 20
 * bytes the references give. The remaining tests pin the error rules: input after a result and an
 * overflowing bit count corrupt the context, and a negative length leaves the output untouched.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/sha1.h"
#include "tests/crypto/openssl_reference.h"

namespace {

using base::crypto::SHA1Context;
using test::Bytes;

Bytes digestBytes(const SHA1Context& context) {
  Bytes out;
  // Each word is written high byte first, so 0xA9993E36 becomes A9 99 3E 36.
  for (std::uint32_t word : context.digest)
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<unsigned char>(word >> shift));
  return out;
}

Bytes sha1r(const Bytes& data) {
  Bytes out(20);
  SHA1R(data.data(), static_cast<int>(data.size()), out.data());
  return out;
}

// The four tests of RFC 3174, each input being one piece repeated.
TEST(Sha1, PublishedVectorsFedPieceByPiece) {
  struct Vector {
    std::string piece;
    int repeat;
    const char* digest;
  };
  const Vector vectors[] = {
      {"abc", 1, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
       "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
      {"a", 1000000, "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
      {"0123456701234567012345670123456701234567012345670123456701234567", 10,
       "DEA356A2CDDD90C7A7ECEDC5EBB563934F460452"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.piece);
    SHA1Context context;
    SHA1Reset(&context);
    for (int i = 0; i < v.repeat; ++i)
      SHA1Input(&context, reinterpret_cast<const unsigned char*>(v.piece.data()),
                static_cast<unsigned int>(v.piece.size()));
    ASSERT_EQ(1, SHA1Result(&context));
    EXPECT_EQ(test::fromHex(v.digest), digestBytes(context));
  }
}

// Every length up to 300 covers each padding case, 56..63 mod 64 among them; feeding the same
// data in random pieces checks the buffering.
TEST(Sha1, MatchesOpenSslForManyLengthsAndSplits) {
  std::mt19937 random(11);
  for (std::size_t n : test::digestTestLengths()) {
    const Bytes data = test::randomBytes(random, n);
    const Bytes expected = test::referenceDigest("SHA1", data);
    ASSERT_EQ(expected, sha1r(data)) << n;

    // The same data fed in random pieces must give the same digest as the one-shot call and
    // OpenSSL.
    SHA1Context context;
    SHA1Reset(&context);
    test::feedInPieces(random, data, [&](const unsigned char* piece, unsigned int size) {
      SHA1Input(&context, piece, size);
    });
    ASSERT_EQ(1, SHA1Result(&context));
    ASSERT_EQ(expected, digestBytes(context)) << n;
  }
}

TEST(Sha1, InputAfterResultCorruptsTheContext) {
  const unsigned char abc[] = {'a', 'b', 'c'};
  SHA1Context context;
  SHA1Reset(&context);
  SHA1Input(&context, abc, 3);
  ASSERT_EQ(1, SHA1Result(&context));
  const Bytes first = digestBytes(context);
  // A second SHA1Result leaves the digest as it was.
  ASSERT_EQ(1, SHA1Result(&context));
  EXPECT_EQ(first, digestBytes(context));

  // Zero bytes after a result are allowed. The first real byte sets corrupted, and SHA1Result then
  // returns 0 until SHA1Reset clears it, after which the same input gives the first digest again.
  SHA1Input(&context, abc, 0);
  EXPECT_EQ(0, context.corrupted) << "an empty input is no input";
  SHA1Input(&context, abc, 3);
  EXPECT_EQ(1, context.corrupted);
  EXPECT_EQ(0, SHA1Result(&context));
  SHA1Reset(&context);
  SHA1Input(&context, abc, 3);
  EXPECT_EQ(1, SHA1Result(&context));
  EXPECT_EQ(first, digestBytes(context));
}

// Two bytes are left before the 64-bit bit count overflows: the second is still taken, then the
// rest is dropped and the context is corrupted.
TEST(Sha1, LengthOverflowStopsAtTheByteThatOverflows) {
  SHA1Context context;
  SHA1Reset(&context);
  // The bit count starts 16 below 2^64. The first byte adds 8, bringing length_low to 0xFFFFFFF8;
  // the second wraps length_low to 0 and length_high to 0. Both bytes end up in the block
  // (block_index 2), and bytes 3 to 5 are dropped.
  context.length_high = 0xFFFFFFFFu;
  context.length_low = 0xFFFFFFF0u;
  const unsigned char data[5] = {1, 2, 3, 4, 5};
  SHA1Input(&context, data, 5);
  EXPECT_EQ(1, context.corrupted);
  EXPECT_EQ(2, context.block_index);
  EXPECT_EQ(0u, context.length_low);
  EXPECT_EQ(0u, context.length_high);
  EXPECT_EQ(0, SHA1Result(&context));
}

TEST(Sha1, NegativeLengthWritesNothing) {
  const unsigned char data[4] = {};
  unsigned char out[20];
  std::memset(out, 0xEE, sizeof out);
  // A negative length writes no digest at all, not even the one for empty input.
  SHA1R(data, -1, out);
  for (unsigned char b : out)
    EXPECT_EQ(0xEE, b);
}

}  // namespace
