#ifndef APPLICATIONS_CLIENT_PANORA_DISPLAYED_ADDRESS_H_
#define APPLICATIONS_CLIENT_PANORA_DISPLAYED_ADDRESS_H_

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

#endif  // APPLICATIONS_CLIENT_PANORA_DISPLAYED_ADDRESS_H_
