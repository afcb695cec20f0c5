#ifndef APPLICATIONS_CLIENT_PANORA_DIALOGS_MESSAGE_DIALOG_H_
#define APPLICATIONS_CLIENT_PANORA_DIALOGS_MESSAGE_DIALOG_H_

#include <QDialog>
#include <QString>

#include <memory>

class MessageDialogPrivate;

// A frameless modal notice with a title bar and an optional Yes and No button. Yes writes 1 and
// No writes 0 to the caller's result, which must outlive the dialog; closing it leaves the result.
class MessageDialog : public QDialog {
  Q_OBJECT

 public:
  // No buttons: only the title bar's close button ends it.
  MessageDialog(int* result, QString title, QString info, QWidget* parent = nullptr);
  // Only a Yes button.
  MessageDialog(int* result, QString title, QString info, QString yesText,
                QWidget* parent = nullptr);
  MessageDialog(int* result, QString title, QString info, QString yesText, QString noText,
                QWidget* parent = nullptr);
  ~MessageDialog() override;

  MessageDialog(const MessageDialog&) = delete;
  MessageDialog& operator=(const MessageDialog&) = delete;

 public slots:
  void goToMinimized();
  void goToClose();

 private:
  void initUi();
  void initConnect();
  void answer(int value);

  std::unique_ptr<MessageDialogPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_DIALOGS_MESSAGE_DIALOG_H_
