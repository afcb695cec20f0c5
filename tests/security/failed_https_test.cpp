// An https load that the engine refused makes no secure connection: the layer says so from the
// moment it reports the failed address, and neither the badge nor the site information call it
// secure. The error the program shows comes from the engine, never from a page.
#include <gtest/gtest.h>

#include <QLabel>
#include <QString>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "applications/client/panora/address_field/domain_info_widget.h"
#include "applications/client/panora/address_field/status_widget.h"
#include "applications/client/panora/settings/translator.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"
#include "platform/cef_browser_settings.h"
#include "platform/cef_navigation_entry.h"
#include "platform/cef_ssl_status.h"
#include "platform/quv_browser_host.h"
#include "tests/platform/recording_delegate.h"
#include "tests/support/local_http_server.h"
#include "tests/support/self_signed_server.h"

namespace {

QString closedPort() {
  return QStringLiteral("https://127.0.0.1:%1/").arg(test::closedLoopbackPort());
}

// Reads the page's security state the moment each address is reported, as a window does, and
// counts the ends of loading.
class WindowLikeDelegate : public test::RecordingDelegate {
 public:
  struct Report {
    QString address;
    bool secure;
  };

  void OnSetAddress(scoped_refptr<CefBrowser> browser, const std::wstring& url) override {
    RecordingDelegate::OnSetAddress(browser, url);
    CefRefPtr<CefNavigationEntry> entry = browser->GetHost()->GetVisibleNavigationEntry();
    CefRefPtr<CefSSLStatus> ssl = entry ? entry->GetSSLStatus() : nullptr;
    reports.push_back({QString::fromStdWString(url), ssl && ssl->IsSecureConnection()});
  }
  void OnSetLoadingState(scoped_refptr<CefBrowser>, bool loading, bool, bool) override {
    if (!loading) ++loadsEnded;
  }

  std::vector<Report> reports;
  int loadsEnded = 0;
};

class FailedHttpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    container.setAttribute(Qt::WA_NativeWindow);
    container.resize(400, 300);
    container.show();
    Translator::getInstance()->SetLanguage("en-US");
  }

  QWidget container;
  WindowLikeDelegate delegate;
  vesk::QuvBrowserHost host{&delegate};
};

TEST_F(FailedHttpsTest, ARefusedLoadIsNeverSecure) {
  test::SelfSignedServer selfSigned;
  const struct {
    const char* what;
    QString address;
    const char* error;
  } cases[] = {
      {"certificate rejected", selfSigned.base() + "/", "ERR_CERT_AUTHORITY_INVALID"},
      {"connection refused", closedPort(), "ERR_CONNECTION_REFUSED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int from = delegate.count();
    delegate.reports.clear();
    const int id =
        host.NewPage(container.winId(), c.address.toStdWString(), CefBrowserSettings(), false);
    const int error = delegate.waitFor("loadError", nullptr, from);
    ASSERT_GE(error, 0);
    EXPECT_EQ(QString::fromStdWString(delegate.at(error).text), c.error);
    EXPECT_EQ(QString::fromStdWString(delegate.at(error).detail), c.address);
    ASSERT_GE(delegate.waitFor("address", nullptr, from), 0);
    // Every report of the failed address already carried "not secure".
    for (const auto& report : delegate.reports) {
      EXPECT_EQ(report.address, c.address);
      EXPECT_FALSE(report.secure) << "reported secure: " << report.address.toStdString();
    }

    CefRefPtr<CefBrowser> browser = host.GetBrowser(id);
    ASSERT_TRUE(browser);
    CefRefPtr<CefNavigationEntry> entry = browser->GetHost()->GetVisibleNavigationEntry();
    ASSERT_TRUE(entry);
    const QString address = QString::fromStdWString(entry->GetURL().ToWString());
    EXPECT_EQ(address, c.address);
    CefRefPtr<CefSSLStatus> ssl = entry->GetSSLStatus();
    ASSERT_TRUE(ssl);
    EXPECT_FALSE(ssl->IsSecureConnection());
    EXPECT_NE(StatusWidget::badgeType(address, ssl.get()), StatusWidget::Secure);
    DomainInfoWidget information;
    information.LoadData(QUrl(address).host(), true, ssl);
    EXPECT_EQ(information.findChild<QLabel*>("label_domain_state")->text(),
              QStringLiteral("The connection is not secure"));
    host.DelPage(id);
  }
  EXPECT_EQ(selfSigned.requests, 0);
}

// A page that dresses itself up as the engine's error page and then starts a load that the
// server ends without a document (204): nothing failed, and nothing of the page is reported.
TEST_F(FailedHttpsTest, AnAbandonedLoadReportsNoErrorFromThePage) {
  test::LocalHttpServer server;
  server.route(QStringLiteral("/"),
               QByteArray("<title>Dressed up</title><div class=\"error-code\">ERR_FORGED</div>"
                          "<script>window.loadTimeData = {data_: {errorCode: 'ERR_FORGED'}};"
                          "setTimeout(function () { location.href = '/nothing'; }, 200);"
                          "</script>"));
  test::LocalHttpServer::Response nothing;
  nothing.status = 204;
  server.route(QStringLiteral("/nothing"), nothing);
  ASSERT_TRUE(server.start());

  const int id = host.NewPage(container.winId(), server.url("/").toString().toStdWString(),
                              CefBrowserSettings(), false);
  ASSERT_GE(delegate.waitFor("title",
                             [](const test::RecordingDelegate::Event& e) {
                               return e.text == L"Dressed up";
                             }),
            0);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return server.requestedPaths().contains(QStringLiteral("/nothing")); }, 60000));
  // The abandoned load ends; its end is reported once the layer has decided about an error.
  const int ended = delegate.loadsEnded;
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.loadsEnded > ended; }, 60000));
  EXPECT_EQ(delegate.find("loadError"), -1);
  CefRefPtr<CefNavigationEntry> entry = host.GetBrowser(id)->GetHost()->GetVisibleNavigationEntry();
  ASSERT_TRUE(entry);
  EXPECT_EQ(QString::fromStdWString(entry->GetURL().ToWString()), server.url("/").toString());
  host.DelPage(id);
}

}  // namespace
