#ifndef APPLICATIONS_CLIENT_PANORA_TABS_TAB_CONTROLLER_H_
#define APPLICATIONS_CLIENT_PANORA_TABS_TAB_CONTROLLER_H_

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "applications/client/panora/browser_info.h"
#include "applications/client/panora/quv_rect.h"
#include "platform/cef_ref_ptr.h"

class BrowserContext;
class BrowserTabBar;
class CefBrowser;
class CefImage;
class CefSSLStatus;
class EmbedWindow;
class QIcon;
class QWidget;
class TabControllerPrivate;
struct TabRecord;

// The tabs of one window: which pages it holds and in what order (the strip follows that
// order), the pages asked for and not yet made (in the order asked), which tab is in front,
// closing, and moving tabs to other windows (dragged out of the strip, or the last tab's window
// released over another strip) and taking them in. It draws into the window's tab strip and
// page area and tells the window which tab came forward; the window closes once its last tab is
// gone.
class TabController : public QObject {
  Q_OBJECT

 public:
  // `window` is the top-level window that `strip` and `pageArea` belong to.
  TabController(BrowserContext* context, QWidget* window, BrowserTabBar* strip,
                EmbedWindow* pageArea, QObject* parent = nullptr);
  ~TabController() override;

  TabController(const TabController&) = delete;
  TabController& operator=(const TabController&) = delete;

  // Asks for a new page; its tab appears, in front, once the engine reports the page made.
  void addTab(const std::wstring& url);
  // A page asked for has not been reported made yet.
  bool waitingForPage() const;
  // Loads in the tab in front, or in a new tab shortly when there is none.
  void load(const std::wstring& url);
  // Brings forward a tab showing the built-in page, or opens one.
  void openBuiltInPage(const std::wstring& address);
  void pageCreated(const scoped_refptr<CefBrowser>& browser);
  void popupCreated(const scoped_refptr<CefBrowser>& browser);

  // Closing asks the page's leave question first; the tab goes when the page is reported closed.
  // The last tab closes with its window, which may ask whether to quit.
  void closeTab(int index);
  // Asks the pages one after another; the first that the user stays on keeps its tab and the
  // rest.
  void closeAllTabs();
  void closePage(int browserId);
  void pageClosed(const scoped_refptr<CefBrowser>& browser);
  void pageCloseRefused(const scoped_refptr<CefBrowser>& browser);

  void selectTab(int index);
  void selectPage(int browserId);
  // With no tab in front, brings forward the one that was in front most recently.
  void sortTopTab();

  const TabRecord* current() const;
  std::optional<int> currentPage() const;
  bool isCurrent(int browserId) const;
  const TabRecord* find(int browserId) const;
  // The tab's place in the strip, or -1.
  int indexOf(int browserId) const;
  bool empty() const;
  // The keyboard is with the window or one of its pages.
  bool holdsKeyboard() const;
  std::vector<const TabRecord*> records() const;

  // What the page reports, kept with its tab for when the tab comes forward or moves.
  void setAddress(int browserId, const std::wstring& url);
  void setSecurity(int browserId, const scoped_refptr<CefSSLStatus>& ssl);
  // The page's title becomes its tab's text (an empty title keeps the text).
  void showTitle(int browserId, const std::wstring& title);
  // The page's icon on its tab; without `image`, the standard icon.
  void showIcon(int browserId, const std::wstring& iconUrl, const scoped_refptr<CefImage>& image);

  // Moves the tab's page to the window `target`, or to a new window when it is 0.
  void detachTab(int index, unsigned long target);
  // Takes in a page from another window as a new tab in front.
  void attach(const BrowserInfo& info);
  // The strip on screen: where a tab dropped joins this window.
  QuvRect attachRect() const;

 signals:
  // The tab is in front now (or was chosen again): the window shows its address and title.
  void tabShown(const TabRecord& tab);

 private:
  TabRecord* addRecord(int browserId);
  void closeWhenEmpty();
  void askNextToClose();
  // The window of another viewable window whose tab strip lies under the cursor, or 0.
  unsigned long attachTargetUnderCursor() const;
  void onTabDraggedOut(int index);
  void onTabDragEnded(int browserId);
  void onStripReleased();

  std::unique_ptr<TabControllerPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_TABS_TAB_CONTROLLER_H_
