#ifndef PLATFORM_CEF_V8_EXTENSION_H_
#define PLATFORM_CEF_V8_EXTENSION_H_

#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/vesk_export.h"

class CefV8Handler;

// Registers a script that runs in every frame before the page's own scripts. Its
// "native function name();" declarations call `handler`'s Execute with that name.
VESK_EXPORT bool CefRegisterExtension(const CefString& extension_name, const CefString& javascript_code,
                          CefRefPtr<CefV8Handler> handler);

#endif  // PLATFORM_CEF_V8_EXTENSION_H_
