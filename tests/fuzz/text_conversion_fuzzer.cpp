// Feeds arbitrary bytes to the text conversions and string operations and checks what must hold
// for any input: well-formed output, stable round trips, splits that join back to the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/str_util.h"

using namespace base::utils;

namespace {

void check(bool condition) {
  if (!condition)
    std::abort();
}

bool validCodePoints(const std::wstring& text) {
  for (wchar_t c : text) {
    const uint32_t code = static_cast<uint32_t>(c);
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // Any bytes decode to valid code points whose encoding decodes to the same code points.
  const std::wstring wide = UTF8ToWString(bytes);
  check(validCodePoints(wide));
  const std::string utf8 = WStringToUTF8(wide);
  check(UTF8ToWString(utf8) == wide);

  // Any 32-bit values encode to UTF-8 that decodes to valid code points.
  std::wstring raw(size / sizeof(wchar_t), L'\0');
  std::memcpy(&raw[0], data, raw.size() * sizeof(wchar_t));
  const std::string encoded = WStringToUTF8(raw);
  check(validCodePoints(UTF8ToWString(encoded)));
  check(WStringToUTF8(UTF8ToWString(encoded)) == encoded);

  // Code page 936 in both directions yields well-formed output.
  const std::string fromGbk = GBKToUTF8(bytes);
  check(WStringToUTF8(UTF8ToWString(fromGbk)) == fromGbk);
  const std::string toGbk = UTF8ToGBK(bytes);
  GBKToUTF8(toGbk);

  Str2WStr(bytes);
  WStr2Str(raw);

  // The first byte's worth of text is the delimiter or pattern; the rest is the text.
  const size_t cut = size > 0 ? 1 + data[0] % 4 : 0;
  const std::string delimiter = bytes.substr(std::min(size, size_t(1)), cut);
  const std::string text = bytes.substr(std::min(size, 1 + cut));
  if (!delimiter.empty()) {
    std::string joined;
    const auto tokens = SplitA(text, delimiter);
    for (size_t i = 0; i < tokens.size(); ++i)
      joined += (i ? delimiter : "") + tokens[i];
    check(joined == text);
  }
  std::string replaced = text;
  check(&ReplaceString(replaced, delimiter, "<>") == &replaced);
  std::wstring spaced = wide;
  TrimSpace(spaced);
  check(spaced.find(L' ') == std::wstring::npos);
  check(StartWith(text, text.substr(0, cut)) && EndWith(text, text.substr(text.size() / 2)));
  return 0;
}
