/*
 * Computes OpenSSL's answers for digests, unpadded ciphers, HMAC-SM3 and the X9.63 KDF over SM3.
 * It also provides the helpers the tests use to build input: hex parsing, seeded random bytes, a
 * list of digest lengths and feeding data in pieces. Each reference that fetches an algorithm
 * frees it and its context before calling check. A failure therefore throws std::runtime_error
 * after the cleanup, and the test stops instead of comparing against wrong bytes.
 */
#include "tests/crypto/openssl_reference.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>

#include <algorithm>
#include <stdexcept>

namespace test {

namespace {

void check(bool ok, const char* what) {
  if (!ok)
    throw std::runtime_error(std::string("OpenSSL reference failed: ") + what);
}

}  // namespace

Bytes fromHex(const std::string& hex) {
  Bytes bytes;
  // Reads two characters at a time and drops a trailing odd one, so "ABC" gives the single byte
  // 0xAB.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

Bytes randomBytes(std::mt19937& random, std::size_t count) {
  // The same seed always yields the same bytes, so a failing length can be reproduced.
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes bytes(count);
  for (auto& b : bytes)
    b = static_cast<unsigned char>(byte(random));
  return bytes;
}

std::vector<std::size_t> digestTestLengths() {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 300; ++n)
    lengths.push_back(n);
  // 65536 + 57 and 65536 + 63 are 57 and 63 mod 64, where the length field no longer fits in the
  // last block; 4095 and 4096 sit just below and on a multiple of 64.
  lengths.insert(lengths.end(), {1000, 4095, 4096, 65536 + 57, 65536 + 63});
  return lengths;
}

void feedInPieces(std::mt19937& random, const Bytes& data,
                  const std::function<void(const unsigned char*, unsigned int)>& feed) {
  std::size_t offset = 0;
  while (offset < data.size()) {
    // Pieces range from 0 to 129 bytes, so zero-length calls occur and some pieces cross a 64-byte
    // block. The last piece is clipped to what remains, and empty data never calls feed.
    const std::size_t piece = std::min<std::size_t>(data.size() - offset, random() % 130);
    feed(data.data() + offset, static_cast<unsigned int>(piece));
    offset += piece;
  }
}

Bytes referenceDigest(const char* digest, const Bytes& data) {
  EVP_MD* md = EVP_MD_fetch(nullptr, digest, nullptr);
  check(md, digest);
  // Sized for the largest digest, then cut to the length OpenSSL reports, which is 20 for SHA1.
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  const bool ok = EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) == 1;
  EVP_MD_free(md);
  check(ok, digest);
  out.resize(length);
  return out;
}

Bytes referenceCipher(const char* cipher, const Bytes& key, const Bytes& iv, const Bytes& data,
                      bool encrypt) {
  EVP_CIPHER* type = EVP_CIPHER_fetch(nullptr, cipher, nullptr);
  check(type, cipher);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  // With padding off the output is as long as the input; the spare 32 bytes leave room for the
  // final call's write.
  Bytes out(data.size() + 32);
  int length = 0, last = 0;
  // An empty iv is passed as a null IV, which ECB modes do not need. Because padding is off, data
  // that is not whole blocks makes the final step fail, and check throws.
  bool ok = EVP_CipherInit_ex(context, type, nullptr, key.data(), iv.empty() ? nullptr : iv.data(),
                              encrypt ? 1 : 0) == 1 &&
            EVP_CIPHER_CTX_set_padding(context, 0) == 1 &&
            EVP_CipherUpdate(context, out.data(), &length, data.data(),
                             static_cast<int>(data.size())) == 1 &&
            EVP_CipherFinal_ex(context, out.data() + length, &last) == 1;
  EVP_CIPHER_CTX_free(context);
  EVP_CIPHER_free(type);
  check(ok, cipher);
  out.resize(static_cast<std::size_t>(length + last));
  return out;
}

Bytes referenceHmacSm3(const Bytes& key, const Bytes& message) {
  static const unsigned char none = 0;
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  // An empty key still gets a non-null pointer, to a zero byte with length 0, because an empty
  // vector's data() may be null.
  check(HMAC(EVP_sm3(), key.empty() ? &none : key.data(), static_cast<int>(key.size()), message.data(), message.size(),
             out.data(), &length) != nullptr,
        "HMAC-SM3");
  out.resize(length);
  return out;
}

Bytes referenceKdfSm3(const Bytes& z, std::size_t length) {
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "X963KDF", nullptr);
  check(kdf, "X963KDF");
  EVP_KDF_CTX* context = EVP_KDF_CTX_new(kdf);
  // OSSL_PARAM takes non-const pointers, which is why the digest name is a writable array and z is
  // const_cast.
  char digest[] = "SM3";
  // Only the digest and the key are set, with no shared-info parameter.
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<unsigned char*>(z.data()),
                                        z.size()),
      OSSL_PARAM_construct_end()};
  Bytes out(length);
  const bool ok = EVP_KDF_derive(context, out.data(), length, params) == 1;
  EVP_KDF_CTX_free(context);
  EVP_KDF_free(kdf);
  check(ok, "X963KDF");
  return out;
}

}  // namespace test
