#ifndef APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOADS_PAGE_H_
#define APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOADS_PAGE_H_

#include "platform/cef_frame.h"
#include "platform/cef_ref_ptr.h"

namespace Json {
class Value;
}

// The functions the program calls in the downloads page. Each call runs only when the page
// defines the function.
namespace downloads_page {

// Functions taking one download JSON.
constexpr char kDownloadJsonInit[] = "DownloadJsonInit";
constexpr char kDownloadUpdated[] = "DownloadUpdated";
constexpr char kUpdateDownloadedJsonArry[] = "UpdateDownloadedJsonArry";
// Takes {"saved": whether the record is saved, "reason": why not, in the system's words}.
constexpr char kDownloadListSaved[] = "DownloadListSaved";

// Calls `function` in `frame` with the JSON as its argument.
void Call(CefRefPtr<CefFrame> frame, const char* function, const Json::Value& json);

// Tells the page that every record has been handed over.
void CallInitList(CefRefPtr<CefFrame> frame);

}  // namespace downloads_page

#endif  // APPLICATIONS_CLIENT_CLIENT_DOWNLOADS_DOWNLOADS_PAGE_H_
