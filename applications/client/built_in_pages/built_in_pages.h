#ifndef APPLICATIONS_CLIENT_BUILT_IN_PAGES_BUILT_IN_PAGES_H_
#define APPLICATIONS_CLIENT_BUILT_IN_PAGES_BUILT_IN_PAGES_H_

#include <string>

#include "platform/cef_frame.h"
#include "platform/cef_ref_ptr.h"

// The program's own pages, and the one rule for which documents the program trusts as them: the
// program sends its data and its scripts only to a document whose address, as the engine gives
// it for the document the frame holds, lies on the built-in pages' origin (and, where one page is
// meant, has that page's path). What a page writes into its own address (a fragment, the history
// API) cannot make it one.
namespace built_in_pages {

constexpr wchar_t kSettings[] = L"chrome://settings/index";
constexpr wchar_t kDownloads[] = L"chrome://settings/downloads";

// True when `address` lies on the built-in pages' origin.
bool IsBuiltInAddress(const std::wstring& address);
// True when `address` is the built-in page `page` (one of the above), whatever its query and
// fragment.
bool IsPage(const std::wstring& address, const std::wstring& page);

// True when `address` is a script ("javascript:") address, which runs inside the document the
// page holds rather than loading one.
bool IsScriptAddress(const std::wstring& address);

// The same for the document `frame` holds.
bool HoldsBuiltInPage(CefRefPtr<CefFrame> frame);
bool HoldsPage(CefRefPtr<CefFrame> frame, const std::wstring& page);

}  // namespace built_in_pages

#endif  // APPLICATIONS_CLIENT_BUILT_IN_PAGES_BUILT_IN_PAGES_H_
