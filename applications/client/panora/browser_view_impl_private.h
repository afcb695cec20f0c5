#ifndef APPLICATIONS_CLIENT_PANORA_BROWSER_VIEW_IMPL_PRIVATE_H_
#define APPLICATIONS_CLIENT_PANORA_BROWSER_VIEW_IMPL_PRIVATE_H_

// The window's state and the helpers its source files share; only the window's own files include it.

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

#include "applications/client/panora/address_edit.h"
#include "applications/client/panora/browser_context.h"
#include "applications/client/panora/browser_tab_bar.h"
#include "applications/client/panora/clear_cache_callback.h"
#include "applications/client/panora/embed_window.h"
#include "applications/client/panora/settings.h"
#include "applications/client/panora/tab_controller.h"
#include "applications/client/panora/tab_record.h"
#include "applications/client/panora/zoom_controller.h"
#include "base/deployment_settings.h"
#include "platform/cef_ref_ptr.h"

namespace browser_view_impl {

inline const base::files::DeploymentSettings& deployment() {
  return base::files::DeploymentSettings::instance();
}

inline QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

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
  std::unique_ptr<TabController> tabs;
  // Enter was pressed in the address field, and the user has not typed or come back since.
  bool addressSubmitted = false;
  BrowserContext* context = nullptr;
  std::unique_ptr<Settings> settings;
  std::unique_ptr<ZoomController> zoom;
  // Made by the first cache clear and handed to every later one.
  scoped_refptr<ClearCacheCallback> clearCacheCallback;
};

#endif  // APPLICATIONS_CLIENT_PANORA_BROWSER_VIEW_IMPL_PRIVATE_H_
