#ifndef APPLICATIONS_CLIENT_PANORA_DIALOGS_PAGE_DIALOGS_H_
#define APPLICATIONS_CLIENT_PANORA_DIALOGS_PAGE_DIALOGS_H_

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

#include "platform/cef_file_dialog_callback.h"
#include "platform/cef_js_dialog_callback.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/cef_types.h"
#include "platform/cef_x509_certificate.h"

class PageQuestionDialog;

// The dialogs a page asks its window for.
namespace page_dialogs {

// Where a page's dialog belongs: it stands above (is transient for) the browser window that
// holds the page, never blocks that window, and names the page's tab when the tab is not in
// front.
struct DialogPlace {
  QWidget* window = nullptr;
  // The page's own widget, held while its alert, confirm or prompt waits; null when the page
  // lives elsewhere.
  QPointer<QWidget> page;
  // The tab's title when it is not the tab in front; empty otherwise.
  QString backgroundTab;
};

// Shows the alert, confirm or prompt of the page `browserId`, titled with the page's origin,
// and returns it at once: the answer goes to the callback when the user gives it (an alert is
// answered once closed). Only the page itself waits for it. `offerStop` lets the user stop the
// page asking.
PageQuestionDialog* ShowJSDialog(const DialogPlace& place, int browserId,
                                 const CefString& originUrl, cef_jsdialog_type_t type,
                                 const CefString& messageText, const CefString& defaultPromptText,
                                 bool offerStop,
                                 const scoped_refptr<CefJSDialogCallback>& callback);

// Ends the open dialogs of the page `browserId` as cancelled: its tab or window is closing, or
// its document is gone.
void EndJSDialogs(int browserId);

// Names the tab of the page `browserId` in its open dialogs; an empty title: its tab is in front.
void NameTabInJSDialogs(int browserId, const QString& backgroundTab);

// The file or folder chooser of the mode. The chosen paths go to the callback; a cancelled
// chooser leaves the callback unanswered. Always returns true.
bool RunFileDialog(const DialogPlace& place, cef_file_dialog_mode_t mode,
                   const CefString& defaultFilePath,
                   const scoped_refptr<CefFileDialogCallback>& callback);

// The index of the certificate the user chose, or -1.
int RunCertificateChooser(const DialogPlace& place,
                          const std::vector<scoped_refptr<CefX509Certificate>>& certificates);

}  // namespace page_dialogs

#endif  // APPLICATIONS_CLIENT_PANORA_DIALOGS_PAGE_DIALOGS_H_
