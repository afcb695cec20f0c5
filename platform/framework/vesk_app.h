#ifndef PLATFORM_FRAMEWORK_VESK_APP_H_
#define PLATFORM_FRAMEWORK_VESK_APP_H_

#include "platform/cef_app.h"
#include "platform/ref_counted_object.h"

namespace vesk {

// The framework's application object: it carries nothing but identity, since the engine's
// configuration comes from QuvUtil and CefSettings.
class VeskApp : public RefCountedObject<CefApp> {};

}  // namespace vesk

#endif  // PLATFORM_FRAMEWORK_VESK_APP_H_
