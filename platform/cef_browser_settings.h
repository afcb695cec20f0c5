#ifndef PLATFORM_CEF_BROWSER_SETTINGS_H_
#define PLATFORM_CEF_BROWSER_SETTINGS_H_

#include <cstddef>

// Per-page settings; the program passes them default-constructed, which keeps the engine's
// defaults.
struct CefBrowserSettings {
  size_t size = sizeof(CefBrowserSettings);
};

#endif  // PLATFORM_CEF_BROWSER_SETTINGS_H_
