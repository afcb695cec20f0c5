#ifndef APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_ADDRESS_EDIT_H_
#define APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_ADDRESS_EDIT_H_

#include <QLineEdit>
#include <QString>

#include <memory>

#include "platform/cef_ref_ptr.h"
#include "platform/cef_ssl_status.h"

class AddressEditPrivate;

// The window's address field, with the connection-security badge and a "|" separator inside
// its frame at the left end.
class AddressEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit AddressEdit(QWidget* parent = nullptr);
  ~AddressEdit() override;

  // Shows an address from its beginning and the badge of its connection; ssl may be null.
  // Escape puts this address back over text typed since.
  void UpdateAddress(QString address, scoped_refptr<CefSSLStatus> ssl);
  // The field holds text typed over the address shown last.
  bool holdsTypedText() const;

 signals:
  // The field gained the keyboard focus from the user or the program, not from its window
  // coming to the front.
  void enteredInput();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  std::unique_ptr<AddressEditPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_ADDRESS_EDIT_H_
