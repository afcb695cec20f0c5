#ifndef APPLICATIONS_CLIENT_PANORA_PAGE_QUESTION_DIALOG_H_
#define APPLICATIONS_CLIENT_PANORA_PAGE_QUESTION_DIALOG_H_

#include <QDialog>
#include <QString>

#include "platform/cef_types.h"

class QLineEdit;

// A page's alert (Close), confirm (Yes, No) or prompt (a text field, OK, Cancel), titled with
// the page's origin. What the page gives is shown as plain text, never as markup, and the
// dialog stays within the screen that shows its parent: a long message scrolls inside it and the
// buttons stay in reach. A tab that is not in front is named, so the user knows whose question
// it is.
class PageQuestionDialog : public QDialog {
  Q_OBJECT

 public:
  PageQuestionDialog(cef_jsdialog_type_t type, const QString& origin, const QString& message,
                     const QString& defaultText, const QString& backgroundTab, QWidget* parent);

  // The prompt's field as the user left it; empty for the other kinds.
  QString text() const;

 private:
  void fitScreen();

  QLineEdit* field_ = nullptr;
};

#endif  // APPLICATIONS_CLIENT_PANORA_PAGE_QUESTION_DIALOG_H_
