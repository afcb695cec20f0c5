/*
 * A single-line address field that shows a display form of the page's address, with a security
 * badge and a separator at its left edge and the text pushed to the right of them. UpdateAddress
 * stores the shown text, so holdsTypedText can tell user edits apart by comparing against it;
 * Escape handling builds on that comparison. The context menu is built fresh on each request, with
 * translated labels and entries enabled from the field's current state.
 */
#include "applications/client/panora/address_field/address_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMargins>
#include <QMenu>

#include "applications/client/panora/address_field/displayed_address.h"
#include "applications/client/panora/address_field/status_widget.h"
#include "applications/client/panora/settings/translator.h"
#include "platform/cef_ssl_status.h"

namespace {
// Room between the separator and the typed text.
constexpr int kTextGap = 3;
}  // namespace

// The badge and separator are Qt children of the field, so Qt deletes them; this object only
// points at them.
class AddressEditPrivate {
 public:
  StatusWidget* badge = nullptr;
  QLabel* separator = nullptr;
  // Exactly the text last set by UpdateAddress; any other content counts as typed by the user.
  QString shownAddress;
};

AddressEdit::AddressEdit(QWidget* parent)
    : QLineEdit(parent), d(std::make_unique<AddressEditPrivate>()) {
  setPlaceholderText(Translator::getInstance()->Translate(QStringLiteral("ADDRESS_EDIT_PLACE_HOLDER_TEXT")));
  d->badge = new StatusWidget(this);
  d->badge->setObjectName(QStringLiteral("status_widget"));
  d->separator = new QLabel(QStringLiteral("|"), this);
  d->separator->setObjectName(QStringLiteral("separator_label"));

  QHBoxLayout* layout = new QHBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(kTextGap, 0, kTextGap, 0);
  layout->addWidget(d->badge);
  layout->addWidget(d->separator);
  // The stretch keeps the badge and separator packed at the left. The typed text is placed by the
  // text margins set in UpdateAddress, not by this layout.
  layout->addStretch();
}

AddressEdit::~AddressEdit() = default;

void AddressEdit::UpdateAddress(QString address, scoped_refptr<CefSSLStatus> ssl) {
  d->shownAddress = displayedAddress(address);
  setText(d->shownAddress);
  // Puts the cursor at 0 so the start of a long address shows, not its end.
  setCursorPosition(0);
  d->badge->UpdataStatus(std::move(address), std::move(ssl));
  // The layout gives the separator its size hint; it may not have run yet.
  QMargins margins = textMargins();
  // Left margin = badge width + separator width + gap. For example, a 20-pixel badge and a 4-pixel
  // separator give 27, so the text starts to the right of the separator.
  margins.setLeft(d->badge->width() + d->separator->sizeHint().width() + kTextGap);
  setTextMargins(margins);
}

bool AddressEdit::holdsTypedText() const { return text() != d->shownAddress; }

void AddressEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // The window coming back to the front hands the field its focus again; the user did not enter
  // it then.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    emit enteredInput();
}

void AddressEdit::keyPressEvent(QKeyEvent* event) {
  // With nothing typed to undo, Escape is the window's (it leaves full screen).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
      holdsTypedText()) {
    setText(d->shownAddress);
    // Restores the shown address already selected, so the next keystroke replaces it.
    selectAll();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void AddressEdit::enterEvent(QEvent* event) {
  setCursor(Qt::IBeamCursor);
  QLineEdit::enterEvent(event);
}

void AddressEdit::leaveEvent(QEvent* event) {
  unsetCursor();
  QLineEdit::leaveEvent(event);
}

void AddressEdit::contextMenuEvent(QContextMenuEvent* event) {
  Translator* translator = Translator::getInstance();
  QMenu menu(this);
  const auto add = [&](const char* key, QKeySequence::StandardKey shortcut, bool enabled,
                       auto slot) {
    QAction* action = menu.addAction(translator->Translate(QString::fromLatin1(key)));
    if (shortcut != QKeySequence::UnknownKey)
      action->setShortcut(QKeySequence(shortcut));
    action->setEnabled(enabled);
    // Each action runs a QLineEdit slot on this field. The menu lives on the stack, and its
    // actions go with it once exec returns.
    connect(action, &QAction::triggered, this, slot);
  };
  const bool selected = hasSelectedText();
  add("ADDRESS_EDIT_CONTEXT_MENU_UNDO", QKeySequence::Undo, isUndoAvailable(), &QLineEdit::undo);
  add("ADDRESS_EDIT_CONTEXT_MENU_REDO", QKeySequence::Redo, isRedoAvailable(), &QLineEdit::redo);
  menu.addSeparator();
  add("ADDRESS_EDIT_CONTEXT_MENU_CUT", QKeySequence::Cut, selected, &QLineEdit::cut);
  add("ADDRESS_EDIT_CONTEXT_MENU_COPY", QKeySequence::Copy, selected, &QLineEdit::copy);
  add("ADDRESS_EDIT_CONTEXT_MENU_PASTE", QKeySequence::Paste,
      !QApplication::clipboard()->text(QClipboard::Clipboard).isEmpty(), &QLineEdit::paste);
  add("ADDRESS_EDIT_CONTEXT_MENU_DELETE", QKeySequence::UnknownKey, selected, &QLineEdit::del);
  menu.addSeparator();
  add("ADDRESS_EDIT_CONTEXT_MENU_SELECTALL", QKeySequence::SelectAll, !text().isEmpty(),
      &QLineEdit::selectAll);
  menu.exec(event->globalPos());
}
