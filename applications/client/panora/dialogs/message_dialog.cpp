/*
 * Shows a frameless, fixed-size modal notice with a title, an info icon and text, and up to two
 * answer buttons. The constructors chain: the info-only one builds the widgets and hides the
 * button row, the two-button one shows the row, and the one-button one then hides the no button. A
 * yes click writes 1 and a no click writes 0 through the caller's int pointer before accepting;
 * closing from the title bar writes nothing.
 */
#include "applications/client/panora/dialogs/message_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "applications/client/panora/settings/translator.h"

namespace {

// The dialog's own look; the theme style sheet adds the title bar's colours.
const char kStyleSheet[] = R"(
QWidget#container_btn {
  padding: 0px;
  margin: 0px;
  border-top: 1px solid #C0C0C0;
}
QFrame#frame_border {
  border: 1px solid #86878a;
  border-radius: 8px;
  padding: 0px;
  margin: 0px;
  background-color: #FFFFFF;
}
QWidget#widget_title {
  border: 0px;
  border-bottom-left-radius: 0px;
  border-bottom-right-radius: 0px;
  border-top-left-radius: 6px;
  border-top-right-radius: 6px;
}
QPushButton {
  font-size: 16px;
}
QPushButton#btn_no {
  height: 36px;
  width: 100px;
  margin: 0;
  padding: 0;
  border-radius: 4px;
  background-color: #FFFFFF;
  color: #808080;
  border: 1px solid rgb(204, 204, 207);
}
QPushButton#btn_no:hover, QPushButton#btn_no:pressed {
  background-color: #F5F5F5;
}
QPushButton#btn_yes {
  height: 36px;
  width: 100px;
  margin: 0;
  padding: 0;
  border-radius: 4px;
  background-color: #0d703e;
  color: #FFFFFF;
}
QPushButton#btn_yes:hover, QPushButton#btn_yes:pressed {
  background-color: #088345;
}
QLabel#label_icon {
  padding: 0px;
  border: 0px;
  image: url(:resources/svgs/icon_info.svg);
  background-repeat: no-repeat;
  background-position: center;
}
QLabel#label_info {
  padding: 0px;
  border: 0px;
  font-size: 18px;
}
)";

}  // namespace

// Holds the widgets initUi creates, so constructors and handlers reach them after it runs, and the
// caller's result pointer.
class MessageDialogPrivate {
 public:
  QLabel* titleLabel = nullptr;
  QPushButton* minimizeButton = nullptr;
  QPushButton* closeButton = nullptr;
  QLabel* infoLabel = nullptr;
  QWidget* buttonContainer = nullptr;
  QPushButton* yesButton = nullptr;
  QPushButton* noButton = nullptr;
  // Points at the caller's int; only answer writes through it.
  int* result = nullptr;
};

// initUi must run before the texts are set, since it creates the labels; the button row starts
// hidden so an info-only dialog has none.
MessageDialog::MessageDialog(int* result, QString title, QString info, QWidget* parent)
    : QDialog(parent), d(std::make_unique<MessageDialogPrivate>()) {
  initUi();
  initConnect();
  d->result = result;
  d->titleLabel->setText(title);
  d->infoLabel->setText(info);
  d->buttonContainer->hide();
}

// Passes an empty no text to the two-button form, then hides that button so only yes remains.
MessageDialog::MessageDialog(int* result, QString title, QString info, QString yesText,
                             QWidget* parent)
    : MessageDialog(result, title, info, yesText, QString(), parent) {
  d->noButton->hide();
}

// Builds the base dialog first, then shows the row the base hid and labels both buttons.
MessageDialog::MessageDialog(int* result, QString title, QString info, QString yesText,
                             QString noText, QWidget* parent)
    : MessageDialog(result, title, info, parent) {
  d->buttonContainer->show();
  d->yesButton->setText(yesText);
  d->noButton->setText(noText);
}

MessageDialog::~MessageDialog() = default;

// Reached only through the minimize button, which initUi hides.
void MessageDialog::goToMinimized() {
  showMinimized();
}

// Closes without touching *result, so the caller's value stays as it was.
void MessageDialog::goToClose() {
  close();
}

void MessageDialog::initUi() {
  Translator* translator = Translator::getInstance();
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setContentsMargins(0, 0, 0, 0);
  // With the 32-pixel title bar and the 56-pixel button row, 152 pixels of the 240 remain for the
  // icon and text when buttons show.
  setFixedSize(480, 240);
  setModal(true);
  setAttribute(Qt::WA_TranslucentBackground);
  setStyleSheet(QString::fromLatin1(kStyleSheet));

  QWidget* titleBar = new QWidget(this);
  titleBar->setObjectName(QStringLiteral("widget_title"));
  titleBar->setFixedHeight(32);
  titleBar->setContentsMargins(0, 0, 0, 0);
  d->titleLabel = new QLabel(titleBar);
  d->titleLabel->setObjectName(QStringLiteral("label_title"));
  d->minimizeButton = new QPushButton(titleBar);
  d->minimizeButton->setObjectName(QStringLiteral("minimize_button"));
  d->minimizeButton->setToolTip(
      translator->Translate(QStringLiteral("MESSAGE_DIALOG_BTN_MINIMIZE")));
  // Hidden from the start; nothing in this class shows it again.
  d->minimizeButton->hide();
  d->closeButton = new QPushButton(titleBar);
  d->closeButton->setObjectName(QStringLiteral("close_button"));
  d->closeButton->setToolTip(translator->Translate(QStringLiteral("MESSAGE_DIALOG_BTN_CLOSE")));
  QHBoxLayout* titleLayout = new QHBoxLayout(titleBar);
  titleLayout->setContentsMargins(0, 0, 0, 0);
  titleLayout->setAlignment(Qt::AlignRight);
  titleLayout->addWidget(d->titleLabel);
  titleLayout->addStretch();
  titleLayout->addWidget(d->minimizeButton);
  titleLayout->addWidget(d->closeButton);
  titleLayout->addSpacing(4);

  // The icon image comes from the style sheet's rule for this name, not from code.
  QLabel* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("label_icon"));
  icon->setFixedSize(32, 32);
  d->infoLabel = new QLabel(this);
  d->infoLabel->setObjectName(QStringLiteral("label_info"));
  // Longer notices (the quit question) wrap inside the fixed size.
  d->infoLabel->setWordWrap(true);
  QHBoxLayout* contentLayout = new QHBoxLayout;
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->addStretch();
  contentLayout->addWidget(icon);
  contentLayout->addSpacing(16);
  contentLayout->addWidget(d->infoLabel);
  contentLayout->addStretch();

  d->buttonContainer = new QWidget(this);
  d->buttonContainer->setObjectName(QStringLiteral("container_btn"));
  d->buttonContainer->setContentsMargins(0, 0, 0, 0);
  d->buttonContainer->setFixedHeight(56);
  d->buttonContainer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  d->noButton = new QPushButton(d->buttonContainer);
  d->noButton->setObjectName(QStringLiteral("btn_no"));
  d->yesButton = new QPushButton(d->buttonContainer);
  d->yesButton->setObjectName(QStringLiteral("btn_yes"));
  QHBoxLayout* buttonLayout = new QHBoxLayout(d->buttonContainer);
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  buttonLayout->addStretch();
  buttonLayout->addWidget(d->noButton);
  buttonLayout->addSpacing(16);
  buttonLayout->addWidget(d->yesButton);
  buttonLayout->addStretch();

  // The rounded, bordered frame carries the content; the translucent dialog around it only
  // shows through at the corners, so the dialog itself has no layout.
  QFrame* border = new QFrame(this);
  border->setObjectName(QStringLiteral("frame_border"));
  // Sized after setFixedSize, so the frame covers the whole 480x240 dialog.
  border->setFixedSize(size());
  QVBoxLayout* mainLayout = new QVBoxLayout(border);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->addWidget(titleBar);
  mainLayout->addLayout(contentLayout);
  mainLayout->addWidget(d->buttonContainer);
}

void MessageDialog::initConnect() {
  connect(d->closeButton, &QPushButton::clicked, this, &MessageDialog::goToClose);
  connect(d->minimizeButton, &QPushButton::clicked, this, &MessageDialog::goToMinimized);
  // Yes answers 1 and no answers 0.
  connect(d->yesButton, &QPushButton::clicked, this, [this] { answer(1); });
  connect(d->noButton, &QPushButton::clicked, this, [this] { answer(0); });
}

// The value is written before accept, so it is in place when the caller's exec returns.
void MessageDialog::answer(int value) {
  *d->result = value;
  accept();
}
