/*
 * Exposes a resource request's address and method; HeaderMap, a multimap, lets one header name
 * carry several values.
 */
#ifndef PLATFORM_CEF_REQUEST_H_
#define PLATFORM_CEF_REQUEST_H_

#include <map>

#include "platform/cef_base_ref_counted.h"
#include "platform/cef_string.h"

// A resource request of a page.
class CefRequest : public virtual CefBaseRefCounted {
 public:
  using HeaderMap = std::multimap<CefString, CefString>;

  virtual CefString GetURL() = 0;
  virtual CefString GetMethod() = 0;
};

#endif  // PLATFORM_CEF_REQUEST_H_
