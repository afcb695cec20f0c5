/*
 * Converts between bytes and upper-case hex, encrypts strings with SM4 in ECB mode, and encodes
 * and decodes base 32. SM4EncString pads the text, encrypts it and returns hex. SM4DecString
 * reverses that through Hex2Bytes and strips the padding, so the two must agree on the padding
 * rule. The base-32 functions share one alphabet, and the decoding map is built from the encoding
 * string at start-up.
 */
#include "base/crypto_util.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/sm4.h"

namespace base {
namespace crypto {

// Sixteen digits plus the terminating null of the literal.
const char hextable[17] = "0123456789ABCDEF";

const std::string base32EncodeTable = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

namespace {

std::unordered_map<char, unsigned char> makeBase32DecodeTable() {
  std::unordered_map<char, unsigned char> table;
  for (unsigned char value = 0; value < 32; ++value)
    table.emplace(base32EncodeTable[value], value);
  return table;
}

}  // namespace

// Defined after base32EncodeTable in this file, so it is initialised after it.
const std::unordered_map<char, unsigned char> base32DecodeTable = makeBase32DecodeTable();

std::string Bytes2Hex(const unsigned char* bytes, int length) {
  std::string hex;
  if (!bytes || length <= 0)
    return hex;
  hex.reserve(2 * static_cast<std::size_t>(length));
  // Upper nibble first, e.g. 0x3A gives "3A".
  for (int i = 0; i < length; ++i) {
    hex.push_back(hextable[bytes[i] >> 4]);
    hex.push_back(hextable[bytes[i] & 0x0F]);
  }
  return hex;
}

unsigned char HexChar2HalfByte(unsigned char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  // Any other character counts as 0, so malformed hex decodes without an error.
  return 0;
}

// On entry `count` is the room in output. On success it is left as is and hex.size() / 2 bytes are
// written; rejected input sets it to 0. A null output or a zero count returns with nothing done.
void Hex2Bytes(std::string hex, unsigned char* output, int& count) {
  if (!output || count == 0)
    return;
  if (hex.empty() || hex.size() % 2 != 0 ||
      static_cast<std::int64_t>(hex.size()) > 2 * static_cast<std::int64_t>(count)) {
    count = 0;
    return;
  }
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    output[i / 2] = static_cast<unsigned char>(
        (HexChar2HalfByte(static_cast<unsigned char>(hex[i])) << 4) |
        HexChar2HalfByte(static_cast<unsigned char>(hex[i + 1])));
  }
}

std::string SM4EncString(const unsigned char* key, std::string text) {
  if (text.size() > static_cast<std::size_t>(INT32_MAX) - 16)
    return std::string();
  // Always adds 1 to 16 bytes, each holding the pad length: a 5-byte text gets 11 bytes of value
  // 11, and a 16-byte text gets a whole block of 16s.
  const std::size_t padLength = 16 - text.size() % 16;
  text.append(padLength, static_cast<char>(padLength));
  std::vector<unsigned char> cipher(text.size());
  const int length = static_cast<int>(text.size());
  if (SMS4EncryptECB(key, reinterpret_cast<const unsigned char*>(text.data()), length,
                     cipher.data()) != 0)
    return std::string();
  const std::string hex = Bytes2Hex(cipher.data(), length);
  // Also writes the hex to standard output.
  std::printf("%s\n", hex.c_str());
  return hex;
}

std::string SM4DecString(const unsigned char* key, std::string hex) {
  const std::size_t n = hex.size() / 2;
  // Needs a whole, non-empty number of 16-byte blocks, e.g. 32 hex characters for one block.
  if (hex.size() % 2 != 0 || n == 0 || n % 16 != 0 || n > static_cast<std::size_t>(INT32_MAX))
    return std::string();
  std::vector<unsigned char> bytes(n);
  int count = static_cast<int>(n);
  Hex2Bytes(std::move(hex), bytes.data(), count);
  if (SMS4DecryptECB(key, bytes.data(), count, bytes.data()) != 0)
    return std::string();
  // Only the last byte is checked against 1..16; the pad bytes before it are not compared.
  const std::size_t padLength = bytes[n - 1];
  if (padLength < 1 || padLength > 16)
    return std::string();
  std::string text(reinterpret_cast<const char*>(bytes.data()), n - padLength);
  // The text is also cut at its first null byte.
  return text.substr(0, text.find('\0'));
}

std::string Base32Encode(const std::string& data, Base32EncodePolicy policy) {
  std::string encoded;
  if (data.empty())
    return encoded;
  const std::size_t n = data.size();
  // e.g. one byte: 8 characters padded, (8 + 4) / 5 = 2 without padding.
  const std::size_t paddedSize = 8 * ((n + 4) / 5);
  const std::size_t bareSize = (8 * n + 4) / 5;
  encoded.reserve(policy == kBase32Padded ? paddedSize : bareSize);

  std::uint32_t accumulator = 0;
  int bits = 0;
  for (const char c : data) {
    accumulator = (accumulator << 8) | static_cast<unsigned char>(c);
    bits += 8;
    // Emits each full 5-bit group, and leftover bits wait for the next byte. For example, "f"
    // (0x66) yields 12, then the leftover 110 shifted to 11000 = 24, giving "MY", which is padded
    // to "MY======".
    while (bits >= 5) {
      bits -= 5;
      encoded.push_back(base32EncodeTable[(accumulator >> bits) & 0x1F]);
    }
  }
  if (bits > 0)
    encoded.push_back(base32EncodeTable[(accumulator << (5 - bits)) & 0x1F]);
  if (policy == kBase32Padded)
    encoded.append(paddedSize - encoded.size(), '=');
  return encoded;
}

std::string RemovePadding(const std::string& text, char c) {
  return text.substr(0, text.find(c));
}

std::string Base32Decode(const std::string& text) {
  // Everything from the first '=' on is dropped, including any characters after it.
  const std::string bare = RemovePadding(text, '=');
  std::string decoded;
  if (bare.empty())
    return decoded;
  decoded.reserve(5 * bare.size() / 8);
  std::uint32_t accumulator = 0;
  int bits = 0;
  for (const char c : bare) {
    const auto entry = base32DecodeTable.find(c);
    // Any character outside the alphabet, lower case included, makes the whole result empty.
    if (entry == base32DecodeTable.end())
      return std::string();
    accumulator = (accumulator << 5) | entry->second;
    bits += 5;
    if (bits >= 8) {
      bits -= 8;
      decoded.push_back(static_cast<char>((accumulator >> bits) & 0xFF));
    }
  }
  // Fewer than 8 leftover bits are dropped; "MY" decodes back to "f".
  return decoded;
}

}  // namespace crypto
}  // namespace base
