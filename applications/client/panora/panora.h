#ifndef APPLICATIONS_CLIENT_PANORA_PANORA_H_
#define APPLICATIONS_CLIENT_PANORA_PANORA_H_

class BrowserContext;
class BrowserView;
class LaterStartServer;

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

// Opens windows for later starts with the same profile: each connects to the local socket
// `socketPath` and gets a window of `context` on `startUrl`. Call once the context exists, and
// stop before it goes; when the socket cannot be opened, one line on standard error says why and
// later starts find nobody answering.
PANORA_EXPORT LaterStartServer* ServeLaterStarts(BrowserContext* context, const char* socketPath,
                                                 const wchar_t* startUrl);
PANORA_EXPORT void StopServingLaterStarts(LaterStartServer* server);

// A later start's request for a window from the copy serving `socketPath`: true once that copy
// has opened it, false when it did not answer within `timeoutMs`. Needs no application object.
PANORA_EXPORT bool HandOverToRunningProgram(const char* socketPath, int timeoutMs);
}

#endif  // APPLICATIONS_CLIENT_PANORA_PANORA_H_
