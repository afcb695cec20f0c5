/*
 * Finds the page by its id in the browser context, takes its main frame and runs the script there;
 * each lookup that comes back empty ends the call.
 */
#include "applications/client/panora/page_events/run_in_main_frame.h"

#include "applications/client/panora/browser_context.h"
#include "platform/cef_browser.h"
#include "platform/cef_frame.h"

void runInMainFrame(BrowserContext* context, int browserId, const QString& script) {
  scoped_refptr<CefBrowser> browser = context->GetBrowser(browserId);
  if (!browser) return;
  scoped_refptr<CefFrame> frame = browser->GetMainFrame();
  if (!frame) return;
  frame->ExecuteJavaScript(CefString(script.toStdWString()), frame->GetURL(), 0);
}
