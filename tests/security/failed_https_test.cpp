// An https load that the engine refused makes no secure connection: the layer reports none, and
// neither the badge nor the site information call it secure.
#include <gtest/gtest.h>

#include <QLabel>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <string>

#include "applications/client/panora/domain_info_widget.h"
#include "applications/client/panora/status_widget.h"
#include "applications/client/panora/translator.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"
#include "platform/cef_browser_settings.h"
#include "platform/cef_navigation_entry.h"
#include "platform/cef_ssl_status.h"
#include "platform/quv_browser_host.h"
#include "tests/platform/recording_delegate.h"
#include "tests/support/self_signed_server.h"

namespace {

// A port on 127.0.0.1 that nothing listens on.
QString closedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  const quint16 port = probe.serverPort();
  probe.close();
  return QStringLiteral("https://127.0.0.1:%1/").arg(port);
}

TEST(FailedHttpsTest, ARefusedLoadIsNeverSecure) {
  test::SelfSignedServer selfSigned;
  QWidget container;
  container.setAttribute(Qt::WA_NativeWindow);
  container.resize(400, 300);
  container.show();
  Translator::getInstance()->SetLanguage("en-US");
  test::RecordingDelegate delegate;
  vesk::QuvBrowserHost host(&delegate);

  const struct {
    const char* what;
    QString address;
  } cases[] = {
      {"certificate rejected", selfSigned.base() + "/"},
      {"connection refused", closedPort()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int from = delegate.count();
    const int id =
        host.NewPage(container.winId(), c.address.toStdWString(), CefBrowserSettings(), false);
    ASSERT_GE(delegate.waitFor("loadError", nullptr, from), 0);
    CefRefPtr<CefBrowser> browser = host.GetBrowser(id);
    ASSERT_TRUE(browser);
    CefRefPtr<CefNavigationEntry> entry = browser->GetHost()->GetVisibleNavigationEntry();
    ASSERT_TRUE(entry);
    const QString address = QString::fromStdWString(entry->GetURL().ToWString());
    EXPECT_TRUE(address.startsWith("https://127.0.0.1")) << address.toStdString();
    CefRefPtr<CefSSLStatus> ssl = entry->GetSSLStatus();
    ASSERT_TRUE(ssl);
    EXPECT_FALSE(ssl->IsSecureConnection());
    EXPECT_NE(StatusWidget::badgeType(address, ssl.get()), StatusWidget::Secure);
    DomainInfoWidget information;
    information.LoadData(QUrl(address).host(), true, ssl);
    EXPECT_EQ(information.findChild<QLabel*>("label_domain_state")->text(),
              Translator::getInstance()->Translate("DOMAIN_INFO_LABEL_DOMAIN_UNSAFE_STATE"));
    host.DelPage(id);
  }
  EXPECT_EQ(selfSigned.requests, 0);
}

}  // namespace
