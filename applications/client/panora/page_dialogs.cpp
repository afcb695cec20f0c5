/*
 * Runs each page dialog to its answer on the spot with exec, so the engine call waiting on it
 * resumes only after the user answers. JS dialogs carry a property with the page's id and are
 * window-modal to their owner. While one runs, EndJSDialogs can find it among the top-level
 * widgets and reject it, which ends its exec as cancelled. The file and certificate choosers block
 * the same way and answer through the engine's callbacks.
 */
#include "applications/client/panora/page_dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "applications/client/panora/certificates_view.h"
#include "applications/client/panora/translator.h"

namespace page_dialogs {

namespace {

// Converts through UTF-16, keeping non-ASCII text intact.
QString toQString(const CefString& text) {
  return QString::fromStdU16String(text.ToString16());
}

// Looks up a Latin-1 key through the shared translator.
QString translate(const char* key) {
  return Translator::getInstance()->Translate(QString::fromLatin1(key));
}

// Names the page whose dialog a widget is.
const char kPageProperty[] = "panora_page_dialog_of";

// Runs a page's dialog to its answer, blocking input to its owner only.
int runForPage(QDialog& dialog, int browserId) {
  // Tagged before exec, because exec does not return until the end and EndJSDialogs must find the
  // dialog while it runs.
  dialog.setProperty(kPageProperty, browserId);
  dialog.setWindowModality(Qt::WindowModal);
  // exec spins a nested event loop and returns the pressed button or the Accepted or Rejected
  // code.
  return dialog.exec();
}

}  // namespace

bool RunJSDialog(QWidget* owner, int browserId, const CefString& originUrl,
                 cef_jsdialog_type_t type, const CefString& messageText,
                 const CefString& defaultPromptText,
                 const scoped_refptr<CefJSDialogCallback>& callback, bool& suppressMessage) {
  const QString title = toQString(originUrl);
  const QString message = toQString(messageText);
  switch (type) {
    case JSDIALOGTYPE_ALERT: {
      // The box lives on the stack and goes at the end of this scope.
      QMessageBox box(QMessageBox::Information, title, message, QMessageBox::Close, owner);
      box.setDefaultButton(QMessageBox::Close);
      runForPage(box, browserId);
      // The alert's callback is left unused, and the engine is asked to suppress its own dialog.
      suppressMessage = true;
      return false;
    }
    case JSDIALOGTYPE_CONFIRM: {
      QMessageBox box(QMessageBox::Question, title, message, QMessageBox::Yes | QMessageBox::No,
                      owner);
      // No is the default, so Enter answers no.
      box.setDefaultButton(QMessageBox::No);
      // A reject from EndJSDialogs returns no Yes, so the page gets false.
      const bool yes = runForPage(box, browserId) == QMessageBox::Yes;
      callback->Continue(yes, CefString());
      suppressMessage = false;
      return true;
    }
    case JSDIALOGTYPE_PROMPT: {
      QInputDialog input(owner);
      input.setWindowTitle(title);
      input.setLabelText(message);
      input.setInputMode(QInputDialog::TextInput);
      input.setTextEchoMode(QLineEdit::Normal);
      input.setTextValue(toQString(defaultPromptText));
      const bool accepted = runForPage(input, browserId) == QDialog::Accepted;
      // Text goes back only on accept; a cancel answers false with an empty string.
      callback->Continue(accepted, CefString(accepted ? input.textValue().toStdU16String()
                                                      : std::u16string()));
      return true;
    }
  }
  return false;
}

// A reject ends the running exec, so the function that ran it goes on and answers its callback.
// Only QDialogs whose property matches the id are rejected.
void EndJSDialogs(int browserId) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    QDialog* dialog = qobject_cast<QDialog*>(widget);
    const QVariant page = widget->property(kPageProperty);
    if (dialog && page.isValid() && page.toInt() == browserId)
      dialog->reject();
  }
}

// Each QFileDialog call blocks until the user picks or cancels. A single-result mode appends one
// string, which is empty on cancel.
bool RunFileDialog(QWidget* window, cef_file_dialog_mode_t mode, const CefString& defaultFilePath,
                   const scoped_refptr<CefFileDialogCallback>& callback) {
  QStringList chosen;
  switch (mode) {
    case FILE_DIALOG_OPEN:
      chosen << QFileDialog::getOpenFileName(
          window, translate("BROWSER_VIEW_FILE_DIALOG_OPEN_TITLE"), QString(), QString());
      break;
    case FILE_DIALOG_OPEN_MULTIPLE:
      chosen = QFileDialog::getOpenFileNames(
          window, translate("BROWSER_VIEW_FILE_DIALOG_OPEN_MULTIPLE_TITLE"), QString(), QString());
      break;
    case FILE_DIALOG_OPEN_FOLDER:
      chosen << QFileDialog::getExistingDirectory(
          window, translate("BROWSER_VIEW_FILE_DIALOG_OPEN_FOLDER_TITLE"), QString(),
          QFileDialog::ShowDirsOnly);
      break;
    case FILE_DIALOG_SAVE:
      // The save chooser opens at the page's suggested path.
      chosen << QFileDialog::getSaveFileName(nullptr,
                                             translate("BROWSER_VIEW_FILE_DIALOG_SAVE_TITLE"),
                                             toQString(defaultFilePath), QString());
      break;
    // An unhandled mode gets only an error box and leaves the callback alone.
    default:
      QMessageBox::critical(
          window, translate("BROWSER_VIEW_FILE_DIALOG_ERROR_TITLE"),
          QCoreApplication::translate("BrowserViewImpl", "open file \"%1\" for save!")
              .arg(toQString(defaultFilePath)),
          QMessageBox::Ok);
      return true;
  }

  // A multiple pick of "a" and "b" gives two paths, while a cancelled pick gives none and so no
  // answer.
  std::vector<CefString> paths;
  for (const QString& path : chosen) {
    if (!path.isEmpty())
      paths.emplace_back(QDir::toNativeSeparators(path).toStdU16String());
  }
  // A cancelled chooser is left unanswered: the engine cancels it when the callback goes.
  if (!paths.empty())
    callback->Continue(paths);
  return true;
}

// exec blocks; the result stays -1 unless the view writes an index through the pointer.
int RunCertificateChooser(const std::vector<scoped_refptr<CefX509Certificate>>& certificates) {
  int result = -1;
  CertificatesView* view = new CertificatesView(certificates, &result);
  view->exec();
  return result;
}

}  // namespace page_dialogs
