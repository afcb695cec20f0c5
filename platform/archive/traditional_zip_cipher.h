#ifndef PLATFORM_ARCHIVE_TRADITIONAL_ZIP_CIPHER_H_
#define PLATFORM_ARCHIVE_TRADITIONAL_ZIP_CIPHER_H_

#include <cstdint>
#include <string>

namespace vesk {

// The zip format's traditional (PKWARE) stream cipher, decrypting side. The system's minizip is
// built without it, so entries are read raw and decrypted here.
class TraditionalZipCipher {
 public:
  explicit TraditionalZipCipher(const std::string& password);

  unsigned char decrypt(unsigned char byte);
  void decrypt(unsigned char* data, size_t size);

 private:
  void update(unsigned char plain);

  uint32_t keys_[3];
};

}  // namespace vesk

#endif  // PLATFORM_ARCHIVE_TRADITIONAL_ZIP_CIPHER_H_
