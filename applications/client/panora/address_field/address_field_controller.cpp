#include "applications/client/panora/address_field/address_field_controller.h"

#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

#include <iterator>
#include <optional>
#include <unordered_map>

#include "applications/client/panora/address_field/address_edit.h"
#include "applications/client/panora/browser_context.h"
#include "applications/client/panora/page_events/run_in_main_frame.h"
#include "applications/client/panora/tabs/tab_controller.h"
#include "applications/client/panora/tabs/tab_record.h"
#include "base/deployment_settings.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"
#include "platform/cef_ssl_status.h"

namespace {

const char kFocusReleaseScript[] = "(function(){  window.getSelection().removeAllRanges();})();";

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
  // As the field shows it: in brackets, any written form (QUrl checks the address itself).
  static const QRegularExpression bracketedIpv6(R"(^\[[0-9A-F:.]+\](:\d+)?/?($|[/?#]))",
                                                QRegularExpression::CaseInsensitiveOption);
  // Exactly as written: "LOCALHOST" is left to the search.
  static const QRegularExpression localhost(R"(^localhost(:\d+)?/?($|[/?#]))");
  // The patterns come before the scheme test: URL parsing takes "example.com:8080" for a
  // scheme "example.com", "localhost:8080" for a scheme "localhost" and "fe80:0:…" for a scheme
  // "fe80", which no page could load.
  QString candidate;
  if (localhost.match(typed).hasMatch() || hostName.match(typed).hasMatch() ||
      ipv4.match(typed).hasMatch() || bracketedIpv6.match(typed).hasMatch()) {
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

class AddressFieldControllerPrivate {
 public:
  BrowserContext* context = nullptr;
  AddressEdit* field = nullptr;
  TabController* tabs = nullptr;
  // Enter was pressed in the field, and the user has not typed or come back since.
  bool submitted = false;
  // The page whose tab the field is for.
  std::optional<int> shownPage;
  // The pages whose tabs have come forward before, each with what the user was typing for it
  // when it was left for another, if anything.
  std::unordered_map<int, std::optional<QString>> typedByPage;
  // The text in the field was typed while a new tab was on its way (or before the window had
  // any): it is for that tab, not the one in front.
  bool typedForNewTab = false;
  // Entered for the tab on its way: it loads there once the tab is made.
  std::optional<QString> loadForNewTab;
};

AddressFieldController::AddressFieldController(BrowserContext* context, AddressEdit* field,
                                               TabController* tabs, QObject* parent)
    : QObject(parent), d(std::make_unique<AddressFieldControllerPrivate>()) {
  d->context = context;
  d->field = field;
  d->tabs = tabs;
  connect(tabs, &TabController::tabShown, this, &AddressFieldController::onTabShown);
  connect(field, &QLineEdit::returnPressed, this, &AddressFieldController::onEntered);
  connect(field, &AddressEdit::enteredInput, this, &AddressFieldController::onFocused);
  connect(field, &QLineEdit::textEdited, this, [this] {
    d->submitted = false;
    d->typedForNewTab = !d->shownPage || d->tabs->waitingForPage();
  });
  connect(field, &QLineEdit::editingFinished, this, &AddressFieldController::showTabAfterEditing);
}

AddressFieldController::~AddressFieldController() = default;

bool AddressFieldController::beingEdited() const {
  // The field stays its window's focus while another window has the keyboard.
  return d->field->window()->focusWidget() == d->field && !d->submitted;
}

void AddressFieldController::showAddress(const QString& address,
                                         const scoped_refptr<CefSSLStatus>& ssl) {
  d->field->UpdateAddress(address, ssl);
}

void AddressFieldController::showBadge(const scoped_refptr<CefSSLStatus>& ssl) {
  d->field->UpdateAddress(d->field->text(), ssl);
}

void AddressFieldController::pageTookFocus() {
  d->field->clearFocus();
  showTabAfterEditing();
}

void AddressFieldController::showTab(const TabRecord& tab) {
  d->field->UpdateAddress(QString::fromStdWString(tab.page.url), tab.page.sslStatus);
}

void AddressFieldController::onTabShown(const TabRecord& shown) {
  const int id = shown.page.browserId;
  // Tabs closed since take what was typed for them along.
  for (auto it = d->typedByPage.begin(); it != d->typedByPage.end();)
    it = d->tabs->find(it->first) ? std::next(it) : d->typedByPage.erase(it);
  const bool newTab = d->typedByPage.emplace(id, std::nullopt).second;
  if (newTab && d->loadForNewTab) {
    d->shownPage = id;
    d->tabs->load(d->loadForNewTab->toStdWString());
    d->loadForNewTab.reset();
    d->typedForNewTab = false;
    return;
  }
  // Focus alone is not typing: only typed text stays in the field.
  const bool typed = beingEdited() && d->field->holdsTypedText();
  // The text stays for the tab it was typed for: the same tab chosen again, or a tab just made
  // after it was typed (the window's first tab, or one asked for with the field in use).
  if (typed && (newTab ? d->typedForNewTab : d->shownPage == id)) {
    d->shownPage = id;
    d->typedForNewTab = false;
    return;
  }
  if (typed && d->shownPage) d->typedByPage[*d->shownPage] = d->field->text();
  d->shownPage = id;
  showTab(shown);
  std::optional<QString>& typedBefore = d->typedByPage[id];
  if (typedBefore) {
    d->field->setText(*typedBefore);
    typedBefore.reset();
    d->submitted = false;
    d->field->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The user is in the field, about to type for the new tab: its address shows, ready to be typed
  // over, and the keys keep coming to the field.
  if (newTab && beingEdited()) {
    d->field->selectAll();
    return;
  }
  d->field->clearFocus();
  // A new page takes the keyboard once it reports its address.
  if (!newTab) givePageKeyboard();
}

void AddressFieldController::givePageKeyboard() {
  const TabRecord* tab = d->tabs->current();
  // Never from another window that has the keyboard now.
  if (!tab || !d->tabs->holdsKeyboard()) return;
  scoped_refptr<CefBrowser> browser = d->context->GetBrowser(tab->page.browserId);
  if (!browser) return;
  if (scoped_refptr<CefBrowserHost> host = browser->GetHost()) host->SetFocus(true);
}

void AddressFieldController::onEntered() {
  const QString address = addressFromInput(
      d->field->text(),
      QString::fromStdString(base::files::DeploymentSettings::instance().webSearchHost()));
  // Editing ends with the load: the page's next address shows and takes the keyboard.
  d->submitted = true;
  if (d->typedForNewTab && d->tabs->waitingForPage()) {
    d->loadForNewTab = address;
    return;
  }
  d->tabs->load(address.toStdWString());
}

void AddressFieldController::loadAbandoned() {
  const TabRecord* tab = d->tabs->current();
  if (!d->submitted || !tab) return;
  showTab(*tab);
  givePageKeyboard();
}

void AddressFieldController::onFocused() {
  d->submitted = false;
  releasePageFocus();
}

void AddressFieldController::showTabAfterEditing() {
  const TabRecord* tab = d->tabs->current();
  if (beingEdited() || d->submitted || !tab) return;
  showTab(*tab);
}

void AddressFieldController::releasePageFocus() {
  const TabRecord* tab = d->tabs->current();
  if (!tab) return;
  scoped_refptr<CefBrowser> browser = d->context->GetBrowser(tab->page.browserId);
  if (!browser) return;
  if (scoped_refptr<CefBrowserHost> host = browser->GetHost()) host->SetFocus(false);
  runInMainFrame(d->context, tab->page.browserId, QString::fromUtf8(kFocusReleaseScript));
}
