#ifndef PLATFORM_CEF_SETTINGS_H_
#define PLATFORM_CEF_SETTINGS_H_

#include <cstddef>

#include "platform/cef_string.h"
#include "platform/cef_types.h"

// Engine-wide settings given to CefInitialize. A default-constructed value is all zero and
// empty, which leaves the engine's defaults.
struct CefSettings {
  size_t size = sizeof(CefSettings);
  int no_sandbox = 0;
  int multi_threaded_message_loop = 0;
  int external_message_pump = 0;
  int windowless_rendering_enabled = 0;
  // Where the profile keeps its disk cache and storage; empty keeps everything in memory.
  CefString cache_path;
  CefString root_cache_path;
  // Sent with every request; empty keeps the engine's own.
  CefString user_agent;
  // The user-interface language, e.g. "en-US".
  CefString locale;
  // Languages offered to sites, comma separated.
  CefString accept_language_list;
  cef_log_severity_t log_severity = LOGSEVERITY_DEFAULT;
  int uncaught_exception_stack_size = 0;
};

#endif  // PLATFORM_CEF_SETTINGS_H_
