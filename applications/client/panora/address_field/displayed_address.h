#ifndef APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_DISPLAYED_ADDRESS_H_
#define APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_DISPLAYED_ADDRESS_H_

#include <QString>
#include <QUrl>

// What the window shows of an address, so that it cannot pass for another site's: the host in
// Unicode only where its every label reads as what it is (one script, or Latin with the scripts
// written beside it in East Asia; no character a name is not written with; nothing that mimics
// a plain ASCII name), else in its "xn--" form; never a user name or password.
QString displayedHost(const QUrl& url);

// The whole address as the address field shows it: `address` without its user-info part and
// with its host as `displayedHost` gives it. Addresses without a host are shown as they are.
QString displayedAddress(const QString& address);

// A tab's title as the window shows it: a page without a title of its own is named by its
// address without the scheme, which then reads as `displayedAddress` writes it; any other title
// is the page's own text.
QString displayedTitle(const QString& title, const QString& address);

#endif  // APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_DISPLAYED_ADDRESS_H_
