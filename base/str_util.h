#ifndef BASE_STR_UTIL_H_
#define BASE_STR_UTIL_H_

#include <string>
#include <vector>

namespace base {
namespace utils {

// UTF-8 <-> 32-bit wide text. Malformed UTF-8 and code points that UTF-8 cannot carry (surrogates,
// values above U+10FFFF) each become U+FFFD, so the result is always well formed.
std::wstring UTF8ToWString(const std::string& text);
std::string WStringToUTF8(const std::wstring& text);

// Multibyte text of the process locale <-> wide text. Both first try the locale ".936" and end by
// switching every category to the locale the environment names, which then stays in force. The input
// ends at its first NUL; the result ends where the conversion stopped.
std::wstring Str2WStr(const std::string& text);
std::string WStr2Str(const std::wstring& text);

// Code page 936 (GBK) <-> UTF-8, without touching the process locale.
std::string GBKToUTF8(const std::string& text);
std::string UTF8ToGBK(const std::string& text);

// Removes every U+0020, wherever it stands.
void TrimSpace(std::wstring& text);

// Replaces every occurrence of `pattern`, never rescanning inserted text. An empty pattern leaves the
// text unchanged.
std::string& ReplaceString(std::string& text, const std::string& pattern, const std::string& replacement);
std::wstring& ReplaceWString(std::wstring& text, const std::wstring& pattern,
                             const std::wstring& replacement);

bool StartWith(const std::string& text, const std::string& prefix);
bool EndWith(const std::string& text, const std::string& suffix);
bool StartWithW(const std::wstring& text, const std::wstring& prefix);
bool EndWithW(const std::wstring& text, const std::wstring& suffix);

// Tokens between occurrences of `delimiter`, empty ones included; the empty text gives one empty
// token. An empty delimiter gives the whole text as the only token.
std::vector<std::string> SplitA(const std::string& text, const std::string& delimiter);
std::vector<std::wstring> SplitW(const std::wstring& text, const std::wstring& delimiter);

}  // namespace utils
}  // namespace base

#endif  // BASE_STR_UTIL_H_
