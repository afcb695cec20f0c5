#ifndef APPLICATIONS_CLIENT_CLIENT_LOAD_ERROR_PAGE_H_
#define APPLICATIONS_CLIENT_CLIENT_LOAD_ERROR_PAGE_H_

#include <string>

#include "platform/cef_frame.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/cef_types.h"

// The page shown in a frame that failed to load: the template "error.page" of the built-in
// pages' archive, filled with the error and the failed address, loaded as a data address.
namespace load_error_page {

// The archive, by its bare name: looked for in the working directory.
constexpr char kArchive[] = "webapp.zip";

// Reads the entry "error.page" of the archive with `password` into `page`. False, leaving `page`
// empty, when the archive, the entry or the password fails or the entry is empty.
bool ReadTemplate(const std::string& archive, const std::string& password, std::string& page);

// The template with the first "{{errInfo}}", "{{errUrl}}" and "{{originUrl}}" replaced, the
// texts HTML-escaped. The text "未知错误，请重试" shows as "未知错误，错误码：" and the code.
std::string Fill(const std::string& page, int errorCode, const std::string& errorText,
                 const std::string& failedUrl);

// "data:text/html;base64," and the page's Base64 text, percent-escaped.
std::string DataAddress(const std::string& page);

// Shows the error page in `frame`. `pageTemplate` keeps the template across calls: read from
// the archive while it is empty, untouched afterwards. Without a template nothing is shown.
void Show(std::string& pageTemplate, const std::string& password, CefRefPtr<CefFrame> frame,
          cef_errorcode_t errorCode, const CefString& errorText, const CefString& failedUrl);

}  // namespace load_error_page

#endif  // APPLICATIONS_CLIENT_CLIENT_LOAD_ERROR_PAGE_H_
