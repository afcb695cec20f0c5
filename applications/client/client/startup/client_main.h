#ifndef APPLICATIONS_CLIENT_CLIENT_STARTUP_CLIENT_MAIN_H_
#define APPLICATIONS_CLIENT_CLIENT_STARTUP_CLIENT_MAIN_H_

#include "applications/client/client/context/browser_context_impl.h"

// The whole life of the program: in an engine helper process its work and exit code; in the
// browser process the window library's pump, the engine, the browser context with its first window
// on the portal, the message loop until the last window has closed, and the shutdown. Windows come
// from `createView` (the window library's CreateBrowserView). Returns the process's exit code.
int RunClient(int argc, char** argv, BrowserContextImpl::ViewFactory createView);

#endif  // APPLICATIONS_CLIENT_CLIENT_STARTUP_CLIENT_MAIN_H_
