/*
 * Implements base64 encoding and percent-encoding over single bytes.
 */
#include "platform/values/cef_url_util.h"

#include <string>

CefString CefBase64Encode(const void* data, size_t data_size) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  std::string out;
  out.reserve((data_size + 2) / 3 * 4);
  size_t i = 0;
  // Each full group of three bytes becomes four characters: 5 bytes run the loop once at i=0, then
  // i=3 leaves two bytes for the tail.
  for (; i + 2 < data_size; i += 3) {
    const unsigned value = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(value >> 18) & 63];
    out += kAlphabet[(value >> 12) & 63];
    out += kAlphabet[(value >> 6) & 63];
    out += kAlphabet[value & 63];
  }
  // A one-byte tail yields two characters plus "==", a two-byte tail three plus "=", so the output
  // length is always a multiple of four.
  if (i < data_size) {
    const bool two = i + 1 < data_size;
    const unsigned value = (bytes[i] << 16) | (two ? bytes[i + 1] << 8 : 0);
    out += kAlphabet[(value >> 18) & 63];
    out += kAlphabet[(value >> 12) & 63];
    out += two ? kAlphabet[(value >> 6) & 63] : '=';
    out += '=';
  }
  return CefString(out);
}

CefString CefURIEncode(const CefString& text, bool use_plus) {
  static const char kHex[] = "0123456789ABCDEF";
  static const std::string kUnreserved = "-_.!~*'()";
  std::string out;
  // Works on the bytes of ToString, so a non-ASCII character is escaped byte by byte, and a space
  // becomes %20 unless use_plus makes it "+".
  for (unsigned char c : text.ToString()) {
    const bool alphanumeric =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alphanumeric || kUnreserved.find(static_cast<char>(c)) != std::string::npos) {
      out += static_cast<char>(c);
    } else if (c == ' ' && use_plus) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return CefString(out);
}
