#ifndef TESTS_CRYPTO_OPENSSL_REFERENCE_H
#define TESTS_CRYPTO_OPENSSL_REFERENCE_H

#include <functional>
#include <random>
#include <string>
#include <vector>

// OpenSSL's answers for the same inputs, the reference our own routines must match.

namespace test {

using Bytes = std::vector<unsigned char>;

Bytes fromHex(const std::string& hex);
Bytes randomBytes(std::mt19937& random, std::size_t count);
// Every length from 0 to 300 (each padding case of a 64-byte block) and a few long ones.
std::vector<std::size_t> digestTestLengths();
// Hands data to feed in random pieces of 0 to 129 bytes, in order.
void feedInPieces(std::mt19937& random, const Bytes& data,
                  const std::function<void(const unsigned char*, unsigned int)>& feed);

// digest: an OpenSSL digest name ("SM3", "SHA1").
Bytes referenceDigest(const char* digest, const Bytes& data);
// cipher: an OpenSSL cipher name ("SM4-ECB", "SM4-CBC", "DES-EDE3-ECB"), without padding.
Bytes referenceCipher(const char* cipher, const Bytes& key, const Bytes& iv, const Bytes& data,
                      bool encrypt);
Bytes referenceHmacSm3(const Bytes& key, const Bytes& message);
// The ANSI X9.63 KDF over SM3 with no shared info, the same construction as the SM2 KDF.
Bytes referenceKdfSm3(const Bytes& z, std::size_t length);

}  // namespace test

#endif  // TESTS_CRYPTO_OPENSSL_REFERENCE_H
