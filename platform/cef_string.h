#ifndef PLATFORM_CEF_STRING_H_
#define PLATFORM_CEF_STRING_H_

#include <cstddef>
#include <string>

#include "platform/vesk_export.h"

// The engine's text: UTF-16. Narrow text is taken and given as UTF-8, wide text as code points.
// Invalid input sequences become U+FFFD.
class VESK_EXPORT CefString {
 public:
  CefString() = default;
  CefString(const char* utf8);
  CefString(const std::string& utf8);
  CefString(const wchar_t* wide);
  CefString(const std::wstring& wide);
  CefString(const char16_t* utf16);
  CefString(const std::u16string& utf16);

  std::string ToString() const;
  std::wstring ToWString() const;
  const std::u16string& ToString16() const { return text_; }

  const char16_t* c_str() const { return text_.c_str(); }
  size_t length() const { return text_.length(); }
  size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  void clear() { text_.clear(); }

  friend bool operator==(const CefString& a, const CefString& b) { return a.text_ == b.text_; }
  friend bool operator!=(const CefString& a, const CefString& b) { return a.text_ != b.text_; }
  friend bool operator<(const CefString& a, const CefString& b) { return a.text_ < b.text_; }

 private:
  std::u16string text_;
};

#endif  // PLATFORM_CEF_STRING_H_
