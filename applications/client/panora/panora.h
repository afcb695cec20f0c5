#ifndef APPLICATIONS_CLIENT_PANORA_PANORA_H_
#define APPLICATIONS_CLIENT_PANORA_PANORA_H_

class BrowserContext;
class BrowserView;

#define PANORA_EXPORT __attribute__((visibility("default")))

// The window library's entry points, looked up by name by the program.
extern "C" {

// Creates the Qt application and the (stopped) event pump. Call once, before any window.
PANORA_EXPORT void AppInit(int argc, char** argv);

// Starts pumping Qt's event queue every 50 ms from inside the engine's loop.
PANORA_EXPORT void StartMessageLoop();

// Runs the engine's message loop until the program quits it; always 0.
PANORA_EXPORT int AppExec();

PANORA_EXPORT void StopMessageLoop();

// A new window bound to `context`; the caller owns it.
PANORA_EXPORT BrowserView* CreateBrowserView(BrowserContext* context);
}

#endif  // APPLICATIONS_CLIENT_PANORA_PANORA_H_
