#ifndef APPLICATIONS_CLIENT_PANORA_PAGE_EVENTS_PAGE_EVENT_ROUTER_H_
#define APPLICATIONS_CLIENT_PANORA_PAGE_EVENTS_PAGE_EVENT_ROUTER_H_

#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "applications/client/panora/dialogs/page_dialogs.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_string.h"
#include "platform/cef_types.h"

class AddressFieldController;
class CefBrowser;
class CefBrowserHost;
class CefFileDialogCallback;
class CefFrame;
class CefImage;
class CefJSDialogCallback;
class CefX509Certificate;
class PageEventRouterPrivate;
class QWidget;
class TabController;
class ZoomController;
struct CefKeyEvent;
struct TabRecord;

// What a window makes of its pages' reports: each goes to the tab it concerns (address, title,
// icon, security state), and, for the tab in front, to the address field and the window's title.
// It decides when a page may take the keyboard, runs the pages' dialogs, finishes a load (the
// stored zoom, the passport page's layout) and turns keys pressed inside a page into window
// commands.
class PageEventRouter : public QObject {
  Q_OBJECT

 public:
  // `window` carries the title and parents the dialogs.
  PageEventRouter(QWidget* window, TabController* tabs, AddressFieldController* address,
                  ZoomController* zoom, QObject* parent = nullptr);
  ~PageEventRouter() override;

  PageEventRouter(const PageEventRouter&) = delete;
  PageEventRouter& operator=(const PageEventRouter&) = delete;

  void titleChanged(const scoped_refptr<CefBrowser>& browser, const std::wstring& title);
  void addressChanged(const scoped_refptr<CefBrowser>& browser, const std::wstring& url);
  void faviconChanged(const scoped_refptr<CefBrowser>& browser, const scoped_refptr<CefImage>& image,
                      const CefString& iconUrl);
  void loadStarted(const scoped_refptr<CefBrowser>& browser, cef_transition_type_t transition);
  void loadEnded(const scoped_refptr<CefBrowser>& browser, const scoped_refptr<CefFrame>& frame);
  // The page stays as it was: an address loaded from the field gives way to the page's again.
  void loadAbandoned(const scoped_refptr<CefBrowser>& browser);
  void fullscreenChanged(const scoped_refptr<CefBrowser>& browser, bool fullscreen);
  // True when the key is a window command.
  bool keyPressed(const scoped_refptr<CefBrowser>& browser, const CefKeyEvent& event);
  void pageTookFocus();

  // The page's dialogs stand above this window and name the page's tab when it is not in front.
  int selectClientCertificate(const scoped_refptr<CefBrowser>& browser,
                              const std::vector<scoped_refptr<CefX509Certificate>>& certificates);
  // Shows the dialog and returns at once; the callback takes the user's answer. A page asks in
  // vain (false, suppressed) while its dialog is open or once the user has stopped it asking.
  bool runJSDialog(const scoped_refptr<CefBrowser>& browser, const CefString& originUrl,
                   cef_jsdialog_type_t type, const CefString& messageText,
                   const CefString& defaultPromptText,
                   const scoped_refptr<CefJSDialogCallback>& callback, bool& suppressMessage);
  // The page's document is gone or going: its dialogs end as cancelled and it may ask again.
  void resetDialogs(const scoped_refptr<CefBrowser>& browser);
  bool runFileDialog(const scoped_refptr<CefBrowser>& browser, cef_file_dialog_mode_t mode,
                     const CefString& defaultFilePath,
                     const scoped_refptr<CefFileDialogCallback>& callback);

 signals:
  // A page (or a key pressed in it) asks for the window full screen, or back to normal.
  void fullScreenRequested(bool fullScreen);
  void closeRequested();

 private:
  void showTitle(const TabRecord& tab);
  // Names each page's tab in its dialogs unless that tab is in front.
  void nameTabsInDialogs();
  page_dialogs::DialogPlace dialogPlace(const scoped_refptr<CefBrowser>& browser) const;
  // Takes the page's security state again and shows it when the page is the tab in front.
  void refreshSecurityBadge(int browserId, const scoped_refptr<CefBrowserHost>& host);

  std::unique_ptr<PageEventRouterPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_PAGE_EVENTS_PAGE_EVENT_ROUTER_H_
