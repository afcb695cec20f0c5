/*
 * Builds the dialogs a page asks for and ties each one to the page's browser id. A page's question
 * is shown without blocking and tagged with a property naming its page, so EndJSDialogs and
 * NameTabInJSDialogs can find it again among the top-level widgets. While the question waits, the
 * page's widget is disabled through a hold count that the dialog's destruction undoes. File and
 * certificate choosers block until the user answers and are captioned with a background tab's
 * title where there is one. Every answer reaches the engine through the callback it passed.
 */
#include "applications/client/panora/dialogs/page_dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "applications/client/panora/address_field/certificates_view.h"
#include "applications/client/panora/dialogs/page_question_dialog.h"
#include "applications/client/panora/settings/translator.h"

namespace page_dialogs {

namespace {

// Goes through UTF-16, so non-ASCII text passes unchanged.
QString toQString(const CefString& text) {
  return QString::fromStdU16String(text.ToString16());
}

// Keys are Latin-1 literals looked up through the shared translator.
QString translate(const char* key) {
  return Translator::getInstance()->Translate(QString::fromLatin1(key));
}

// Names the page whose dialog a widget is.
const char kPageProperty[] = "panora_page_dialog_of";

// Takes only visible PageQuestionDialogs tagged with this id. The visibility check leaves out a
// dialog that has finished but is not yet deleted, because WA_DeleteOnClose deletes it later;
// without the check it would be rejected or renamed a second time.
std::vector<PageQuestionDialog*> openDialogsOf(int browserId) {
  std::vector<PageQuestionDialog*> open;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    PageQuestionDialog* dialog = qobject_cast<PageQuestionDialog*>(widget);
    const QVariant page = widget->property(kPageProperty);
    if (dialog && dialog->isVisible() && page.isValid() && page.toInt() == browserId)
      open.push_back(dialog);
  }
  return open;
}

// How many dialogs hold a page's widget.
const char kHoldsProperty[] = "panora_page_dialogs_waiting";

// Keeps the page's widget from input until the dialog is gone, however it goes.
void holdPage(const QPointer<QWidget>& page, QDialog* dialog) {
  if (!page)
    return;
  // Holds are counted so that overlapping dialogs on one widget work. For example, a first dialog
  // takes the count from 0 to 1 and disables the widget, and a second makes it 2. The first one's
  // destruction leaves 1, so the widget stays disabled; only the last brings 0 and enables it.
  page->setProperty(kHoldsProperty, page->property(kHoldsProperty).toInt() + 1);
  page->setEnabled(false);
  // The hold is released on destroyed rather than finished, so it ends however the dialog goes,
  // even with its parent window. Because the page is the connection's context, a page deleted
  // first drops the connection.
  QObject::connect(dialog, &QObject::destroyed, page, [page] {
    const int holds = page->property(kHoldsProperty).toInt() - 1;
    page->setProperty(kHoldsProperty, holds);
    if (holds <= 0)
      page->setEnabled(true);
  });
}

// A chooser's caption, naming the tab when it is not in front.
QString captionFor(const DialogPlace& place, const char* key) {
  // For example, the caption "Open" with the background tab "Mail" gives "Open — Mail"; with no
  // background tab it gives "Open" alone.
  const QString caption = translate(key);
  return place.backgroundTab.isEmpty() ? caption : caption + QStringLiteral(" \u2014 ") +
                                                       place.backgroundTab;
}

}  // namespace

PageQuestionDialog* ShowJSDialog(const DialogPlace& place, int browserId,
                                 const CefString& originUrl, cef_jsdialog_type_t type,
                                 const CefString& messageText, const CefString& defaultPromptText,
                                 bool offerStop,
                                 const scoped_refptr<CefJSDialogCallback>& callback) {
  // Parented to the window, so the dialog stands above it and goes with it.
  PageQuestionDialog* dialog = new PageQuestionDialog(
      type, toQString(originUrl), toQString(messageText), toQString(defaultPromptText),
      place.backgroundTab, offerStop, place.window);
  // Deletion after close emits destroyed, which is what ends the page hold.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Read back by openDialogsOf.
  dialog->setProperty(kPageProperty, browserId);
  // Not modal: the window and its other tabs go on. The page is held instead, so that nothing
  // the user does in it waits behind the question.
  holdPage(place.page, dialog);
  // Runs for every way the dialog finishes, including the reject from EndJSDialogs. The prompt's
  // text is read here, before the deferred deletion removes the field. An alert is answered as
  // success whichever way it closed.
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, type, callback](int result) {
    const bool accepted = result == QDialog::Accepted;
    // An alert has only one answer.
    callback->Continue(type == JSDIALOGTYPE_ALERT || accepted,
                       accepted ? dialog->text().toStdU16String() : std::u16string());
  });
  // show returns at once; the caller gets the dialog to watch its finished and destroyed signals.
  dialog->show();
  return dialog;
}

// Each reject emits finished with Rejected, so every callback is answered as cancelled.
void EndJSDialogs(int browserId) {
  for (QDialog* dialog : openDialogsOf(browserId))
    dialog->reject();
}

// An empty title hides the tab line of each open dialog of the page.
void NameTabInJSDialogs(int browserId, const QString& backgroundTab) {
  for (PageQuestionDialog* dialog : openDialogsOf(browserId))
    dialog->setBackgroundTab(backgroundTab);
}

// Every chooser here is a static QFileDialog call that blocks until the user picks or cancels. A
// single-result mode appends one string, which is empty when cancelled.
bool RunFileDialog(const DialogPlace& place, cef_file_dialog_mode_t mode,
                   const CefString& defaultFilePath,
                   const scoped_refptr<CefFileDialogCallback>& callback) {
  QWidget* window = place.window;
  QStringList chosen;
  switch (mode) {
    case FILE_DIALOG_OPEN:
      chosen << QFileDialog::getOpenFileName(
          window, captionFor(place, "BROWSER_VIEW_FILE_DIALOG_OPEN_TITLE"), QString(), QString());
      break;
    case FILE_DIALOG_OPEN_MULTIPLE:
      chosen = QFileDialog::getOpenFileNames(
          window, captionFor(place, "BROWSER_VIEW_FILE_DIALOG_OPEN_MULTIPLE_TITLE"), QString(), QString());
      break;
    case FILE_DIALOG_OPEN_FOLDER:
      chosen << QFileDialog::getExistingDirectory(
          window, captionFor(place, "BROWSER_VIEW_FILE_DIALOG_OPEN_FOLDER_TITLE"), QString(),
          QFileDialog::ShowDirsOnly);
      break;
    case FILE_DIALOG_SAVE:
      // The save chooser starts at the path the page suggests.
      chosen << QFileDialog::getSaveFileName(nullptr,
                                             translate("BROWSER_VIEW_FILE_DIALOG_SAVE_TITLE"),
                                             toQString(defaultFilePath), QString());
      break;
    // Any other mode only gets an error box naming the path; the callback is not called.
    default:
      QMessageBox::critical(
          window, translate("BROWSER_VIEW_FILE_DIALOG_ERROR_TITLE"),
          QCoreApplication::translate("BrowserViewImpl", "open file \"%1\" for save!")
              .arg(toQString(defaultFilePath)),
          QMessageBox::Ok);
      return true;
  }

  // For example, a cancelled open chooser gives chosen == {""}, so paths stays empty and nothing
  // is answered.
  std::vector<CefString> paths;
  for (const QString& path : chosen) {
    // On Windows "C:/a/b.txt" becomes "C:\a\b.txt".
    if (!path.isEmpty())
      paths.emplace_back(QDir::toNativeSeparators(path).toStdU16String());
  }
  // A cancelled chooser is left unanswered: the engine cancels it when the callback goes.
  if (!paths.empty())
    callback->Continue(paths);
  return true;
}

int RunCertificateChooser(const DialogPlace& place,
                          const std::vector<scoped_refptr<CefX509Certificate>>& certificates) {
  // Stays -1 unless the view writes an index through the pointer while exec runs.
  int result = -1;
  CertificatesView* view = new CertificatesView(certificates, &result, place.window);
  view->setWindowTitle(captionFor(place, "CERTIFICATES_VIEW_TITLE"));
  view->exec();
  return result;
}

}  // namespace page_dialogs
