#include "base/str_util.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>

namespace base {
namespace utils {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";
// The locale name under which code page 936 is the multibyte encoding where the C library knows it.
constexpr char kCodePage936Locale[] = ".936";
constexpr char kCodePage936Charset[] = "CP936";

// Decodes the code point at text[pos] and moves pos behind it. A malformed sequence gives U+FFFD
// and consumes its longest prefix that could still have begun a valid sequence (at least one byte),
// so decoding always makes progress and never reads past the end.
char32_t decodeUtf8(const std::string& text, size_t& pos) {
  const unsigned char lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80)
    return lead;
  int length = 0;
  char32_t code = 0;
  // The first continuation byte's range rules out overlong forms, surrogates and values
  // above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0)
      low = 0xA0;
    if (lead == 0xED)
      high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0)
      low = 0x90;
    if (lead == 0xF4)
      high = 0x8F;
  } else {
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    if (pos >= text.size())
      return kReplacement;
    const unsigned char next = static_cast<unsigned char>(text[pos]);
    if (next < low || next > high)
      return kReplacement;
    low = 0x80;
    high = 0xBF;
    code = (code << 6) | (next & 0x3F);
    ++pos;
  }
  return code;
}

void appendUtf8(std::string& out, char32_t code) {
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    code = kReplacement;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Converts all of `input` with iconv. Input that cannot be converted becomes `substitute` and
// `skip` bytes of it are passed over; a sequence cut short by the end becomes one `substitute`.
// Gives the empty text when the C library has no such conversion.
std::string convertAll(const char* to, const char* from, const char* input, size_t length,
                       const char* substitute, size_t skip) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    return std::string();
  std::string out;
  char* in = const_cast<char*>(input);
  size_t inLeft = length;
  char buffer[4096];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof(buffer);
    const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, outPtr - buffer);
    if (result != static_cast<size_t>(-1))
      break;
    if (errno == E2BIG)
      continue;
    out.append(substitute);
    if (errno == EILSEQ && inLeft > skip) {
      in += skip;
      inLeft -= skip;
    } else {
      break;
    }
  }
  iconv_close(cd);
  return out;
}

template <typename String>
String& replaceAll(String& text, const String& pattern, const String& replacement) {
  if (pattern.empty())
    return text;
  for (size_t pos = text.find(pattern); pos != String::npos;
       pos = text.find(pattern, pos + replacement.size())) {
    text.replace(pos, pattern.size(), replacement);
  }
  return text;
}

template <typename String>
bool startsWith(const String& text, const String& prefix) {
  return prefix.size() <= text.size() && text.compare(0, prefix.size(), prefix) == 0;
}

template <typename String>
bool endsWith(const String& text, const String& suffix) {
  return suffix.size() <= text.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Tokens between occurrences of the delimiter, then the rest of the text (possibly empty).
template <typename String>
std::vector<String> split(const String& text, const String& delimiter) {
  if (delimiter.empty())
    return {text};
  std::vector<String> tokens;
  size_t start = 0;
  for (size_t pos = text.find(delimiter); pos != String::npos; pos = text.find(delimiter, start)) {
    tokens.push_back(text.substr(start, pos - start));
    start = pos + delimiter.size();
  }
  tokens.push_back(text.substr(start));
  return tokens;
}

}  // namespace

std::wstring UTF8ToWString(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();)
    out.push_back(static_cast<wchar_t>(decodeUtf8(text, pos)));
  return out;
}

std::string WStringToUTF8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text)
    appendUtf8(out, static_cast<char32_t>(c));
  return out;
}

std::wstring Str2WStr(const std::string& text) {
  setlocale(LC_ALL, kCodePage936Locale);
  std::wstring out;
  std::mbstate_t state{};
  const char* in = text.c_str();
  size_t left = std::strlen(in);
  while (left > 0) {
    wchar_t c;
    const size_t used = std::mbrtowc(&c, in, left, &state);
    if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2) || used == 0)
      break;
    out.push_back(c);
    in += used;
    left -= used;
  }
  setlocale(LC_ALL, "");
  return out;
}

std::string WStr2Str(const std::wstring& text) {
  setlocale(LC_ALL, kCodePage936Locale);
  // The room of the original fixed buffer: a character that would overflow it ends the result.
  const size_t room = 2 * text.size() + 1;
  std::string out;
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  for (wchar_t c : text) {
    if (c == L'\0')
      break;
    const size_t used = std::wcrtomb(bytes, c, &state);
    if (used == static_cast<size_t>(-1) || out.size() + used > room)
      break;
    out.append(bytes, used);
  }
  setlocale(LC_ALL, "");
  return out;
}

std::string GBKToUTF8(const std::string& text) {
  // A byte that starts no code page 936 character becomes U+FFFD and decoding resumes at the next one.
  return convertAll("UTF-8", kCodePage936Charset, text.data(), text.size(), kReplacementUtf8, 1);
}

std::string UTF8ToGBK(const std::string& text) {
  // Malformed UTF-8 decodes to U+FFFD, which code page 936 lacks; every character it cannot
  // represent becomes "?".
  const std::wstring wide = UTF8ToWString(text);
  return convertAll(kCodePage936Charset, "WCHAR_T", reinterpret_cast<const char*>(wide.data()),
                    wide.size() * sizeof(wchar_t), "?", sizeof(wchar_t));
}

void TrimSpace(std::wstring& text) {
  text.erase(std::remove(text.begin(), text.end(), L' '), text.end());
}

std::string& ReplaceString(std::string& text, const std::string& pattern, const std::string& replacement) {
  return replaceAll(text, pattern, replacement);
}

std::wstring& ReplaceWString(std::wstring& text, const std::wstring& pattern,
                             const std::wstring& replacement) {
  return replaceAll(text, pattern, replacement);
}

bool StartWith(const std::string& text, const std::string& prefix) {
  return startsWith(text, prefix);
}

bool EndWith(const std::string& text, const std::string& suffix) {
  return endsWith(text, suffix);
}

bool StartWithW(const std::wstring& text, const std::wstring& prefix) {
  return startsWith(text, prefix);
}

bool EndWithW(const std::wstring& text, const std::wstring& suffix) {
  return endsWith(text, suffix);
}

std::vector<std::string> SplitA(const std::string& text, const std::string& delimiter) {
  return split(text, delimiter);
}

std::vector<std::wstring> SplitW(const std::wstring& text, const std::wstring& delimiter) {
  return split(text, delimiter);
}

}  // namespace utils
}  // namespace base
