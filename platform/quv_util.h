#ifndef PLATFORM_QUV_UTIL_H_
#define PLATFORM_QUV_UTIL_H_

#include <functional>
#include <string>

#include "platform/cef_ref_ptr.h"
#include "platform/cef_types.h"
#include "platform/vesk_export.h"

class CefBrowser;
class CefFrame;
class CefProcessMessage;

namespace vesk {

// The program's settings and hooks for the framework. Everything but the page-side message
// hook is set before CefInitialize.
class VESK_EXPORT QuvUtil {
 public:
  using RenderProcessMessageReceived =
      std::function<bool(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, cef_process_id_t,
                         CefRefPtr<CefProcessMessage>)>;

  QuvUtil() = delete;

  // Run once on the page side before the first page script (register) and when the page side
  // shuts down (release).
  static void SetInjectV8Extention(std::function<void()> hook);
  static void SetReleaseV8Extention(std::function<void()> hook);
  // The user-interface language, e.g. "en-US".
  static void SetLocale(std::string locale);
  // An engine switch without its leading dashes, e.g. "enable-media-stream" or "name=value".
  static void AddToCommandLineSwitch(std::string commandSwitch);
  // Navigations the filter answers true for are not made; OnNavigateBlocked reports them.
  static void SetBeforeNavUrlBlockFilter(std::function<bool(std::wstring)> filter);
  // Where the engine keeps a download's bytes until it completes, for the file it saves to
  // `fullPath` (Qt WebEngine adds ".download"); the file is renamed to `fullPath` at completion.
  static std::string PartialDownloadPath(const std::string& fullPath);
  // Where the engine fetches a download before the program has said where it goes (the user's
  // download folder), and whether a name there is one of those early files: hidden, named
  // ".org.chromium.Chromium." and six more characters. The engine removes one once the download
  // has a path or is dropped; only a process that died in between leaves it.
  static std::string EarlyDownloadFolder();
  static bool IsEarlyDownloadFile(const std::string& name);
  // Receives the process messages sent to the page side.
  static void SetRenderProcessMessageReceived(RenderProcessMessageReceived hook);
};

}  // namespace vesk

#endif  // PLATFORM_QUV_UTIL_H_
