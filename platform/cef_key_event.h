#ifndef PLATFORM_CEF_KEY_EVENT_H_
#define PLATFORM_CEF_KEY_EVENT_H_

#include <cstdint>

#include "platform/cef_types.h"

// A key pressed or released inside a page.
struct CefKeyEvent {
  cef_key_event_type_t type = KEYEVENT_RAWKEYDOWN;
  // cef_event_flags_t values, combined.
  uint32_t modifiers = 0;
  // The Windows virtual-key code of the key (VK_ESCAPE = 27, 'F' = 70, VK_F5 = 116, ...).
  int windows_key_code = 0;
  // The X11 key code.
  int native_key_code = 0;
  int is_system_key = 0;
  char16_t character = 0;
  char16_t unmodified_character = 0;
  int focus_on_editable_field = 0;
};

#endif  // PLATFORM_CEF_KEY_EVENT_H_
