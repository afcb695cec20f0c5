#ifndef PLATFORM_KEY_EVENT_TRANSLATION_H_
#define PLATFORM_KEY_EVENT_TRANSLATION_H_

#include <cstdint>

#include <Qt>

#include "platform/cef_key_event.h"
#include "platform/vesk_export.h"

class QKeyEvent;

namespace vesk {

// The Windows virtual-key code of a Qt key as a US keyboard places it (shifted symbols give
// the code of their key); 0 for keys without one.
VESK_EXPORT int windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

// cef_event_flags_t of the held modifiers.
VESK_EXPORT uint32_t eventFlags(Qt::KeyboardModifiers modifiers, bool autoRepeat);

// A key press becomes a raw key-down, a release a key-up.
VESK_EXPORT CefKeyEvent toCefKeyEvent(const QKeyEvent& event);

}  // namespace vesk

#endif  // PLATFORM_KEY_EVENT_TRANSLATION_H_
