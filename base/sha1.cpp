#include "base/sha1.h"

#include <cstring>

#include "base/byte_order.h"

namespace base {
namespace crypto {

namespace {

constexpr std::uint32_t kStageConstants[4] = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xCA62C1D6u};

template <int stage>
inline std::uint32_t mix(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  if (stage == 0)
    return d ^ (b & (c ^ d));  // (b & c) | (~b & d)
  if (stage == 2)
    return (b & c) | ((b | c) & d);  // majority
  return b ^ c ^ d;
}

// Step t. The schedule word W[t] lives in window[t % 16] and is made when step t needs it. Rather
// than shifting the five words along, a step updates e and b in place and the caller renames the
// words, so five steps bring every name back to its place.
template <int stage>
inline void step(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d,
                 std::uint32_t& e, int t, std::uint32_t* window) {
  if (t >= 16) {
    window[t & 15] = rotl(window[(t - 3) & 15] ^ window[(t - 8) & 15] ^ window[(t - 14) & 15] ^
                              window[t & 15],
                          1);
  }
  // a comes from the step just before, so it is added last.
  e += kStageConstants[stage] + window[t & 15] + mix<stage>(b, c, d);
  e += rotl(a, 5);
  b = rotl(b, 30);
}

// The 20 steps of one stage, unrolled so that window indices become constants.
template <int stage>
inline void stageSteps(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d,
                       std::uint32_t& e, std::uint32_t* window) {
#pragma GCC unroll 4
  for (int t = 20 * stage; t < 20 * stage + 20; t += 5) {
    step<stage>(a, b, c, d, e, t, window);
    step<stage>(e, a, b, c, d, t + 1, window);
    step<stage>(d, e, a, b, c, t + 2, window);
    step<stage>(c, d, e, a, b, t + 3, window);
    step<stage>(b, c, d, e, a, t + 4, window);
  }
}

void compress(std::uint32_t* digest, const unsigned char* block) {
  std::uint32_t window[16];
  for (int t = 0; t < 16; ++t)
    window[t] = loadBigEndian(block + 4 * t);

  std::uint32_t a = digest[0], b = digest[1], c = digest[2], d = digest[3], e = digest[4];
  stageSteps<0>(a, b, c, d, e, window);
  stageSteps<1>(a, b, c, d, e, window);
  stageSteps<2>(a, b, c, d, e, window);
  stageSteps<3>(a, b, c, d, e, window);

  digest[0] += a;
  digest[1] += b;
  digest[2] += c;
  digest[3] += d;
  digest[4] += e;
}

}  // namespace

void SHA1ProcessMessageBlock(SHA1Context* context) {
  compress(context->digest, context->message_block);
  context->block_index = 0;
}

void SHA1PadMessage(SHA1Context* context) {
  context->message_block[context->block_index++] = 0x80;
  if (context->block_index > 56) {
    std::memset(context->message_block + context->block_index, 0, 64 - context->block_index);
    SHA1ProcessMessageBlock(context);
  }
  std::memset(context->message_block + context->block_index, 0, 56 - context->block_index);
  storeBigEndian(context->length_high, context->message_block + 56);
  storeBigEndian(context->length_low, context->message_block + 60);
  SHA1ProcessMessageBlock(context);
}

}  // namespace crypto
}  // namespace base

using base::crypto::SHA1Context;

void SHA1Reset(SHA1Context* context) {
  context->digest[0] = 0x67452301u;
  context->digest[1] = 0xEFCDAB89u;
  context->digest[2] = 0x98BADCFEu;
  context->digest[3] = 0x10325476u;
  context->digest[4] = 0xC3D2E1F0u;
  context->length_low = 0;
  context->length_high = 0;
  context->block_index = 0;
  context->computed = 0;
  context->corrupted = 0;
}

void SHA1Input(SHA1Context* context, const unsigned char* data, unsigned int length) {
  if (length == 0 || !context || !data)
    return;
  if (context->computed || context->corrupted) {
    context->corrupted = 1;
    return;
  }
  // Bytes go in as if one at a time: the byte that overflows the 64-bit bit count is still taken
  // (and its block compressed), then the context is corrupted and the rest is dropped.
  const std::uint64_t bits =
      (std::uint64_t(context->length_high) << 32) | std::uint64_t(context->length_low);
  const std::uint64_t bytesUntilOverflow = (~bits >> 3) + 1;
  std::uint64_t take = length;
  if (take >= bytesUntilOverflow) {
    take = bytesUntilOverflow;
    context->corrupted = 1;
  }
  const std::uint64_t newBits = bits + 8 * take;
  context->length_low = static_cast<std::uint32_t>(newBits);
  context->length_high = static_cast<std::uint32_t>(newBits >> 32);

  while (take > 0) {
    if (context->block_index == 0 && take >= 64) {
      base::crypto::compress(context->digest, data);
      data += 64;
      take -= 64;
      continue;
    }
    std::uint64_t chunk = 64 - context->block_index;
    if (chunk > take)
      chunk = take;
    std::memcpy(context->message_block + context->block_index, data, chunk);
    context->block_index += static_cast<int>(chunk);
    data += chunk;
    take -= chunk;
    if (context->block_index == 64)
      base::crypto::SHA1ProcessMessageBlock(context);
  }
}

int SHA1Result(SHA1Context* context) {
  if (context->corrupted)
    return 0;
  if (!context->computed) {
    base::crypto::SHA1PadMessage(context);
    context->computed = 1;
  }
  return 1;
}

void SHA1R(const unsigned char* data, int length, unsigned char* output) {
  if (length < 0 || !output)
    return;
  SHA1Context context;
  SHA1Reset(&context);
  SHA1Input(&context, data, static_cast<unsigned int>(length));
  SHA1Result(&context);
  for (int i = 0; i < 5; ++i)
    base::crypto::storeBigEndian(context.digest[i], output + 4 * i);
}
