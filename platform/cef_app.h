#ifndef PLATFORM_CEF_APP_H_
#define PLATFORM_CEF_APP_H_

#include "platform/cef_base_ref_counted.h"

// The engine's application object. The framework makes it (vesk::InitCefApp); the program only
// hands it to CefExecuteProcess and CefInitialize.
class CefApp : public virtual CefBaseRefCounted {};

#endif  // PLATFORM_CEF_APP_H_
