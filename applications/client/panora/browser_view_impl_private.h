#ifndef APPLICATIONS_CLIENT_PANORA_BROWSER_VIEW_IMPL_PRIVATE_H_
#define APPLICATIONS_CLIENT_PANORA_BROWSER_VIEW_IMPL_PRIVATE_H_

// The window's state and the helpers its source files share; only the window's own files include it.

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "applications/client/panora/address_edit.h"
#include "applications/client/panora/browser_context.h"
#include "applications/client/panora/browser_tab_bar.h"
#include "applications/client/panora/clear_cache_callback.h"
#include "applications/client/panora/embed_window.h"
#include "applications/client/panora/settings.h"
#include "applications/client/panora/zoom_controller.h"
#include "base/deployment_settings.h"
#include "platform/cef_ref_ptr.h"
#include "platform/cef_ssl_status.h"

namespace browser_view_impl {

const char kNewTabTitle[] = "新标签页";
const char kTabIcon[] = ":resources/svgs/tab_icon.svg";

inline const base::files::DeploymentSettings& deployment() {
  return base::files::DeploymentSettings::instance();
}

inline QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

inline QRect scaledGeometry(const QWindow* window) {
  const qreal ratio = window->devicePixelRatio();
  return QRect(0, 0, static_cast<int>(window->width() * ratio),
               static_cast<int>(window->height() * ratio));
}

struct TabBundle {
  TabBundle() = default;
  TabBundle(const TabBundle&) = delete;
  TabBundle& operator=(const TabBundle&) = delete;
  // The page area may have taken the adopted window with it already.
  ~TabBundle() { delete adoptedWindow.data(); }

  int browserId = 0;
  unsigned long windowHandle = 0;
  scoped_refptr<CefSSLStatus> sslStatus;
  std::wstring url;
  std::wstring title;
  std::wstring faviconUrl;
  uint32_t activation = 0;
  // This window's hold on a page that came from another window; freed with the record, so each
  // move leaves nothing behind.
  QPointer<QWindow> adoptedWindow;
};

struct TempBundle {
  int id = 0;
  std::wstring url;
};

}  // namespace browser_view_impl

class BrowserViewImplPrivate {
 public:
  QFrame* titleBar = nullptr;
  QFrame* toolBar = nullptr;
  QPushButton* backButton = nullptr;
  QPushButton* forwardButton = nullptr;
  QPushButton* reloadButton = nullptr;
  QPushButton* homeButton = nullptr;
  QPushButton* downloadButton = nullptr;
  QPushButton* themeButton = nullptr;
  QPushButton* menuButton = nullptr;
  AddressEdit* addressEdit = nullptr;
  QPushButton* newTabButton = nullptr;
  // The menu and its entries have no Qt parent; they live as long as the window.
  std::unique_ptr<QMenu> menu;
  std::unique_ptr<QAction> newTabAction;
  std::unique_ptr<QAction> printAction;
  std::unique_ptr<QAction> downloadAction;
  std::unique_ptr<QAction> cacheAction;
  std::unique_ptr<QAction> settingsAction;
  std::unique_ptr<QAction> aboutAction;
  std::unique_ptr<QAction> exitAction;
  BrowserTabBar* tabBar = nullptr;
  EmbedWindow* embedWindow = nullptr;
  QWidget* container = nullptr;
  std::unordered_map<int, std::unique_ptr<browser_view_impl::TabBundle>> tabs;
  std::unordered_map<int, std::unique_ptr<browser_view_impl::TempBundle>> waiting;
  int nextTempId = -1;
  browser_view_impl::TabBundle* current = nullptr;
  // Enter was pressed in the address field, and the user has not typed or come back since.
  bool addressSubmitted = false;
  BrowserContext* context = nullptr;
  std::unique_ptr<Settings> settings;
  std::unique_ptr<ZoomController> zoom;
  // Made by the first cache clear and handed to every later one.
  scoped_refptr<ClearCacheCallback> clearCacheCallback;

  browser_view_impl::TabBundle* find(int browserId) const {
    auto it = tabs.find(browserId);
    return it == tabs.end() ? nullptr : it->second.get();
  }
  bool isCurrent(int browserId) const { return current && current->browserId == browserId; }
};

#endif  // APPLICATIONS_CLIENT_PANORA_BROWSER_VIEW_IMPL_PRIVATE_H_
