/*
 * Implements the SM3 hash, plus an HMAC and a counter-based key derivation built on it.
 * soft_tcm_sch_starts loads the initial state; soft_tcm_sch_update buffers input and passes each
 * full 64-byte block to sm3_process; soft_tcm_sch_finish pads through update and writes the state
 * big-endian. The context carries the byte count, state and partial block between these calls, so
 * starts must come first. sm3Digest runs that sequence over two byte ranges, so HMAC and the key
 * derivation can hash a prefix and its data without joining them in one buffer.
 */
#include "base/sm3.h"

#include <array>
#include <cstring>

#include "base/byte_order.h"

namespace base {
namespace crypto {

// Only the first byte is set and the rest is zero, so every prefix of this array is 0x80 followed
// by zeros.
const unsigned char sm3_padding[64] = {0x80};

namespace {

inline std::uint32_t p0(std::uint32_t x) {
  return x ^ rotl(x, 9) ^ rotl(x, 17);
}

inline std::uint32_t p1(std::uint32_t x) {
  return x ^ rotl(x, 15) ^ rotl(x, 23);
}

// Each step's constant, already rotated left by the step number mod 32.
constexpr std::array<std::uint32_t, 64> makeStepConstants() {
  std::array<std::uint32_t, 64> t{};
  // Steps 0 to 15 use one constant and later steps the other; rotating by j % 32 equals rotating
  // by j, so step 40 rotates by 8.
  for (int j = 0; j < 64; ++j)
    t[j] = rotl(j < 16 ? 0x79CC4519u : 0x7A879D8Au, j % 32);
  return t;
}
constexpr std::array<std::uint32_t, 64> kStepConstants = makeStepConstants();

const std::uint32_t kInitialState[8] = {0x7380166Fu, 0x4914B2B9u, 0x172442D7u, 0xDA8A0600u,
                                        0xA96F30BCu, 0x163138AAu, 0xE38DEE4Du, 0xB0FB0E4Eu};

// Step j of the compression. Rather than shifting all eight words along, a step updates the four
// that change in place and the caller renames the words for the next step, so four steps bring
// every name back to its place. W'[j] is taken as W[j] ^ W[j + 4] when it is used.
template <bool early>
inline void step(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t& d,
                 std::uint32_t e, std::uint32_t& f, std::uint32_t g, std::uint32_t& h, int j,
                 const std::uint32_t* window) {
  const std::uint32_t a12 = rotl(a, 12);
  // The step constant comes pre-rotated from the table, and ss2 reuses a12, so the rotation of a
  // is done once.
  const std::uint32_t ss1 = rotl((a12 + kStepConstants[j]) + e, 7);
  const std::uint32_t ss2 = ss1 ^ a12;
  // Steps 0 to 15 use plain XORs; later, ff is the majority of a, b and c, and gg takes f where e
  // has a 1 bit and g where it has a 0.
  const std::uint32_t ff = early ? a ^ b ^ c : (a & b) | ((a | b) & c);
  const std::uint32_t gg = early ? e ^ f ^ g : ((f ^ g) & e) ^ g;
  // The sums end with the terms that come last, so the others are added while they are awaited.
  const std::uint32_t tt1 = (d + (window[j & 15] ^ window[(j + 4) & 15])) + ff + ss2;
  const std::uint32_t tt2 = (h + window[j & 15]) + gg + ss1;
  // d becomes the new first word and h the new fifth; b and f, rotated in place, become the third
  // and seventh.
  b = rotl(b, 9);
  d = tt1;
  f = rotl(f, 19);
  h = p0(tt2);
}

// The expanded words W[0..67] live in a window of the last 16: W[j] is window[j % 16]. Words are
// made just before the steps that first need them (step j reads W[j + 4]).
inline void expandFour(std::uint32_t* window, int k) {
#pragma GCC unroll 4
  for (int i = k; i < k + 4; ++i) {
    // Slot i & 15 still holds W[i - 16] when it is read, so W[16] is made from W[0], W[3], W[7],
    // W[10] and W[13].
    window[i & 15] = p1(window[i & 15] ^ window[(i - 9) & 15] ^ rotl(window[(i - 3) & 15], 15)) ^
                     rotl(window[(i - 13) & 15], 7) ^ window[(i - 6) & 15];
  }
}

template <bool early>
inline void fourSteps(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d,
                      std::uint32_t& e, std::uint32_t& f, std::uint32_t& g, std::uint32_t& h,
                      int j, const std::uint32_t* window) {
  step<early>(a, b, c, d, e, f, g, h, j, window);
  step<early>(d, a, b, c, h, e, f, g, j + 1, window);
  step<early>(c, d, a, b, g, h, e, f, j + 2, window);
  step<early>(b, c, d, a, f, g, h, e, j + 3, window);
}

void sm3Digest(const unsigned char* first, unsigned int firstLength, const unsigned char* second,
               unsigned int secondLength, unsigned char* output) {
  sch_context context;
  soft_tcm_sch_starts(&context);
  soft_tcm_sch_update(&context, first, firstLength);
  soft_tcm_sch_update(&context, second, secondLength);
  soft_tcm_sch_finish(&context, output);
}

}  // namespace

void sm3_process(sch_context* context, const unsigned char* data) {
  std::uint32_t w[16];
  for (int j = 0; j < 16; ++j)
    w[j] = loadBigEndian(data + 4 * j);

  std::uint32_t a = context->state[0], b = context->state[1], c = context->state[2],
                d = context->state[3], e = context->state[4], f = context->state[5],
                g = context->state[6], h = context->state[7];
  // Unrolled, so that window indices and step constants become constants.
#pragma GCC unroll 3
  for (int j = 0; j < 12; j += 4)
    fourSteps<true>(a, b, c, d, e, f, g, h, j, w);
  // Steps 12 to 15 read W[16] to W[19], so those are made first; this overwrites W[0] to W[3],
  // which no later step reads.
  expandFour(w, 16);
  fourSteps<true>(a, b, c, d, e, f, g, h, 12, w);
#pragma GCC unroll 12
  for (int j = 16; j < 64; j += 4) {
    // The last pass, j = 60, makes W[64] to W[67].
    expandFour(w, j + 4);
    fourSteps<false>(a, b, c, d, e, f, g, h, j, w);
  }

  // The compressed words are XORed into the state, not added.
  context->state[0] ^= a;
  context->state[1] ^= b;
  context->state[2] ^= c;
  context->state[3] ^= d;
  context->state[4] ^= e;
  context->state[5] ^= f;
  context->state[6] ^= g;
  context->state[7] ^= h;
}

}  // namespace crypto
}  // namespace base

using base::crypto::sch_context;

void soft_tcm_sch_starts(sch_context* context) {
  if (!context)
    return;
  context->total[0] = 0;
  context->total[1] = 0;
  std::memcpy(context->state, base::crypto::kInitialState, sizeof context->state);
}

void soft_tcm_sch_update(sch_context* context, const unsigned char* input, unsigned int length) {
  if (!context || !input || length == 0)
    return;
  const unsigned int held = context->total[0] & 63;
  context->total[0] += length;
  // Unsigned wrap is the carry test: 0xFFFFFFF0 plus 0x20 gives 0x10, which is below 0x20, so
  // total[1] counts one more overflow.
  if (context->total[0] < length)
    ++context->total[1];

  if (held != 0) {
    const unsigned int fill = 64 - held;
    // Input that still leaves the block short is only buffered; 10 held bytes and 20 new ones
    // leave 30.
    if (length < fill) {
      std::memcpy(context->buffer + held, input, length);
      return;
    }
    std::memcpy(context->buffer + held, input, fill);
    base::crypto::sm3_process(context, context->buffer);
    input += fill;
    length -= fill;
  }
  for (; length >= 64; input += 64, length -= 64)
    base::crypto::sm3_process(context, input);
  if (length > 0)
    std::memcpy(context->buffer, input, length);
}

void soft_tcm_sch_finish(sch_context* context, unsigned char* output) {
  if (!context)
    return;
  // The bit count is the byte count times 8 across both words: total[0] = 0x20000000 gives low 0
  // and high 1.
  const std::uint32_t high = (context->total[1] << 3) | (context->total[0] >> 29);
  const std::uint32_t low = context->total[0] << 3;
  unsigned char bitLength[8];
  base::crypto::storeBigEndian(high, bitLength);
  base::crypto::storeBigEndian(low, bitLength + 4);

  const unsigned int r = context->total[0] & 63;
  // The length is read before padding, so the padding does not count. Padding brings the count to
  // 56 mod 64 so the 8 length bytes end a block: r = 10 pads 46 bytes, while r = 60 pads 60 bytes
  // and finishes two blocks.
  soft_tcm_sch_update(context, base::crypto::sm3_padding, r < 56 ? 56 - r : 120 - r);
  soft_tcm_sch_update(context, bitLength, 8);
  for (int i = 0; i < 8; ++i)
    base::crypto::storeBigEndian(context->state[i], output + 4 * i);
}

int soft_tcm_sch_hash(int length, const unsigned char* input, unsigned char* output) {
  if (length < 0 || (length != 0 && !input))
    return 1;
  base::crypto::sm3Digest(input, static_cast<unsigned int>(length), nullptr, 0, output);
  return 0;
}

int soft_tcm_hmac(const unsigned char* message, int messageLength, const unsigned char* key,
                  unsigned int keyLength, unsigned char* output) {
  if (!key || messageLength < 0)
    return 1;
  unsigned char block[64] = {};
  // A key longer than 64 bytes is replaced by its 32-byte digest; either way the block is
  // zero-filled behind the key.
  if (keyLength > 64)
    base::crypto::sm3Digest(key, keyLength, nullptr, 0, block);
  else
    std::memcpy(block, key, keyLength);

  unsigned char innerPad[64], outerPad[64];
  for (int i = 0; i < 64; ++i) {
    innerPad[i] = block[i] ^ 0x36;
    outerPad[i] = block[i] ^ 0x5C;
  }
  unsigned char inner[32];
  // The inner digest hashes the inner pad and then the message; the output hashes the outer pad
  // and then that inner digest.
  base::crypto::sm3Digest(innerPad, 64, message, static_cast<unsigned int>(messageLength), inner);
  base::crypto::sm3Digest(outerPad, 64, inner, 32, output);
  return 0;
}

int soft_tcm_kdf(unsigned char* output, int keyLength, const unsigned char* z, int zLength) {
  if (!output || keyLength < 0 || zLength < 0)
    return 1;
  // Rounds up: keyLength 40 gives 2 blocks, the first copying 32 bytes and the second 8; keyLength
  // 0 writes nothing.
  const int blocks = keyLength / 32 + (keyLength % 32 != 0);
  for (int counter = 1; counter <= blocks; ++counter) {
    unsigned char counterBytes[4];
    // The counter starts at 1 and is hashed as 4 big-endian bytes after z.
    base::crypto::storeBigEndian(static_cast<std::uint32_t>(counter), counterBytes);
    unsigned char digest[32];
    base::crypto::sm3Digest(z, static_cast<unsigned int>(zLength), counterBytes, 4, digest);
    const int offset = 32 * (counter - 1);
    const int count = keyLength - offset < 32 ? keyLength - offset : 32;
    std::memcpy(output + offset, digest, count);
  }
  return 0;
}
