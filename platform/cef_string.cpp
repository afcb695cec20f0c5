/*
 * Converts CefString's UTF-16 text to and from UTF-8 and wide strings by passing it through
 * QString, whose UTF-16 storage is copied unit for unit.
 */
#include "platform/cef_string.h"

#include <QString>

namespace {

// Copies text.size() UTF-16 code units verbatim, so surrogate pairs survive and no terminator is
// counted.
std::u16string fromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<size_t>(text.size()));
}

QString toQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<int>(text.size()));
}

}  // namespace

// A null pointer gives empty text instead of reading through it.
CefString::CefString(const char* utf8) : CefString(std::string(utf8 ? utf8 : "")) {}

CefString::CefString(const std::string& utf8)
    : text_(fromQString(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())))) {}

CefString::CefString(const wchar_t* wide) : CefString(std::wstring(wide ? wide : L"")) {}

CefString::CefString(const std::wstring& wide) : text_(fromQString(QString::fromStdWString(wide))) {}

CefString::CefString(const char16_t* utf16) : text_(utf16 ? utf16 : u"") {}

CefString::CefString(const std::u16string& utf16) : text_(utf16) {}

std::string CefString::ToString() const { return toQString(text_).toStdString(); }

std::wstring CefString::ToWString() const { return toQString(text_).toStdWString(); }
