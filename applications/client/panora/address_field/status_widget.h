#ifndef APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_STATUS_WIDGET_H_
#define APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_STATUS_WIDGET_H_

#include <QString>
#include <QWidget>

#include <memory>

#include "platform/cef_ref_ptr.h"
#include "platform/cef_ssl_status.h"

class StatusWidgetPrivate;

// The connection-security badge at the left end of the address field: an icon and one word
// for the kind of connection. A click on it opens the site information below it. The style
// sheets select it by this class name.
class StatusWidget : public QWidget {
  Q_OBJECT

 public:
  enum BadgeType { Unknown = 0, BuiltIn = 1, NotSecure = 2, Secure = 3, GmTls = 4, Warning = 5 };

  explicit StatusWidget(QWidget* parent = nullptr);
  ~StatusWidget() override;

  // The badge for an address and its connection; the SSL status may be null.
  static BadgeType badgeType(const QString& address, CefSSLStatus* ssl);

  void UpdataStatus(QString address, scoped_refptr<CefSSLStatus> ssl);
  void updateDisplay();

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void showDomainInfo();

  std::unique_ptr<StatusWidgetPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_ADDRESS_FIELD_STATUS_WIDGET_H_
