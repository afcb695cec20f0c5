/*
 * Builds the marker once; the returned filter captures it by value and only searches each address.
 */
#include "applications/client/client/context/navigate_filter.h"

std::function<bool(std::wstring)> navigateFilter(const std::wstring& portalStartUrl) {
  const std::wstring callback = portalStartUrl + L"callback?code=";
  return [callback](std::wstring url) { return url.find(callback) != std::wstring::npos; };
}
