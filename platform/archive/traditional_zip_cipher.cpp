/*
 * Decrypts the traditional zip cipher: three 32-bit keys start from fixed values and are mixed
 * with each password byte, then each ciphertext byte is XORed with a byte derived from the third
 * key, and the recovered plain byte is fed back into the keys.
 */
#include "platform/archive/traditional_zip_cipher.h"

#include <zlib.h>

namespace vesk {
namespace {

// One byte's step of CRC-32 using zlib's table, fetched once into a function-local static.
uint32_t crcStep(uint32_t crc, unsigned char byte) {
  static const z_crc_t* table = get_crc_table();
  return static_cast<uint32_t>(table[(crc ^ byte) & 0xff]) ^ (crc >> 8);
}

}  // namespace

TraditionalZipCipher::TraditionalZipCipher(const std::string& password)
    : keys_{0x12345678u, 0x23456789u, 0x34567890u} {
  for (unsigned char c : password) update(c);
}

void TraditionalZipCipher::update(unsigned char plain) {
  keys_[0] = crcStep(keys_[0], plain);
  keys_[1] = (keys_[1] + (keys_[0] & 0xff)) * 134775813u + 1;
  keys_[2] = crcStep(keys_[2], static_cast<unsigned char>(keys_[1] >> 24));
}

unsigned char TraditionalZipCipher::decrypt(unsigned char byte) {
  const uint32_t temp = (keys_[2] & 0xffff) | 2;
  const unsigned char plain = byte ^ static_cast<unsigned char>(((temp * (temp ^ 1)) >> 8) & 0xff);
  // Because the keys advance with every plain byte, bytes must be decrypted exactly once each and
  // in stream order, starting with the entry's 12-byte header.
  update(plain);
  return plain;
}

void TraditionalZipCipher::decrypt(unsigned char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) data[i] = decrypt(data[i]);
}

}  // namespace vesk
