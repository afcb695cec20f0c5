#ifndef APPLICATIONS_CLIENT_PANORA_DIALOGS_PAGE_QUESTION_DIALOG_H_
#define APPLICATIONS_CLIENT_PANORA_DIALOGS_PAGE_QUESTION_DIALOG_H_

#include <QDialog>
#include <QString>

#include "platform/cef_types.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// A page's alert (Close), confirm (Yes, No) or prompt (a text field, OK, Cancel), titled with
// the page's origin. What the page gives is shown as plain text, never as markup, and the
// dialog stays within the screen that shows its parent: a long message scrolls inside it and the
// buttons stay in reach. A tab that is not in front is named, so the user knows whose question
// it is. From a page's second dialog on, the user may stop the page asking.
class PageQuestionDialog : public QDialog {
  Q_OBJECT

 public:
  PageQuestionDialog(cef_jsdialog_type_t type, const QString& origin, const QString& message,
                     const QString& defaultText, const QString& backgroundTab, bool offerStop,
                     QWidget* parent);

  // The prompt's field as the user left it; empty for the other kinds.
  QString text() const;
  // The user chose to hear no more from the page.
  bool stopAsking() const;
  // Names the page's tab, or no tab when `title` is empty: its tab is in front.
  void setBackgroundTab(const QString& title);

 private:
  void fitScreen();

  QVBoxLayout* layout_ = nullptr;
  QLabel* tab_ = nullptr;
  QLineEdit* field_ = nullptr;
  QCheckBox* stop_ = nullptr;
};

#endif  // APPLICATIONS_CLIENT_PANORA_DIALOGS_PAGE_QUESTION_DIALOG_H_
