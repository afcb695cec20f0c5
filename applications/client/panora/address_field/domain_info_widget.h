#ifndef APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_DOMAIN_INFO_WIDGET_H_
#define APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_DOMAIN_INFO_WIDGET_H_

#include <QString>

#include <memory>

#include "applications/client/panora/dialogs/popup_widget.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_ssl_status.h"

class DomainInfoWidgetPrivate;

// The site information that opens below the security badge: the host, whether the
// connection is secure, and the connection's protocol.
class DomainInfoWidget : public base::PopupWidget {
 public:
  explicit DomainInfoWidget(QWidget* parent = nullptr);
  ~DomainInfoWidget() override;

  void initUi();
  void initConnect();
  void LoadData(QString host, bool https, scoped_refptr<CefSSLStatus> ssl);

  // "UNKNOWN" without a status, the protocol's name, or empty text for a version not known.
  static QString protocolName(CefSSLStatus* ssl);

 private:
  std::unique_ptr<DomainInfoWidgetPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_DOMAIN_INFO_WIDGET_H_
