#ifndef BASE_CRYPTO_UTIL_H
#define BASE_CRYPTO_UTIL_H

#include <string>
#include <unordered_map>

// Bytes to text and back: upper-case hex, Base32 (RFC 4648 alphabet) and an SM4 text cipher.
// std::string is used as a plain byte container.

namespace base {
namespace crypto {

extern const char hextable[17];
extern const std::string base32EncodeTable;
// Upper-case letters and '2' to '7' only.
extern const std::unordered_map<char, unsigned char> base32DecodeTable;

// Any other value counts as unpadded, so the type holds any int.
enum Base32EncodePolicy : int {
  kBase32Padded = 0,  // "=" up to a multiple of 8 characters
  kBase32Unpadded = 1,
};

// Empty for a null pointer or a length of 0 or less.
std::string Bytes2Hex(const unsigned char* bytes, int length);
// 0 for anything that is not a hex digit.
unsigned char HexChar2HalfByte(unsigned char c);
// count holds the capacity of output on entry. A null output or a count of 0 does nothing. An
// empty or odd-length text, or one too long for the capacity, sets count to 0 and writes nothing;
// otherwise count is left as it was.
void Hex2Bytes(std::string hex, unsigned char* output, int& count);
// PKCS #7 padded SM4-ECB of text, as upper-case hex; also printed as one line on standard output.
std::string SM4EncString(const unsigned char* key, std::string text);
// The text back, cut at its first zero byte; empty when the hex or the padding length is unusable.
std::string SM4DecString(const unsigned char* key, std::string hex);
std::string Base32Encode(const std::string& data, Base32EncodePolicy policy);
// text up to its first c.
std::string RemovePadding(const std::string& text, char c);
// Ignores everything from the first "="; empty when any character before it is not in the table.
std::string Base32Decode(const std::string& text);

}  // namespace crypto
}  // namespace base

#endif  // BASE_CRYPTO_UTIL_H
