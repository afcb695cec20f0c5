#ifndef BASE_BYTE_ORDER_H
#define BASE_BYTE_ORDER_H

#include <cstdint>

// Word helpers shared by the hash and cipher routines, which all read and write big-endian words.

namespace base {
namespace crypto {

// n from 0 to 31.
constexpr std::uint32_t rotl(std::uint32_t x, int n) {
  return n == 0 ? x : (x << n) | (x >> (32 - n));
}

inline std::uint32_t loadBigEndian(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         std::uint32_t(p[3]);
}

inline void storeBigEndian(std::uint32_t v, unsigned char* p) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

}  // namespace crypto
}  // namespace base

#endif  // BASE_BYTE_ORDER_H
