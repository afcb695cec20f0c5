#ifndef PLATFORM_CEF_PROCESS_H_
#define PLATFORM_CEF_PROCESS_H_

#include "platform/cef_ref_ptr.h"
#include "platform/cef_types.h"
#include "platform/vesk_export.h"

class CefApp;
struct CefMainArgs;
struct CefSettings;

// Decides whether this process is one of the engine's helper processes: returns its exit code
// there, -1 in the browser process, which goes on. Call before the Qt application exists.
VESK_EXPORT int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application,
                      void* windows_sandbox_info);

// Starts the engine in the browser process, after the Qt application has been created.
VESK_EXPORT bool CefInitialize(const CefMainArgs& args, const CefSettings& settings,
                   CefRefPtr<CefApp> application, void* windows_sandbox_info);

// Releases every page and the profile; nothing of the engine may be used afterwards.
VESK_EXPORT void CefShutdown();

// Runs the browser process's event loop until CefQuitMessageLoop.
VESK_EXPORT void CefRunMessageLoop();
VESK_EXPORT void CefQuitMessageLoop();

// True when the caller runs on the given engine thread.
VESK_EXPORT bool CefCurrentlyOn(cef_thread_id_t thread_id);

#endif  // PLATFORM_CEF_PROCESS_H_
