#ifndef APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_ADDRESS_FIELD_CONTROLLER_H_
#define APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_ADDRESS_FIELD_CONTROLLER_H_

#include <QObject>
#include <QString>

#include <memory>

#include "platform/cef_ref_ptr.h"

class AddressEdit;
class AddressFieldControllerPrivate;
class BrowserContext;
class CefSSLStatus;
class TabController;
struct TabRecord;

// The address the window loads for what the user typed into the address field: typed text that
// already has a scheme unchanged, a host name, dotted IPv4, IPv6 in brackets or bare in full, or
// "localhost" (each with a port and a path or not) as http, and anything else as a web search on
// `searchHost`. Blank input gives the empty address.
QString addressFromInput(const QString& typed, const QString& searchHost);

// A window's address field: Enter loads what was typed in the tab in front; while the user types
// there, the pages' reports leave the field alone; otherwise it shows the tab in front's address
// and badge. Entering the field takes the keyboard from the page. A tab coming forward gives its
// page the keyboard, unless the user was typing in the field for that tab when it was left: the
// field then gets the typed text and the keyboard back. A new tab shows its own address; only
// text typed while it was on its way (or before the window had a tab) stays in the field for it,
// and Enter pressed for such text loads in that tab once it is made.
class AddressFieldController : public QObject {
  Q_OBJECT

 public:
  AddressFieldController(BrowserContext* context, AddressEdit* field, TabController* tabs,
                         QObject* parent = nullptr);
  ~AddressFieldController() override;

  AddressFieldController(const AddressFieldController&) = delete;
  AddressFieldController& operator=(const AddressFieldController&) = delete;

  // The user types in the field and has not pressed Enter since.
  bool beingEdited() const;
  // The address and badge the tab in front reports.
  void showAddress(const QString& address, const scoped_refptr<CefSSLStatus>& ssl);
  // The badge again, for the address shown.
  void showBadge(const scoped_refptr<CefSSLStatus>& ssl);
  // A page took the keyboard: the field lets go and shows the tab's address again.
  void pageTookFocus();
  // The load asked for from the field made no new page: the field shows the page's address and
  // the page takes the keyboard, as after a load.
  void loadAbandoned();
  // The tab in front's page takes the keyboard, when the window has it.
  void givePageKeyboard();

 private:
  void showTab(const TabRecord& tab);
  void onTabShown(const TabRecord& tab);
  void onEntered();
  void onFocused();
  // Shows the tab in front's address again once editing ended without a load.
  void showTabAfterEditing();
  void releasePageFocus();

  std::unique_ptr<AddressFieldControllerPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_ADDRESS_FIELD_CONTROLLER_H_
