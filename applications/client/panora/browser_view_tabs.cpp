/*
 * Keeps the tab strip and the engine's pages in step. New pages wait under temporary ids counted
 * downward until the engine reports the browser; then they get a record keyed by browser id and a
 * tab whose data holds that id. Selecting shows one page and hides the previous one, numbering
 * activations so the most recent survivor takes over after a close or detach. Closing asks the
 * context to delete pages, and OnBrowserClosed removes the tab afterwards, closing the view once
 * none remain. Dragging a tab out, or releasing a one-tab strip, over another view's attach
 * rectangle hands the page to that view.
 */
#include "applications/client/panora/browser_view_impl.h"

#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QTimer>

#include <iostream>
#include <vector>

#include "applications/client/panora/browser_view_impl_private.h"
#include "applications/client/panora/built_in_pages.h"
#include "applications/client/panora/page_dialogs.h"
#include "applications/client/panora/translator.h"
#include "platform/cef_browser.h"
#include "platform/cef_browser_host.h"

using namespace browser_view_impl;

namespace {

// Milliseconds between the last tab going and the view asking to close.
const int kCloseDelayMs = 10;

}  // namespace

// ---- Tabs ----

bool BrowserViewImpl::addTab(const std::wstring& url) {
  // This id only keys the waiting entry; the tab itself appears in OnBrowserCreated under the
  // engine's browser id. Always returns true.
  const int id = d->nextTempId--;
  auto waiting = std::make_unique<TempBundle>();
  waiting->id = id;
  waiting->url = url;
  d->waiting[id] = std::move(waiting);
  d->context->NewPage(GetContanierHandle(), url);
  return true;
}

namespace {

// Appends a tab for the page and gives back its new record.
std::unique_ptr<TabBundle> makeBundle(BrowserTabBar* tabBar, int id, const QString& text) {
  const int index = tabBar->addTab(QIcon(QString::fromLatin1(kTabIcon)), text);
  if (QWidget* closeButton = tabBar->tabButton(index, QTabBar::RightSide))
    closeButton->setToolTip(Translator::getInstance()->Translate("BROWSER_VIEW_TAB_CLOSE_BTN_TOOLTIP"));
  // Lookups find a page's tab by this stored browser id, since positions shift as tabs close or
  // move.
  tabBar->setTabData(index, id);
  auto bundle = std::make_unique<TabBundle>();
  bundle->browserId = id;
  return bundle;
}

// 0 stands for no native window, as when the browser has no host.
unsigned long windowHandleOf(const scoped_refptr<CefBrowser>& browser) {
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  return host ? host->GetWindowHandle() : 0;
}

}  // namespace

// Linear search by stored browser id; -1 when no tab carries it.
int BrowserViewImpl::getTabbarIndexByData(int id) const {
  for (int i = 0; i < d->tabBar->count(); ++i) {
    if (d->tabBar->tabData(i).toInt() == id) return i;
  }
  return -1;
}

void BrowserViewImpl::OnBrowserCreated(scoped_refptr<CefBrowser> browser) {
  if (!browser || d->waiting.empty()) return;
  const int id = browser->GetIdentifier();
  // The callback gives only the browser, so the first waiting entry supplies its address.
  auto entry = d->waiting.begin();
  std::unique_ptr<TabBundle> bundle =
      makeBundle(d->tabBar, id, QString::fromUtf8(kNewTabTitle));
  bundle->windowHandle = windowHandleOf(browser);
  bundle->url = entry->second->url;
  d->tabs[id] = std::move(bundle);
  d->waiting.erase(entry);
  const int index = getTabbarIndexByData(id);
  if (index != -1) selectTab(index);
}

// Popups were never queued by addTab, so no waiting entry is consumed and the record starts
// without an address.
void BrowserViewImpl::OnPopupCreated(scoped_refptr<CefBrowser> browser) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  std::unique_ptr<TabBundle> bundle =
      makeBundle(d->tabBar, id, QString::fromUtf8(kNewTabTitle));
  bundle->windowHandle = windowHandleOf(browser);
  d->tabs[id] = std::move(bundle);
  const int index = getTabbarIndexByData(id);
  if (index != -1) selectTab(index);
}

void BrowserViewImpl::selectTab(int index) {
  const int id = d->tabBar->tabData(index).toInt();
  TabBundle* bundle = d->find(id);
  if (!bundle) return;
  if (getTabbarIndexByData(id) != -1) d->tabBar->setCurrentIndex(index);
  const QRect area = scaledGeometry(d->embedWindow);
  // The page coming forward is shown before the one it replaces is hidden.
  d->context->ShowPage(id, 0, 0, area.width(), area.height());
  // Each newly current tab gets an activation one above the previous current one, e.g. 3 becomes
  // 4. Reselecting the current tab hides nothing and only refreshes the address and title.
  if (bundle != d->current) {
    if (d->current) {
      bundle->activation = d->current->activation + 1;
      d->context->HidePage(d->current->browserId);
    }
    d->current = bundle;
  }
  d->addressEdit->UpdateAddress(QString::fromStdWString(bundle->url), bundle->sslStatus);
  setTitle(bundle->title);
}

void BrowserViewImpl::sortTopTab() {
  // Runs only when tabs remain and none is current, that is after the current one closed or was
  // detached.
  if (d->tabs.empty() || d->current) return;
  TabBundle* top = nullptr;
  for (const auto& entry : d->tabs) {
    // The highest activation wins; on a tie the first in map order stays.
    if (!top || entry.second->activation > top->activation) top = entry.second.get();
  }
  d->current = top;
  const int index = getTabbarIndexByData(top->browserId);
  if (index != -1) selectTab(index);
}

void BrowserViewImpl::closeTab(int index) {
  const int id = d->tabBar->tabData(index).toInt();
  if (d->find(id)) closePage(id);
}

// Ids are copied first because closing may reach OnBrowserClosed, which erases entries from
// d->tabs.
void BrowserViewImpl::closeAllTabs() {
  std::vector<int> ids;
  for (const auto& entry : d->tabs) ids.push_back(entry.first);
  for (int id : ids) closePage(id);
}

void BrowserViewImpl::closePage(int id) {
  // A page waiting for its dialog's answer gets "cancelled" and then closes.
  page_dialogs::EndJSDialogs(id);
  d->context->DelPage(id);
}

void BrowserViewImpl::OnBrowserClosed(scoped_refptr<CefBrowser> browser) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  // Clearing current lets sortTopTab choose a successor; closing a background tab keeps the
  // current one.
  if (d->isCurrent(id)) d->current = nullptr;
  const int index = getTabbarIndexByData(id);
  if (index != -1) {
    d->tabBar->removeTab(index);
    d->tabs.erase(id);
  }
  sortTopTab();
  closeWhenEmpty();
}

void BrowserViewImpl::closeWhenEmpty() {
  // Does nothing while any tab remains or without a context.
  if (!d->tabs.empty() || !d->context) return;
  // Owned by the window, so it never fires once the window is gone.
  QTimer::singleShot(kCloseDelayMs, this, [this] { d->context->CloseView(GetViewHandle()); });
}

void BrowserViewImpl::openBuiltInPage(const std::wstring& address) {
  for (const auto& entry : d->tabs) {
    // A tab is taken for the page only when the engine says it holds it: a web page may carry
    // the page's address in its own.
    scoped_refptr<CefBrowser> browser = d->context->GetBrowser(entry.first);
    if (!browser || !built_in_pages::HoldsPage(browser->GetMainFrame(), address)) continue;
    const int index = getTabbarIndexByData(entry.first);
    if (index != -1) {
      selectTab(index);
      return;
    }
  }
  // No tab holds the page, so a new one opens at that address.
  addTab(address);
}

void BrowserViewImpl::OnNewPage(scoped_refptr<CefBrowser>, const std::wstring& url) {
  addTab(url);
}

// The page's state is copied out before its record is erased, then the context moves the page to
// the target view, which may be 0 when no other view was under the cursor.
void BrowserViewImpl::detachTab(int index, unsigned long target) {
  const int id = d->tabBar->tabData(index).toInt();
  TabBundle* bundle = d->find(id);
  if (!bundle) return;
  BrowserInfo info;
  info.browserId = bundle->browserId;
  info.windowHandle = bundle->windowHandle;
  info.sslStatus = bundle->sslStatus;
  info.url = bundle->url;
  info.title = bundle->title;
  info.faviconUrl = bundle->faviconUrl;
  if (d->current == bundle) d->current = nullptr;
  d->tabBar->removeTab(index);
  d->tabs.erase(id);
  d->context->ReattachBrowser(info, target);
  sortTopTab();
  closeWhenEmpty();
}

// Returns the first other view whose screen rectangle holds the cursor, or 0; this view is
// skipped.
unsigned long BrowserViewImpl::attachTargetUnderCursor() {
  const QPoint cursor = QCursor::pos();
  const unsigned long self = GetViewHandle();
  for (const auto& entry : d->context->GetAllViewAttachRect()) {
    const QuvRect& r = entry.second;
    if (entry.first != self && QRect(r.x, r.y, r.width, r.height).contains(cursor))
      return entry.first;
  }
  return 0;
}

void BrowserViewImpl::onTabDraggedOut(int index) {
  // A window's only tab is not dragged out; onTabBarReleased covers that case.
  if (d->tabBar->count() <= 1) return;
  auto* drag = new QDrag(d->tabBar);
  drag->setMimeData(new QMimeData());
  drag->setHotSpot(QPoint(10, 10));
  drag->setPixmap(d->tabBar->grab(d->tabBar->tabRect(index)));
  // Nothing is dropped: where the cursor is when the drag goes away decides the move. Tabs may
  // close meanwhile, so the page is remembered, not its place in the strip.
  const int browserId = d->tabBar->tabData(index).toInt();
  connect(drag, &QObject::destroyed, this, [this, browserId] { onTabDragEnded(browserId); });
  // exec blocks until the drag ends; onTabDragEnded runs when the drag object is destroyed
  // afterwards.
  drag->exec(Qt::IgnoreAction);
}

void BrowserViewImpl::onTabDragEnded(int browserId) {
  const QPoint cursor = d->tabBar->mapFromGlobal(QCursor::pos());
  // Ending over the tab strip keeps the tab here.
  if (d->tabBar->contentsRect().contains(cursor)) return;
  const int index = getTabbarIndexByData(browserId);
  if (index != -1) detachTab(index, attachTargetUnderCursor());
}

void BrowserViewImpl::onTabBarReleased() {
  // Only a window with exactly one tab moves whole this way, and only when another view lies under
  // the cursor.
  if (d->tabBar->count() != 1) return;
  const unsigned long target = attachTargetUnderCursor();
  if (target != 0) detachTab(0, target);
}

void BrowserViewImpl::AttachBrowser(BrowserInfo info) {
  std::unique_ptr<QWindow> page(
      info.windowHandle ? QWindow::fromWinId(static_cast<WId>(info.windowHandle)) : nullptr);
  if (!page) {
    // No window shows the page any more: it closes, and a window made for it goes with it.
    std::cerr << "AttachBrowser: page " << info.browserId << " has no native window" << std::endl;
    d->context->DelPage(info.browserId);
    return;
  }
  // A window receiving its first tab jumps to the cursor.
  if (d->tabBar->count() == 0) move(QCursor::pos());
  page->setParent(d->embedWindow);

  // A page this window already shows (never expected) must not leave a stale tab behind.
  const int stale = getTabbarIndexByData(info.browserId);
  if (stale != -1) d->tabBar->removeTab(stale);
  if (d->isCurrent(info.browserId)) d->current = nullptr;
  std::unique_ptr<TabBundle> bundle =
      makeBundle(d->tabBar, info.browserId, QString::fromUtf8(kNewTabTitle));
  bundle->windowHandle = info.windowHandle;
  bundle->sslStatus = info.sslStatus;
  bundle->url = info.url;
  bundle->title = info.title;
  bundle->faviconUrl = info.faviconUrl;
  // The record keeps the wrapper as a raw pointer once the unique_ptr lets go.
  bundle->adoptedWindow = page.release();
  d->tabs[info.browserId] = std::move(bundle);

  const int index = getTabbarIndexByData(info.browserId);
  if (index != -1) {
    const QString title = QString::fromStdWString(info.title);
    d->tabBar->setTabText(index, title);
    d->tabBar->setTabToolTip(index, title);
    selectTab(index);
  }
  // Raising waits for the next event-loop turn, after the selection above.
  QTimer::singleShot(0, this, [this] { raise(); });
}

// Tab bar's rectangle in screen coordinates, the form attachTargetUnderCursor tests the cursor
// against; left untouched without a tab bar.
QuvRect BrowserViewImpl::GetAttachRect() {
  QuvRect rect;
  if (!d->tabBar) return rect;
  const QRect frame = d->tabBar->frameGeometry();
  const QPoint topLeft = d->tabBar->parentWidget()->mapToGlobal(frame.topLeft());
  rect.x = topLeft.x();
  rect.y = topLeft.y();
  rect.width = frame.width();
  rect.height = frame.height();
  return rect;
}
