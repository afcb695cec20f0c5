#include "applications/client/panora/tabs/tab_controller.h"

#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <iostream>
#include <utility>

#include "applications/client/panora/browser_context.h"
#include "applications/client/panora/tabs/browser_tab_bar.h"
#include "applications/client/built_in_pages/built_in_pages.h"
#include "applications/client/panora/window/embed_window.h"
#include "applications/client/panora/dialogs/page_dialogs.h"
#include "applications/client/panora/address_field/displayed_address.h"
#include "applications/client/panora/address_field/plain_text.h"
#include "applications/client/panora/window/screen_fit.h"
#include "applications/client/panora/tabs/tab_record.h"
#include "applications/client/panora/settings/translator.h"
#include "platform/cef_browser.h"
#include "platform/cef_binary_value.h"
#include "platform/cef_browser_host.h"
#include "platform/cef_image.h"

namespace {

// Fixed, in every language: the program's interface names a new tab so until its page has a title.
const char kNewTabTitle[] = "新标签页";
const char kTabIcon[] = ":resources/svgs/tab_icon.svg";
// Any later turn of the event loop would do: CloseView destroys the window, and the call that
// emptied it (a page's close, a tab moved away) is still running in it.
const int kCloseDelayMs = 10;
// The window's interface promises LoadUrl without a tab its tab this much later; the window
// itself needs no wait (a second start's window gets its page without it).
const int kDeferredTabDelayMs = 100;

// A tab's icon while its page has none of its own.
QIcon standardTabIcon() { return QIcon(QString::fromLatin1(kTabIcon)); }

QIcon iconOf(CefImage& image) {
  int width = 0;
  int height = 0;
  scoped_refptr<CefBinaryValue> png = image.GetAsPNG(1.0f, true, width, height);
  if (!png) return QIcon();
  QByteArray bytes(static_cast<int>(png->GetSize()), Qt::Uninitialized);
  png->GetData(bytes.data(), static_cast<size_t>(bytes.size()), 0);
  QPixmap pixmap;
  pixmap.loadFromData(bytes);
  return QIcon(pixmap);
}

unsigned long windowHandleOf(const scoped_refptr<CefBrowser>& browser) {
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  return host ? host->GetWindowHandle() : 0;
}

}  // namespace

class TabControllerPrivate {
 public:
  BrowserContext* context = nullptr;
  QWidget* window = nullptr;
  BrowserTabBar* strip = nullptr;
  // Goes before the tabs when the window closes.
  QPointer<EmbedWindow> pageArea;
  // The tabs in the strip's order: the strip shows them so.
  std::vector<std::unique_ptr<TabRecord>> tabs;
  // The addresses of pages asked for and not reported made yet, oldest first: the engine reports
  // new pages in the order they were asked for.
  std::deque<std::wstring> waiting;
  TabRecord* current = nullptr;
  // The window is closing its tabs one after another.
  bool closingAll = false;

  int indexOf(int browserId) const {
    const auto it = std::find_if(tabs.begin(), tabs.end(), [browserId](const auto& tab) {
      return tab->page.browserId == browserId;
    });
    return it == tabs.end() ? -1 : static_cast<int>(it - tabs.begin());
  }
  TabRecord* at(int index) const {
    return index >= 0 && index < static_cast<int>(tabs.size()) ? tabs[index].get() : nullptr;
  }
  TabRecord* find(int browserId) const { return at(indexOf(browserId)); }
  // Takes the tab out of the table, and the strip follows.
  void removeAt(int index) {
    std::unique_ptr<TabRecord> removed = std::move(tabs[index]);
    tabs.erase(tabs.begin() + index);
    strip->removeTab(index);
  }
  // The user dragged a tab to another place in the strip.
  void move(int from, int to) {
    std::unique_ptr<TabRecord> moved = std::move(tabs[from]);
    tabs.erase(tabs.begin() + from);
    tabs.insert(tabs.begin() + to, std::move(moved));
  }
};

TabController::TabController(BrowserContext* context, QWidget* window, BrowserTabBar* strip,
                             EmbedWindow* pageArea, QObject* parent)
    : QObject(parent), d(std::make_unique<TabControllerPrivate>()) {
  d->context = context;
  d->window = window;
  d->strip = strip;
  d->pageArea = pageArea;
  connect(strip, &QTabBar::tabBarClicked, this, &TabController::selectTab);
  connect(strip, &QTabBar::tabCloseRequested, this, &TabController::closeTab);
  connect(strip, &QTabBar::tabMoved, this, [this](int from, int to) { d->move(from, to); });
  connect(strip, &BrowserTabBar::draggedOut, this, &TabController::onTabDraggedOut);
  connect(strip, &BrowserTabBar::draggedRelease, this, &TabController::onStripReleased);
}

TabController::~TabController() {
  d->waiting.clear();
  d->current = nullptr;
  d->tabs.clear();
}

// ---- Opening ----

void TabController::addTab(const std::wstring& url) {
  d->waiting.push_back(url);
  d->context->NewPage(d->pageArea->winId(), url);
}

bool TabController::waitingForPage() const { return !d->waiting.empty(); }

void TabController::load(const std::wstring& url) {
  if (d->current) {
    d->context->LoadURL(d->current->page.browserId, url);
    return;
  }
  QTimer::singleShot(kDeferredTabDelayMs, this, [this, url] { addTab(url); });
}

void TabController::openBuiltInPage(const std::wstring& address) {
  for (size_t index = 0; index < d->tabs.size(); ++index) {
    // A tab is taken for the page only when the engine says it holds it: a web page may carry
    // the page's address in its own.
    scoped_refptr<CefBrowser> browser = d->context->GetBrowser(d->tabs[index]->page.browserId);
    if (browser && built_in_pages::HoldsPage(browser->GetMainFrame(), address)) {
      selectTab(static_cast<int>(index));
      return;
    }
  }
  addTab(address);
}

TabRecord* TabController::addRecord(int browserId) {
  // The table first; the strip follows it.
  d->tabs.push_back(std::make_unique<TabRecord>());
  TabRecord* record = d->tabs.back().get();
  record->page.browserId = browserId;
  const int index = d->strip->insertTab(static_cast<int>(d->tabs.size()) - 1,
                                        standardTabIcon(),
                                        QString::fromUtf8(kNewTabTitle));
  if (QWidget* closeButton = d->strip->tabButton(index, QTabBar::RightSide))
    closeButton->setToolTip(
        Translator::getInstance()->Translate("BROWSER_VIEW_TAB_CLOSE_BTN_TOOLTIP"));
  return record;
}

void TabController::pageCreated(const scoped_refptr<CefBrowser>& browser) {
  if (!browser || d->waiting.empty()) return;
  const int id = browser->GetIdentifier();
  TabRecord* record = addRecord(id);
  record->page.windowHandle = windowHandleOf(browser);
  record->page.url = d->waiting.front();
  d->waiting.pop_front();
  selectPage(id);
}

void TabController::popupCreated(const scoped_refptr<CefBrowser>& browser) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  addRecord(id)->page.windowHandle = windowHandleOf(browser);
  selectPage(id);
}

// ---- Closing ----

void TabController::closeTab(int index) {
  const TabRecord* tab = d->at(index);
  if (!tab) return;
  if (d->tabs.size() == 1)
    d->window->close();
  else
    closePage(tab->page.browserId);
}

void TabController::closeAllTabs() {
  d->closingAll = true;
  askNextToClose();
}

void TabController::askNextToClose() {
  if (d->closingAll && !d->tabs.empty()) closePage(d->tabs.front()->page.browserId);
}

void TabController::closePage(int browserId) {
  // A page waiting for its dialog's answer gets "cancelled", then asks its leave question.
  page_dialogs::EndJSDialogs(browserId);
  d->context->ClosePage(browserId);
}

void TabController::pageCloseRefused(const scoped_refptr<CefBrowser>& browser) {
  if (!browser) return;
  d->closingAll = false;
  selectPage(browser->GetIdentifier());
}

void TabController::pageClosed(const scoped_refptr<CefBrowser>& browser) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  if (isCurrent(id)) d->current = nullptr;
  const int index = indexOf(id);
  if (index != -1) d->removeAt(index);
  sortTopTab();
  closeWhenEmpty();
  askNextToClose();
}

void TabController::closeWhenEmpty() {
  if (!d->tabs.empty() || !d->context) return;
  // Owned by the window, so it never fires once the window is gone.
  QTimer::singleShot(kCloseDelayMs, this,
                     [this] { d->context->CloseView(d->window->winId()); });
}

// ---- Selection ----

void TabController::selectTab(int index) {
  TabRecord* record = d->at(index);
  if (!record) return;
  const int id = record->page.browserId;
  d->strip->setCurrentIndex(index);
  const QSize area = d->pageArea->deviceSize();
  // The page coming forward is shown before the one it replaces is hidden.
  d->context->ShowPage(id, 0, 0, area.width(), area.height());
  if (record != d->current) {
    if (d->current) {
      record->activation = d->current->activation + 1;
      d->context->HidePage(d->current->page.browserId);
    }
    d->current = record;
  }
  emit tabShown(*record);
}

void TabController::selectPage(int browserId) {
  const int index = indexOf(browserId);
  if (index != -1) selectTab(index);
}

void TabController::sortTopTab() {
  if (d->tabs.empty() || d->current) return;
  TabRecord* top = nullptr;
  for (const auto& tab : d->tabs) {
    if (!top || tab->activation > top->activation) top = tab.get();
  }
  d->current = top;
  selectPage(top->page.browserId);
}

const TabRecord* TabController::current() const { return d->current; }

std::optional<int> TabController::currentPage() const {
  if (!d->current) return std::nullopt;
  return d->current->page.browserId;
}

bool TabController::isCurrent(int browserId) const {
  return d->current && d->current->page.browserId == browserId;
}

const TabRecord* TabController::find(int browserId) const { return d->find(browserId); }

int TabController::indexOf(int browserId) const { return d->indexOf(browserId); }

bool TabController::empty() const { return d->tabs.empty(); }

bool TabController::holdsKeyboard() const {
  const QWindow* focused = QGuiApplication::focusWindow();
  if (!focused) return false;
  if (focused == d->window->windowHandle()) return true;
  // A page's native window is a window of its own to Qt, and what has the keyboard may be a
  // window nested inside it.
  for (const QWindow* window = focused; window; window = window->parent()) {
    for (const auto& tab : d->tabs) {
      if (tab->page.windowHandle == static_cast<unsigned long>(window->winId())) return true;
    }
  }
  return false;
}

std::vector<const TabRecord*> TabController::records() const {
  std::vector<const TabRecord*> all;
  for (const auto& tab : d->tabs) all.push_back(tab.get());
  return all;
}

void TabController::showTitle(int browserId, const std::wstring& title) {
  TabRecord* record = d->find(browserId);
  if (!record) return;
  record->page.title = title;
  const int index = indexOf(browserId);
  if (index == -1) return;
  if (title.empty()) return;
  const QString text =
      displayedTitle(QString::fromStdWString(title), QString::fromStdWString(record->page.url));
  d->strip->setTabText(index, text);
  d->strip->setTabToolTip(index, plainToolTip(text));
}

void TabController::setAddress(int browserId, const std::wstring& url) {
  if (TabRecord* record = d->find(browserId)) record->page.url = url;
}

void TabController::setSecurity(int browserId, const scoped_refptr<CefSSLStatus>& ssl) {
  if (TabRecord* record = d->find(browserId)) record->page.sslStatus = ssl;
}

void TabController::showIcon(int browserId, const std::wstring& iconUrl,
                             const scoped_refptr<CefImage>& image) {
  TabRecord* record = d->find(browserId);
  if (!record) return;
  // No image: the page shown now has no icon of its own, and the tab shows the standard one.
  const bool own = image && !iconUrl.empty();
  record->page.faviconUrl = own ? iconUrl : std::wstring();
  record->page.favicon = own ? image : nullptr;
  const int index = indexOf(browserId);
  if (index != -1)
    d->strip->setTabIcon(index, own ? iconOf(*image) : standardTabIcon());
}

// ---- Moves between windows ----

void TabController::detachTab(int index, unsigned long target) {
  TabRecord* record = d->at(index);
  if (!record) return;
  const BrowserInfo info = record->page;
  if (d->current == record) d->current = nullptr;
  d->removeAt(index);
  d->context->ReattachBrowser(info, target);
  sortTopTab();
  closeWhenEmpty();
}

unsigned long TabController::attachTargetUnderCursor() const {
  const QPoint cursor = QCursor::pos();
  const unsigned long self = d->window->winId();
  for (const auto& entry : d->context->GetAllViewAttachRect()) {
    const QuvRect& r = entry.second;
    if (entry.first != self && QRect(r.x, r.y, r.width, r.height).contains(cursor))
      return entry.first;
  }
  return 0;
}

void TabController::onTabDraggedOut(int index) {
  const TabRecord* dragged = d->at(index);
  if (d->strip->count() <= 1 || !dragged) return;
  auto* drag = new QDrag(d->strip);
  drag->setMimeData(new QMimeData());
  drag->setHotSpot(QPoint(10, 10));
  drag->setPixmap(d->strip->grab(d->strip->tabRect(index)));
  // Nothing is dropped: where the cursor is when the drag goes away decides the move. Tabs may
  // close meanwhile, so the page is remembered, not its place in the strip.
  const int browserId = dragged->page.browserId;
  connect(drag, &QObject::destroyed, this, [this, browserId] { onTabDragEnded(browserId); });
  drag->exec(Qt::IgnoreAction);
}

void TabController::onTabDragEnded(int browserId) {
  const QPoint cursor = d->strip->mapFromGlobal(QCursor::pos());
  if (d->strip->contentsRect().contains(cursor)) return;
  const int index = indexOf(browserId);
  if (index != -1) detachTab(index, attachTargetUnderCursor());
}

void TabController::onStripReleased() {
  if (d->strip->count() != 1) return;
  const unsigned long target = attachTargetUnderCursor();
  if (target != 0) detachTab(0, target);
}

void TabController::attach(const BrowserInfo& info) {
  std::unique_ptr<QWindow> page(
      info.windowHandle ? QWindow::fromWinId(static_cast<WId>(info.windowHandle)) : nullptr);
  if (!page) {
    // No window shows the page any more: it closes, and a window made for it goes with it.
    std::cerr << "AttachBrowser: page " << info.browserId << " has no native window" << std::endl;
    d->context->DelPage(info.browserId);
    return;
  }
  if (d->strip->count() == 0) screen_fit::placeAt(d->window, QCursor::pos());
  page->setParent(d->pageArea);

  // A page this window already shows (never expected) must not leave a stale tab behind.
  const int stale = indexOf(info.browserId);
  if (isCurrent(info.browserId)) d->current = nullptr;
  if (stale != -1) d->removeAt(stale);
  TabRecord* record = addRecord(info.browserId);
  record->page = info;
  record->adoptedWindow = page.release();

  const int index = indexOf(info.browserId);
  if (index != -1) {
    const QString title =
        displayedTitle(QString::fromStdWString(info.title), QString::fromStdWString(info.url));
    d->strip->setTabText(index, title);
    d->strip->setTabToolTip(index, plainToolTip(title));
    if (info.favicon && !info.faviconUrl.empty()) d->strip->setTabIcon(index, iconOf(*info.favicon));
    selectTab(index);
  }
  QWidget* window = d->window;
  QTimer::singleShot(0, window, [window] { window->raise(); });
}

QuvRect TabController::attachRect() const {
  QuvRect rect;
  const QRect frame = d->strip->frameGeometry();
  const QPoint topLeft = d->strip->parentWidget()->mapToGlobal(frame.topLeft());
  rect.x = topLeft.x();
  rect.y = topLeft.y();
  rect.width = frame.width();
  rect.height = frame.height();
  return rect;
}
