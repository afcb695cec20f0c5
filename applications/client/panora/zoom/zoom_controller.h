#ifndef APPLICATIONS_CLIENT_PANORA_ZOOM_ZOOM_CONTROLLER_H_
#define APPLICATIONS_CLIENT_PANORA_ZOOM_ZOOM_CONTROLLER_H_

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

#include "platform/cef_ref_ptr.h"

class BrowserContext;
class CefBrowserHost;
class QAction;
class Settings;
class ZoomControllerPrivate;

// The zoom row's step for an engine zoom level (factor 1.2 ^ level): the step whose label is
// nearest to the page's zoom.
int zoomIndexForLevel(double level);

// A window's page zoom: the menu's zoom row, the steps it asks of the current page, and the level
// stored for every page (one level for all pages, kept across starts).
class ZoomController : public QObject {
  Q_OBJECT

 public:
  // `currentPage` names the page the window shows, if any.
  ZoomController(BrowserContext* context, Settings* settings,
                 std::function<std::optional<int>()> currentPage, QObject* parent = nullptr);
  ~ZoomController() override;

  ZoomController(const ZoomController&) = delete;
  ZoomController& operator=(const ZoomController&) = delete;

  // The row for the window's menu; it lives as long as this controller.
  QAction* menuRow() const;
  // Shows the current page's zoom in the row; called as the menu opens.
  void refresh();
  // Gives a page that finished loading the stored level.
  void applyStoredLevel(const scoped_refptr<CefBrowserHost>& host);

 private:
  void step(int delta);
  void storeLevelOf(int browserId);

  std::unique_ptr<ZoomControllerPrivate> d;
};

#endif  // APPLICATIONS_CLIENT_PANORA_ZOOM_ZOOM_CONTROLLER_H_
