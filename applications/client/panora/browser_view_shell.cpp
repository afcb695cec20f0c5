#include "applications/client/panora/browser_view_impl.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>

#include "applications/client/panora/browser_view_impl_private.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"
#include "platform/cef_frame.h"

using namespace browser_view_impl;

namespace {

const char kFocusReleaseScript[] = "(function(){  window.getSelection().removeAllRanges();})();";
const char kThemeScript[] = "(function(){ if(window.toggleTheme)window.toggleTheme('%1');})();";

}  // namespace

QString addressFromInput(const QString& typed, const QString& searchHost) {
  if (typed.trimmed().isEmpty()) return QString();

  static const QRegularExpression hostName(
      R"(^(?:[a-zA-Z0-9-]{1,63}\.)*[a-zA-Z0-9-]{1,63}\.[a-zA-Z]{2,63}(:\d+)?/?($|[/?#]))",
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression ipv4(R"(^(?:[0-9]{1,3}\.){3}[0-9]{1,3}(:\d+)?/?($|[/?#]))",
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression ipv6(
      R"(^((?:[A-F0-9]{1,4}:){7}[A-F0-9]{1,4})(:\d+)?/?($|[/?#]))",
      QRegularExpression::CaseInsensitiveOption);
  // Exactly as written: "LOCALHOST" is left to the search.
  static const QRegularExpression localhost(R"(^localhost(:\d+)?/?($|[/?#]))");
  // The patterns come before the scheme test: URL parsing takes "example.com:8080" for a
  // scheme "example.com", "localhost:8080" for a scheme "localhost" and "fe80:0:…" for a scheme
  // "fe80", which no page could load.
  QString candidate;
  if (localhost.match(typed).hasMatch() || hostName.match(typed).hasMatch() ||
      ipv4.match(typed).hasMatch()) {
    candidate = QStringLiteral("http://") + typed;
  } else {
    const QRegularExpressionMatch groups = ipv6.match(typed);
    // An IPv6 host only parses inside brackets.
    if (groups.hasMatch())
      candidate = QStringLiteral("http://[") + groups.captured(1) + QLatin1Char(']') +
                  typed.mid(groups.capturedEnd(1));
  }
  if (!candidate.isEmpty()) {
    if (QUrl(candidate, QUrl::TolerantMode).isValid()) return candidate;
  } else {
    const QUrl asTyped(typed, QUrl::TolerantMode);
    if (asTyped.isValid() && !asTyped.scheme().isEmpty()) return typed;
  }
  // Percent-encodes every UTF-8 byte except the unreserved characters.
  const QString query = QString::fromLatin1(QUrl::toPercentEncoding(typed));
  return QStringLiteral("https://") + searchHost + QStringLiteral("/s?ie=UTF-8&wd=") + query;
}

// ---- Shell: address input, page focus, theme ----

void BrowserViewImpl::onAddressEntered() {
  const QString address =
      addressFromInput(d->addressEdit->text(), fromUtf8(deployment().webSearchHost()));
  // Editing ends with the load: the page's next address shows and takes the keyboard.
  d->addressSubmitted = true;
  LoadUrl(address.toStdWString());
}

void BrowserViewImpl::onAddressFocused() {
  d->addressSubmitted = false;
  releasePageFocus();
}

bool BrowserViewImpl::addressBeingEdited() const {
  // The field stays this window's focus while another window has the keyboard.
  return focusWidget() == d->addressEdit && !d->addressSubmitted;
}

void BrowserViewImpl::showTabAddressAfterEditing() {
  const TabRecord* tab = d->tabs->current();
  if (addressBeingEdited() || d->addressSubmitted || !tab) return;
  d->addressEdit->UpdateAddress(QString::fromStdWString(tab->page.url), tab->page.sslStatus);
}

bool BrowserViewImpl::holdsKeyboard() const {
  const QWindow* focused = QGuiApplication::focusWindow();
  if (!focused) return false;
  if (focused == windowHandle()) return true;
  // A page's native window is a window of its own to Qt, and what has the keyboard may be a
  // window nested inside it.
  for (const QWindow* window = focused; window; window = window->parent()) {
    for (const TabRecord* tab : d->tabs->records()) {
      if (tab->page.windowHandle == static_cast<unsigned long>(window->winId())) return true;
    }
  }
  return false;
}

void BrowserViewImpl::releasePageFocus() {
  const TabRecord* tab = d->tabs->current();
  if (!tab) return;
  scoped_refptr<CefBrowser> browser = d->context->GetBrowser(tab->page.browserId);
  if (!browser) return;
  if (scoped_refptr<CefBrowserHost> host = browser->GetHost()) host->SetFocus(false);
  runInMainFrame(tab->page.browserId, QString::fromUtf8(kFocusReleaseScript));
}

void BrowserViewImpl::runInMainFrame(int browserId, const QString& script) {
  scoped_refptr<CefBrowser> browser = d->context->GetBrowser(browserId);
  if (!browser) return;
  scoped_refptr<CefFrame> frame = browser->GetMainFrame();
  if (!frame) return;
  frame->ExecuteJavaScript(CefString(script.toStdWString()), frame->GetURL(), 0);
}

void BrowserViewImpl::switchTheme() {
  const QString theme =
      d->settings->GetTheme() == QLatin1String("light") ? QStringLiteral("dark")
                                                         : QStringLiteral("light");
  d->settings->SetTheme(theme);
  d->settings->InitStyle();
  const QString script = QString::fromUtf8(kThemeScript).arg(theme);
  const std::wstring navigation =
      (QStringLiteral("http://") + fromUtf8(deployment().navigationServiceHost()) +
       QStringLiteral("/admin/navigation"))
          .toStdWString();
  for (const TabRecord* tab : d->tabs->records()) {
    const std::wstring& url = tab->page.url;
    if (!url.empty() && url.compare(0, navigation.size(), navigation) == 0)
      runInMainFrame(tab->page.browserId, script);
  }
}
