/*
 * Calls functions of the downloads page by running script text in a frame, each call wrapped in a
 * typeof check so that a page lacking the function does nothing.
 */
#include "applications/client/client/downloads/downloads_page.h"

#include <string>

#include <json/value.h>

#include "applications/client/built_in_pages/built_in_pages.h"
#include "base/str_util.h"

namespace downloads_page {

void Call(CefRefPtr<CefFrame> frame, const char* function, const Json::Value& json) {
  const std::string name = function;
  // For "DownloadUpdated" this builds if (typeof(DownloadUpdated) === 'function')
  // {DownloadUpdated(<json>);}, with the JSON written inline as an object literal.
  const std::string script = "if (typeof(" + name + ") === 'function') {" + name + "(" +
                             json.toStyledString() + ");}";
  frame->ExecuteJavaScript(base::utils::UTF8ToWString(script), built_in_pages::kDownloads, 0);
}

void CallInitList(CefRefPtr<CefFrame> frame) {
  frame->ExecuteJavaScript("if (typeof(initList) === 'function') {initList();}",
                           built_in_pages::kDownloads, 0);
}

}  // namespace downloads_page
