#ifndef PLATFORM_VALUES_CEF_URL_UTIL_H_
#define PLATFORM_VALUES_CEF_URL_UTIL_H_

#include <cstddef>

#include "platform/cef_string.h"

// Standard Base64 (with padding) of `data_size` bytes.
CefString CefBase64Encode(const void* data, size_t data_size);

// Percent-escapes everything but ASCII letters, digits and "-_.!~*'()" in the UTF-8 form of
// `text`; spaces become "+" when `use_plus` is true, "%20" otherwise.
CefString CefURIEncode(const CefString& text, bool use_plus);

#endif  // PLATFORM_VALUES_CEF_URL_UTIL_H_
