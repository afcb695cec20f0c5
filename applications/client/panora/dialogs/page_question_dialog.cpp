/*
 * Lays out a page's question top to bottom in one vertical layout: an optional tab line kept at
 * the top, the message in a scroll area, a prompt field, a stop checkbox and the buttons. Each
 * button maps by its role to Accepted or Rejected. The caller reads text() and stopAsking() once
 * finished is emitted. The size is fixed once, at the end of construction, from the size hint
 * clamped to part of the screen.
 */
#include "applications/client/panora/dialogs/page_question_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "applications/client/panora/settings/translator.h"

namespace {

// Of the screen's free area, the most a page's dialog may take.
constexpr double kScreenShare = 0.8;
// A tab's title is cut to this many pixels; a message wraps no narrower than this.
constexpr int kTabTitleWidth = 360;
// The smallest width the dialog gets, unless the screen share is smaller still (see fitScreen).
constexpr int kLeastWidth = 420;

// Plain text format shows markup literally: "<b>x</b>" appears with its tags.
QLabel* plainLabel(const QString& text, const char* name, QWidget* parent) {
  QLabel* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return label;
}

QString translate(const char* key) {
  return Translator::getInstance()->Translate(QString::fromLatin1(key));
}

QDialogButtonBox* buttonsOf(cef_jsdialog_type_t type, QWidget* parent) {
  QDialogButtonBox* buttons = new QDialogButtonBox(parent);
  switch (type) {
    case JSDIALOGTYPE_CONFIRM:
      // Yes carries YesRole, which the clicked handler treats as accepted.
      buttons->setStandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::No);
      // A confirm that the user only dismisses says no.
      buttons->button(QDialogButtonBox::No)->setDefault(true);
      break;
    case JSDIALOGTYPE_PROMPT:
      buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
      break;
    case JSDIALOGTYPE_BEFOREUNLOAD: {
      // Leave has AcceptRole, so choosing it finishes the dialog as Accepted.
      buttons->addButton(translate("PAGE_DIALOG_LEAVE_BTN_LEAVE"), QDialogButtonBox::AcceptRole);
      // What the user typed is kept unless they choose to leave.
      QPushButton* stay =
          buttons->addButton(translate("PAGE_DIALOG_LEAVE_BTN_STAY"), QDialogButtonBox::RejectRole);
      stay->setDefault(true);
      stay->setFocus();
      break;
    }
    case JSDIALOGTYPE_ALERT:
      // Close has RejectRole, so an alert always finishes as Rejected.
      buttons->setStandardButtons(QDialogButtonBox::Close);
      break;
  }
  return buttons;
}

}  // namespace

PageQuestionDialog::PageQuestionDialog(cef_jsdialog_type_t type, const QString& origin,
                                       const QString& message, const QString& defaultText,
                                       const QString& backgroundTab, bool offerStop,
                                       QWidget* parent)
    : QDialog(parent), layout_(new QVBoxLayout(this)) {
  setWindowTitle(origin);
  // The tab line is inserted at index 0, so it stays on top whatever is added after it.
  setBackgroundTab(backgroundTab);
  // The leave question's words are the program's own, in the user's language.
  QLabel* text = plainLabel(
      type == JSDIALOGTYPE_BEFOREUNLOAD ? translate("PAGE_DIALOG_LEAVE_MESSAGE") : message,
      "page_dialog_message", this);
  text->setWordWrap(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Because the area resizes its widget, the label takes the area's width and wraps, and a taller
  // message scrolls.
  QScrollArea* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("page_dialog_scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(text);
  // Stretch 1 gives all spare height to the message, while the other rows keep their natural
  // height.
  layout_->addWidget(scroll, 1);
  if (type == JSDIALOGTYPE_PROMPT) {
    field_ = new QLineEdit(defaultText, this);
    // Selected, so the user's first keystroke replaces the default text.
    field_->selectAll();
    layout_->addWidget(field_);
  }
  if (offerStop) {
    stop_ = new QCheckBox(
        Translator::getInstance()->Translate(QStringLiteral("PAGE_DIALOG_STOP_ASKING")), this);
    stop_->setObjectName(QStringLiteral("page_dialog_stop"));
    layout_->addWidget(stop_);
  }
  QDialogButtonBox* buttons = buttonsOf(type, this);
  layout_->addWidget(buttons);
  // Only the Accept and Yes roles accept; No, Cancel, Close and Stay all reject. done() emits
  // finished.
  connect(buttons, &QDialogButtonBox::clicked, this, [this, buttons](QAbstractButton* button) {
    const QDialogButtonBox::ButtonRole role = buttons->buttonRole(button);
    done(role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole ? Accepted
                                                                                     : Rejected);
  });
  // Comes last because sizeHint depends on every row added above.
  fitScreen();
}

// field_ is null for every kind but a prompt.
QString PageQuestionDialog::text() const { return field_ ? field_->text() : QString(); }

bool PageQuestionDialog::stopAsking() const { return stop_ && stop_->isChecked(); }

// The label is made once and afterwards only hidden or shown, keeping its place at the top.
void PageQuestionDialog::setBackgroundTab(const QString& title) {
  if (title.isEmpty()) {
    if (tab_) tab_->hide();
    return;
  }
  if (!tab_) {
    tab_ = plainLabel(QString(), "page_dialog_tab", this);
    layout_->insertWidget(0, tab_);
  }
  // A long title keeps its start and end, with an ellipsis in the middle, within 360 pixels in the
  // label's font.
  const QString shown = tab_->fontMetrics().elidedText(title, Qt::ElideMiddle, kTabTitleWidth);
  // The translated text carries %1, which takes the title.
  tab_->setText(
      Translator::getInstance()->Translate(QStringLiteral("PAGE_DIALOG_FROM_TAB")).arg(shown));
  tab_->show();
}

void PageQuestionDialog::fitScreen() {
  // Uses the parent's screen, else the primary one; with no screen the size is left as it is.
  QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return;
  // For example, a free area of 1920×1040 gives a most of 1536×832. A hint of 300×200 then becomes
  // 420×200, and one of 900×1500 becomes 900×832.
  const QSize most = screen->availableGeometry().size() * kScreenShare;
  // The least width never exceeds the most, so a narrow screen still bounds the width.
  const QSize least(qMin(kLeastWidth, most.width()), 0);
  // A fixed size: the window manager then draws no resize bar under the buttons; a long
  // message scrolls inside.
  setFixedSize(sizeHint().expandedTo(least).boundedTo(most));
}
