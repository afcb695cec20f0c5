#ifndef APPLICATIONS_CLIENT_PANORA_PAGE_DIALOGS_H_
#define APPLICATIONS_CLIENT_PANORA_PAGE_DIALOGS_H_

#include <vector>

#include "platform/cef_file_dialog_callback.h"
#include "platform/cef_js_dialog_callback.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/cef_types.h"
#include "platform/cef_x509_certificate.h"

class QWidget;

// The modal dialogs a page asks its window for. Each runs to the user's answer before it returns,
// so the engine event that asked waits for it.
namespace page_dialogs {

// Alert, confirm or prompt of the page `browserId`, titled with the page's origin and modal to
// `owner` only (the page's own window where there is one), so that the rest of the browser
// keeps working. Returns whether the callback answers the page; an alert is only shown, and
// asks the engine to suppress its own.
bool RunJSDialog(QWidget* owner, int browserId, const CefString& originUrl,
                 cef_jsdialog_type_t type, const CefString& messageText,
                 const CefString& defaultPromptText,
                 const scoped_refptr<CefJSDialogCallback>& callback, bool& suppressMessage);

// Ends the open dialogs of the page `browserId` as cancelled: its tab or window is closing.
void EndJSDialogs(int browserId);

// The file or folder chooser of the mode. The chosen paths go to the callback; a cancelled
// chooser leaves the callback unanswered. Always returns true.
bool RunFileDialog(QWidget* window, cef_file_dialog_mode_t mode, const CefString& defaultFilePath,
                   const scoped_refptr<CefFileDialogCallback>& callback);

// The index of the certificate the user chose, or -1.
int RunCertificateChooser(const std::vector<scoped_refptr<CefX509Certificate>>& certificates);

}  // namespace page_dialogs

#endif  // APPLICATIONS_CLIENT_PANORA_PAGE_DIALOGS_H_
