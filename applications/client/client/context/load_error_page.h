#ifndef APPLICATIONS_CLIENT_CLIENT_CONTEXT_LOAD_ERROR_PAGE_H_
#define APPLICATIONS_CLIENT_CLIENT_CONTEXT_LOAD_ERROR_PAGE_H_

#include <string>

#include "platform/cef_frame.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/cef_types.h"

// The page shown in a frame that failed to load: the template "error.page" of the built-in
// pages' archive, filled with the error, the failed address and the look of the built-in pages,
// and shown as the frame's document for the failed address.
namespace load_error_page {

// The template's entry in the built-in pages' archive.
constexpr char kEntry[] = "error.page";

// The language and theme the built-in pages take from the user's settings.
struct Look {
  std::string language;
  std::string theme;
};

// The look named by a window's settings items (the JSON the settings page reads); the default
// language and the light theme for anything missing or unknown.
Look LookOf(const std::string& settingsItems);

// The template with the first "{{errInfo}}", "{{errUrl}}", "{{originUrl}}", "{{language}}" and
// "{{theme}}" replaced, the texts HTML-escaped. The text "未知错误，请重试" shows as
// "未知错误，错误码：" and the code.
std::string Fill(const std::string& page, int errorCode, const std::string& errorText,
                 const std::string& failedUrl, const Look& look);

// Shows the filled page in `frame` for the failed address. Nothing without a frame or with an
// empty template.
void Show(const std::string& pageTemplate, CefRefPtr<CefFrame> frame, cef_errorcode_t errorCode,
          const CefString& errorText, const CefString& failedUrl, const Look& look);

}  // namespace load_error_page

#endif  // APPLICATIONS_CLIENT_CLIENT_CONTEXT_LOAD_ERROR_PAGE_H_
